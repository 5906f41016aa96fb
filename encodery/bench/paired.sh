#!/usr/bin/env bash
# The engine against the ffmpeg command line at equal settings, every mode,
# on a 20 s and a 60 s input (640x480 MPEG-4 for the classic modes, 1280x720
# H.264 for today's MP4, MKV and WebM), paired run by run: each pair runs
# both sides back to back (which goes first alternates), so a busy moment of
# the machine falls on both.  Prints per mode and length the medians of the
# pairs' ratios (engine / command line) of wall time, CPU time and peak
# memory, the output size ratio, whether the goal is met (classic modes:
# wall <= 0.7, memory <= 1.2, size within 2 %; today's: wall <= 0.9, memory
# <= 1.2), the engine stage that bounds it (the one busy longest, from
# ENCODERY_STAGE_TIMES), and how many cores the command line kept busy (CPU
# over wall): when that is already every core, the engine can gain wall time
# only by spending less CPU.
#   paired.sh [BIN_DIR]
#   PAIRS (default 5), MODES (default all), LENGTHS (default "20 60"),
#   LOAD (default 0): that many busy loops run beside both sides throughout,
#   a machine shared with other work, made the same for every run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
bin=${1:-$(cd "$here/../.." && pwd)/build/default/bin}
convert_tool=$bin/encodery_convert
[[ -x $convert_tool ]] || { echo "missing $convert_tool (build first)" >&2; exit 1; }
pairs=${PAIRS:-5}

work=$(mktemp -d)
load_pids=()
stop_load() {
  ((${#load_pids[@]} == 0)) || kill "${load_pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_load EXIT
for ((i = 0; i < ${LOAD:-0}; ++i)); do
  while :; do :; done &
  load_pids+=($!)
done

# run_side FILE_FOR_TIMES command...: appends "wall cpu peakKB" to the file.
run_side() {
  local times=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time" >>"$times"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)   cores: $(nproc)   pairs: $pairs   busy loops: ${LOAD:-0}"
printf "%-4s %4s | %6s %6s %6s | %5s %5s %5s %6s | %-4s | %9s | %s\n" mode len "eng s" "cli s" "eng MB" wall cpu mem size goal "cli cores" "bound by (busy s)"
for seconds in ${LENGTHS:-20 60}; do
  for mode in ${MODES:-0 1 2 3 4 100 101 200 201 202}; do
    input=$(input_for "$mode" "$seconds" "$work")
    ext=$(extension_of "$mode")
    engine_out=$work/engine.$ext cli_out=$work/cli.$ext
    : >"$work/eng" ; : >"$work/cli"
    for ((pair = 0; pair < pairs; ++pair)); do
      # shellcheck disable=SC2046
      if ((pair % 2 == 0)); then
        ENCODERY_STAGE_TIMES=1 run_side "$work/eng" "$convert_tool" "$mode" "$input" "$engine_out"
        cp "$work/err" "$work/stages"
        run_side "$work/cli" ffmpeg -nostdin -v error -y -i "$input" $(cli_args "$mode") "$cli_out"
      else
        run_side "$work/cli" ffmpeg -nostdin -v error -y -i "$input" $(cli_args "$mode") "$cli_out"
        run_side "$work/eng" "$convert_tool" "$mode" "$input" "$engine_out"
      fi
    done
    ratios=$(paste "$work/eng" "$work/cli" | awk '{ printf "%f %f %f\n", $1 / $4, $2 / $5, $3 / $6 }')
    wall=$(cut -d' ' -f1 <<<"$ratios" | median)
    cpu=$(cut -d' ' -f2 <<<"$ratios" | median)
    mem=$(cut -d' ' -f3 <<<"$ratios" | median)
    ew=$(cut -d' ' -f1 "$work/eng" | median)
    cw=$(cut -d' ' -f1 "$work/cli" | median)
    em=$(cut -d' ' -f3 "$work/eng" | median)
    cli_cores=$(awk '{ print $2 / $1 }' "$work/cli" | median)
    size=$(awk -v a="$(stat -c %s "$engine_out")" -v b="$(stat -c %s "$cli_out")" 'BEGIN { printf "%.3f", a / b }')
    goal=$(awk -v mode="$mode" -v w="$wall" -v m="$mem" -v s="$size" 'BEGIN {
      if (mode >= 200) print (w <= 0.9 && m <= 1.2) ? "met" : "no"
      else print (w <= 0.7 && m <= 1.2 && s >= 0.98 && s <= 1.02) ? "met" : "no" }')
    bound=$(awk '/encodery stage/ { name = $3; for (i = 4; $i != "busy"; ++i) name = name " " $i;
                  if ($(i + 1) > best) { best = $(i + 1); who = name } }
                 END { printf "%s (%.2f)", who, best }' "$work/stages")
    printf "%-4s %4s | %6.2f %6.2f %6d | %5.2f %5.2f %5.2f %6.3f | %-4s | %9.2f | %s\n" \
      "$mode" "$seconds" "$ew" "$cw" "$((${em%.*} / 1024))" "$wall" "$cpu" "$mem" "$size" "$goal" "$cli_cores" "$bound"
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Ratios are medians over the pairs of engine / command line; size is the last pair's."
