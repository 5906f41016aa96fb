#!/usr/bin/env bash
# Two starts on one data folder, as real processes on a virtual screen: the
# second hands the running window the file it was given and ends at once;
# the window opens it and comes to the front. A file that cannot be read
# is refused with a message; a start on another data folder runs on its own.
# Usage: hand-over.sh BIDWARDEN BWINSPECT MARKETSIM SCENARIO [SCREENSHOT]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
source "$(dirname "$0")/../../../scripts/lib/session.sh"
bidwarden="$(realpath "$1")" bwinspect="$2" marketsim="$3" scenario="$4" screenshot="${5:-}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
# Under the sanitizers: D-Bus keeps a buffer to the end of the process.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-desktop.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

scratch_session
start_xvfb
start_window_on_simulator
for _ in $(seq 100); do grep -q "Finished Refreshing Auctions Grid" "$log" 2>/dev/null && break; sleep 0.1; done

# The other file lies outside the data folder and is named relative to the
# second start's own working folder.
mkdir -p "$scratch/elsewhere"
other="$scratch/elsewhere/Sale.dat"
"$bwinspect" --file "$other" add 3002 >/dev/null

# ends_within SECONDS PID: the exit code of PID, or 124 when it still runs.
# The bounds leave room for a loaded machine and the sanitizers; a start that
# waited for the window (its questions, its loading) would not end at all.
ends_within() {
  local _
  for _ in $(seq $(($1 * 10))); do kill -0 "$2" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$2" 2>/dev/null; then kill "$2"; wait "$2" || true; return 124; fi
  wait "$2"
}

# Minimised first: the hand-over brings the window back.
xdotool windowminimize --sync "$wid"
(cd "$scratch/elsewhere" && exec "$bidwarden" Sale.dat) >"$scratch/second.out" 2>&1 &
second=$!
rc=0
ends_within 15 "$second" || rc=$?
[[ $rc -eq 0 ]] || { cat "$scratch/second.out"; fail "the second start ended with $rc"; }
for _ in $(seq 300); do grep -q "Opening auctions file $other" "$log" && break; sleep 0.1; done
grep -q "Opening auctions file $other" "$log" || fail "the window did not open the handed file"
for _ in $(seq 150); do [[ "$(xdotool getwindowname "$wid")" == "Bid Warden - Sale.dat" ]] && break; sleep 0.1; done
[[ "$(xdotool getwindowname "$wid")" == "Bid Warden - Sale.dat" ]] ||
  fail "the caption is '$(xdotool getwindowname "$wid")'"
shown() { xdotool search --onlyvisible --name "^Bid Warden - Sale.dat$" | grep -qx "$wid"; }
for _ in $(seq 150); do shown && break; sleep 0.1; done
shown || fail "the window did not come back from being minimised"
# The file left behind is free for other writers again.
"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" sort Bids ASC >"$scratch/out" 2>&1 ||
  fail "the previous file is still held: $(cat "$scratch/out")"
[[ -n "$screenshot" ]] && { sleep 1; import -window root "$screenshot"; }

# Without a file the window is only raised; the open file stays.
"$bidwarden" >"$scratch/third.out" 2>&1 &
rc=0
ends_within 15 $! || rc=$?
[[ $rc -eq 0 ]] || { cat "$scratch/third.out"; fail "a start without a file ended with $rc"; }
[[ "$(grep -c "Opening auctions file" "$log")" -eq 1 ]] || fail "a bare start opened a file"

# A file that cannot be read: a message, its reason on stderr, no hand-over.
"$bidwarden" "$scratch/Missing.dat" >"$scratch/missing.out" 2>&1 &
missing=$!
box="$(xdotool search --all --sync --onlyvisible --pid "$missing" --name "^Bid Warden$" | head -1)"
[[ -n "$box" ]] || fail "no message for a missing file"
# (Keys sent to the box itself are refused by the X server here; typed with
# the pointer over it, Return reaches its default button.)
xdotool mousemove --window "$box" 20 20
xdotool key Return
rc=0
ends_within 15 "$missing" || rc=$?
[[ $rc -eq 2 ]] || fail "a missing file ended with $rc"
grep -q "The auctions file $scratch/Missing.dat cannot be opened: no such file." "$scratch/missing.out" ||
  fail "no reason given: $(cat "$scratch/missing.out")"

# Another data folder is another program's: its start does not meet this one.
BIDWARDEN_HOME="$scratch/home2" XDG_CONFIG_HOME="$scratch/config2" "$bidwarden" >"$scratch/home2.out" 2>&1 &
apart=$!
pids+=("$apart")
own="$(xdotool search --all --sync --onlyvisible --pid "$apart" --name "^Bid Warden - " | head -1)"
[[ -n "$own" ]] || fail "a start on another data folder showed no window of its own"
kill "$apart"
rc=0
ends_within 20 "$apart" || rc=$?
[[ $rc -eq 0 ]] || { cat "$scratch/home2.out"; tail -5 "$scratch/home2/BidWarden.log"; fail "the start on another data folder ended with $rc"; }
kill -0 "$bw_pid" || fail "the first window ended"
echo "a second start hands its file to the running window and ends"
