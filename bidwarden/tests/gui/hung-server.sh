#!/usr/bin/env bash
# A refresh stuck on a page that never comes, driven through the X server as
# a user would (xdotool under Xvfb): panel 2 says how long it has waited,
# Esc stops the refresh at once, so does Action > Stop Refresh, and the pages read before the stop keep their rows.
# Usage: hung-server.sh BIDWARDEN BWINSPECT MARKETSIM SCENARIO [SCREENSHOT]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
source "$(dirname "$0")/../../../scripts/lib/session.sh"
bidwarden="$1" bwinspect="$2" marketsim="$3" scenario="$4" screenshot="${5:-}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v curl >/dev/null ||
  { echo "Xvfb, xdotool or curl missing"; exit 77; }

scratch_session
start_xvfb
start_window_on_simulator
finished() { grep -c "Finished Refreshing Auctions Grid" "$log" 2>/dev/null || true; }
stopped() { grep -c "Refresh stopped by the user" "$log" 2>/dev/null || true; }
for _ in $(seq 100); do [[ "$(finished)" -ge 1 ]] && break; sleep 0.1; done
[[ "$(finished)" -ge 1 ]] || fail "the first refresh did not end"
sleep 0.5
# A click on the status bar gives the window the focus, as a window manager would.
read -r height < <(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
xdotool mousemove --window "$wid" 200 $((height - 8)) click 1

# stuck_refresh N: item 3002's page is held (never answered), F5 starts a
# refresh and N seconds pass in it.
stuck_refresh() {
  curl -fsS -X POST -d '{"match": "ViewItem&item=3002", "method": "GET", "kind": "hold", "count": 1}' \
    "$address/__sim/faults" >/dev/null
  xdotool key --window "$wid" F5
  sleep "$1"
  [[ "$(finished)" -eq $2 ]] || fail "the refresh did not wait for the held page"
}

stuck_refresh 2.5 1
[[ -n "$screenshot" ]] && import -window root "$screenshot"
xdotool key --window "$wid" Escape
for _ in $(seq 30); do [[ "$(finished)" -ge 2 ]] && break; sleep 0.1; done
[[ "$(stopped)" -eq 1 && "$(finished)" -eq 2 ]] || fail "Esc did not stop the refresh within 3 s"
curl -fsS -X POST -d "{}" "$address/__sim/release" >/dev/null

# Action > Stop Refresh, while the page is held again: the menu opened with
# the pointer, its item chosen by its letter.
stuck_refresh 1.5 2
xdotool mousemove --window "$wid" 63 8 click 1
sleep 0.4
xdotool key s
for _ in $(seq 30); do [[ "$(finished)" -ge 3 ]] && break; sleep 0.1; done
[[ "$(stopped)" -eq 2 && "$(finished)" -eq 3 ]] || fail "Action > Stop Refresh did not stop the refresh"
curl -fsS -X POST -d "{}" "$address/__sim/release" >/dev/null

grep -q "Network failure: stopped before its end" "$log" || fail "the stopped page read was not logged"
# The window still works: File > Exit closes it with the rows saved.
xdotool key --window "$wid" alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$bw_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bw_pid" 2>/dev/null && fail "File > Exit did not close the program after the stops"
"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" show | grep -c "^Number=300[123]$" | grep -q 3 ||
  fail "rows lost after a stopped refresh"
echo "Esc and Action > Stop Refresh end a refresh stuck on a page; the window goes on"
