#!/usr/bin/env bash
# Reelvise on a virtual screen with a real pointer: files dragged from a
# file manager (a small drag source) onto the main window and onto the
# dialog are queued and converted, a broken one is reported, and files named
# on the command line open the dialog queued.
#   desktop_test.sh BIN_DIR DRAG_SOURCE      (REELVISE_SHOTS=FOLDER keeps screenshots)
set -euo pipefail
bin=$1
drag_source=$2
source "$(dirname "$0")/../../scripts/lib/session.sh"
scratch_session
start_xvfb

# On failure: what was on the screen, and what Reelvise said.
fail() {
  echo "desktop_test: $*" >&2
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  window $(xdotool getwindowname "$id"): $(xdotool getwindowgeometry "$id" | tr '\n' ' ')" >&2
  done
  cat "$scratch"/*.out >&2 2>/dev/null || true
  shot failed
  exit 1
}
shot() { if [[ -n ${REELVISE_SHOTS:-} ]]; then import -window root "$REELVISE_SHOTS/$1.png"; fi; }

# Reelvise's files from the build, its settings in the scratch folder.
home=$scratch/home
mkdir -p "$home" "$scratch/videos"
for item in SKIN0 SKIN1 SKIN2 art help libEncodery.so; do ln -s "$bin/$item" "$home/$item"; done
export REELVISE_HOME=$home XDG_CONFIG_HOME=$scratch/config
videos=$scratch/videos
for name in a b c; do
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=320x240:rate=25:duration=1 \
    -f lavfi -i sine=duration=1 -c:v mpeg4 -c:a libmp3lame "$videos/$name.avi"
done
head -c 3000 "$videos/a.avi" >"$videos/broken.avi"

# window NAME: the id of the visible window of that title, waited for (the
# sanitizer build on a busy machine may take its time).  Asked again and
# again: xdotool gives up when a window goes away while it looks.
window() {
  local id
  for _ in $(seq 450); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [[ -n $id ]] && echo "$id" && return 0
    sleep 0.2
  done
  return 1
}
gone() {
  for _ in $(seq 100); do xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0; sleep 0.2; done
  fail "the window \"$1\" stays"
}
# drag FILE... -> X Y: from the drag source to a point of the screen.
drag() {
  local x=${*: -2:1} y=${*: -1} files=("${@:1:$#-2}")
  "$drag_source" "${files[@]}" >"$scratch/drag.out" 2>/dev/null &
  local source=$!
  pids+=("$source")
  window "drag source" >/dev/null || fail "no drag source"
  xdotool mousemove 90 40 mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((90 + (x - 90) * step / 8)) $((40 + (y - 40) * step / 8))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
  for _ in $(seq 50); do grep -q dropped "$scratch/drag.out" && break; sleep 0.1; done
  grep -q "dropped: yes" "$scratch/drag.out" || fail "the drop onto $x,$y was refused"
  kill "$source"
}
geometry() { xdotool getwindowgeometry --shell "$1" | tr '\n' ' '; }

"$bin/Reelvise" >"$scratch/reelvise.out" 2>&1 &
reelvise=$!
pids+=("$reelvise")
main=$(window "Vidora Video Convert") || fail "no main window"
sleep 1  # settled, also in the slower sanitizer build
eval "$(geometry "$main")"
main_x=$X main_y=$Y

# Onto the face, beside the buttons: the dialog opens with both queued.
drag "$videos/a.avi" "$videos/broken.avi" $((main_x + 180)) $((main_y + 100))
dialog=$(window "Vidora Convert") || fail "no dialog after the drop"
sleep 1.5  # it opens animated
shot dropped-on-main-window
eval "$(geometry "$dialog")"
# Onto the dialog: c joins the queue.
drag "$videos/c.avi" $((X + 100)) $((Y + 40))
sleep 0.5
shot dropped-on-dialog
# Return works the convert button.
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null || xdotool key Return
report=$(window "Vidora Video Convert") || fail "no report of the broken file"
sleep 0.5
shot queue-report
for name in a c; do [[ -s $videos/$name.avi.mp4 ]] || fail "$name.avi was not converted"; done
[[ ! -e $videos/broken.avi.mp4 ]] || fail "the broken file left an output"
xdotool windowactivate --sync "$report" key Return 2>/dev/null || xdotool key Return
gone "Vidora Video Convert"
kill "$reelvise"
wait "$reelvise" || true

# Files on the command line: the dialog opens with them queued.
rm -f "$videos"/*.mp4
"$bin/Reelvise" "$videos/b.avi" "$videos/c.avi" >"$scratch/reelvise.out" 2>&1 &
pids+=($!)
dialog=$(window "Vidora Convert") || fail "no dialog for the files of the command line"
sleep 1.5
shot command-line-files
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null || xdotool key Return
for _ in $(seq 300); do [[ -s $videos/b.avi.mp4 && -s $videos/c.avi.mp4 ]] && break; sleep 0.2; done
for name in b c; do [[ -s $videos/$name.avi.mp4 ]] || fail "$name.avi from the command line was not converted"; done
echo "desktop_test: drops and files converted"
