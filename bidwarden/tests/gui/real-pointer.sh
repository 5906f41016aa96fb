#!/usr/bin/env bash
# BidWarden driven through the X server as a user drives it (xdotool under
# Xvfb): a click on an item number flags the row, an item number typed into
# the box and Enter adds the auction after the seller's question, a click on
# "Refresh Now" refreshes, and File > Exit closes the program with the list
# saved.
# Usage: real-pointer.sh BIDWARDEN BWINSPECT MARKETSIM SCENARIO
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
source "$(dirname "$0")/../../../scripts/lib/session.sh"
bidwarden="$1" bwinspect="$2" marketsim="$3" scenario="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }

scratch_session
start_xvfb

start_window_on_simulator
for _ in $(seq 100); do grep -q "Finished Refreshing Auctions Grid" "$log" 2>/dev/null && break; sleep 0.1; done
sleep 1
read -r width height < <(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
refreshes() { grep -c "Finished Refreshing Auctions Grid" "$log"; }
[[ "$(refreshes)" -eq 1 ]] || fail "the first refresh did not run once"

# The first row's item number: flags the row, which is saved at once.
flagged() {
  "$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" show 2>/dev/null |
    awk '/^Number=3001$/{found=1} found && /^Flagged=/ && !done {print; done=1}' | grep "Flagged=True" >/dev/null
}
xdotool mousemove --window "$wid" 21 90 click 1
for _ in $(seq 50); do flagged && break; sleep 0.1; done
flagged || fail "a click on 3001's item number did not flag it"

# The item-number box at the bottom left: type a number, Enter adds it.
xdotool mousemove --window "$wid" 54 $((height - 36)) click 1
xdotool type --delay 30 "3004"
xdotool key Return
# The seller's question comes first; "No" adds it without profit tracking.
ask="$(xdotool search --sync --onlyvisible --name "^For Sellers$" | head -1)"
[[ -n "$ask" ]] || fail "adding did not ask about profit tracking"
xdotool key --window "$ask" alt+n
for _ in $(seq 100); do grep -q "Finished adding auction" "$log" && break; sleep 0.1; done
grep -q "Finished adding auction" "$log" || fail "typing 3004 and Enter did not add it"

# "Refresh Now" at the bottom right.
xdotool mousemove --window "$wid" $((width - 47)) $((height - 36)) click 1
for _ in $(seq 100); do [[ "$(refreshes)" -ge 2 ]] && break; sleep 0.1; done
[[ "$(refreshes)" -ge 2 ]] || fail "a click on Refresh Now did not refresh"

# File > Exit from the keyboard.
xdotool key --window "$wid" alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$bw_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bw_pid" 2>/dev/null && fail "File > Exit did not close the program"
grep -q "\* BID WARDEN CLOSING \*" "$log" || fail "no closing banner"
"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" show | grep "^Number=3004$" >/dev/null || fail "3004 not saved"
echo "flag, add, refresh and exit work through the X server"
