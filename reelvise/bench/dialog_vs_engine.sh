#!/usr/bin/env bash
# Times one conversion through the conversion dialog (preview on) against the
# engine alone (encodery_convert) on the same input, in pairs, so that load
# from other work on the machine hits both sides alike.
#   dialog_vs_engine.sh [BIN_DIR]
# SECONDS_LONG (default 60) is the input's length, MODE (default 1, VCD) the
# conversion, PAIRS (default 5) the number of paired runs.  The input is a
# 720x576 PAL clip, MPEG-4 + MP3.  QT_QPA_PLATFORM picks the display
# (offscreen when unset and there is no DISPLAY).
set -euo pipefail
length=${SECONDS_LONG:-60}
mode=${MODE:-1}
pairs=${PAIRS:-5}
bin=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/default/bin}
for tool in encodery_convert reelvise_dialog_convert; do
  [[ -x $bin/$tool ]] || { echo "missing $bin/$tool (build first)" >&2; exit 1; }
done
[[ -n ${DISPLAY:-} || -n ${QT_QPA_PLATFORM:-} ]] || export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/input.avi
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=$length" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$length,pan=stereo|c0=c0|c1=c0" \
  -c:v mpeg4 -q:v 3 -c:a libmp3lame -b:a 128k "$input"

# the dialog's own figure: convert click to idle (its start and opening
# animation are not part of the conversion)
dialog_timed() {
  rm -f "$work/dialog.$ext"  # the dialog would ask before replacing it
  "$bin/reelvise_dialog_convert" "$mode" "$input" "$work/dialog.$ext" 2>"$work/err" ||
    { echo "failed: dialog" >&2; cat "$work/err" >&2; exit 1; }
}
ext=mpg; ((mode >= 100)) && ext=avi
# wall and CPU seconds of one run of the engine alone
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}

echo "Input: ${length} s, 720x576, 25 fps; mode $mode; $pairs pairs; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%4s | %8s %8s | %6s | %8s %8s | %6s\n" pair "engine s" "dialog s" ratio \
  "engine cpu" "dialog cpu" ratio
: >"$work/pairs"
for ((pair = 1; pair <= pairs; ++pair)); do
  # Alternate which side goes first.
  if ((pair % 2)); then
    e=$(timed "$bin/encodery_convert" "$mode" "$input" "$work/engine.$ext")
    d=$(dialog_timed)
  else
    d=$(dialog_timed)
    e=$(timed "$bin/encodery_convert" "$mode" "$input" "$work/engine.$ext")
  fi
  read -r ew ec <<<"$e"
  read -r dw dc <<<"$d"
  echo "$ew $dw $ec $dc" >>"$work/pairs"
  printf "%4d | %8s %8s | %6s | %10s %10s | %6s\n" "$pair" "$ew" "$dw" \
    "$(awk -v a="$dw" -v b="$ew" 'BEGIN { printf "%.3f", a / b }')" "$ec" "$dc" \
    "$(awk -v a="$dc" -v b="$ec" 'BEGIN { printf "%.3f", a / b }')"
done
sort -n -k1 "$work/pairs" | awk '{ e[NR] = $1 } END { printf "median engine %.2f s\n", e[int((NR + 1) / 2)] }'
sort -n -k2 "$work/pairs" | awk '{ d[NR] = $2 } END { printf "median dialog %.2f s\n", d[int((NR + 1) / 2)] }'
awk '{ print $2 / $1 }' "$work/pairs" | sort -n |
  awk '{ r[NR] = $1 } END { printf "median ratio dialog / engine %.3f\n", r[int((NR + 1) / 2)] }'
# CPU time does not depend on other work on the machine as wall time does.
awk '{ print $4 / $3 }' "$work/pairs" | sort -n |
  awk '{ r[NR] = $1 } END { printf "median CPU ratio dialog / engine %.3f\n", r[int((NR + 1) / 2)] }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
