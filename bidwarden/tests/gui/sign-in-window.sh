#!/usr/bin/env bash
# The Options window's Marketplace tab driven through the X server (xdotool
# under Xvfb) against the simulator's APIs: the published APIs chosen, the
# keys typed, "Sign in..." hands the consent page to the browser (a stand-in
# that notes the address; curl plays the user on it), the landed address is
# typed and Enter signs in; OK stores the choice, the secret goes only to the
# 0600 file (no keyring runs here) and the next refresh reads through the APIs.
# Usage: sign-in-window.sh BIDWARDEN BWINSPECT MARKETSIM SCENARIO [SHOTS]
# SHOTS: a folder that receives a screenshot of each step.
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
source "$(dirname "$0")/../../../scripts/lib/session.sh"
bidwarden="$1" bwinspect="$2" marketsim="$3" scenario="$4" shots="${5:-}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v curl >/dev/null ||
  { echo "Xvfb, xdotool or curl missing"; exit 77; }

scratch_session
start_xvfb
start_marketsim "$marketsim" "$scenario" "$scratch" || exit 1
pids+=("$sim_pid")
use_scratch_profile "$scratch"
# Only the API's address comes from the environment: the keys are typed.
export BIDWARDEN_MARKETPLACE_API="$address" DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
unset BIDWARDEN_API_CLIENT_ID BIDWARDEN_API_CLIENT_SECRET BIDWARDEN_API_RUNAME
log="$BIDWARDEN_HOME/BidWarden.log"
fail() { echo "FAILED: $*"; echo "--- log"; tail -30 "$log" 2>/dev/null; exit 1; }
shot() { [[ -z "$shots" ]] || import -window root "$shots/$1.png"; }

# The desktop's browser: notes the address it is asked to open.
mkdir "$scratch/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$scratch" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"

"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" add 3008 >/dev/null
PATH="$scratch/bin:$PATH" "$bidwarden" >"$scratch/bw.out" 2>&1 &
bw_pid=$!
pids+=($bw_pid)
wid="$(xdotool search --sync --onlyvisible --name "^Bid Warden" | head -1)"
[[ -n "$wid" ]] || fail "no window"
for _ in $(seq 300); do grep -q "Finished Refreshing Auctions Grid" "$log" 2>/dev/null && break; sleep 0.1; done
sleep 1

# Keys go to the focused window (there is no window manager): a click on the
# grid's empty part gives the main window the focus.
xdotool mousemove --window "$wid" 300 250 click 1
# Tools > Options... is the menu's last entry ("O" also opens "Open URL").
xdotool key alt+t
sleep 1
xdotool key Up Return
options="$(xdotool search --sync --onlyvisible --name "^Options$" | head -1)"
[[ -n "$options" ]] || fail "Tools > Options did not open the Options window"
# A click on the first tab gives the tab bar the focus; the Marketplace tab
# is the last.
xdotool mousemove --window "$options" 40 24 click 1
for _ in 1 2 3 4 5; do xdotool key Right; sleep 0.1; done
xdotool key alt+p
xdotool key alt+i
xdotool type --delay 10 "sim-client-id"
xdotool key alt+e
xdotool type --delay 10 "sim-client-secret"
xdotool key alt+r
xdotool type --delay 10 "sim-RuName"
shot 1-keys
xdotool key alt+s
for _ in $(seq 150); do [[ -s "$scratch/opened" ]] && break; sleep 0.1; done
consent="$(tail -1 "$scratch/opened" 2>/dev/null)"
[[ "$consent" == "$address"/oauth2/authorize\?* ]] || fail "Sign in did not open the consent page: $consent"
shot 2-waiting

landed="$(curl -s -o /dev/null -w '%{redirect_url}' \
  --data-urlencode userid=demo_bidder --data-urlencode pass=demo --data-urlencode consent=agree \
  --data "$(printf '%s' "${consent#*\?}")" "$address/oauth2/authorize")"
[[ "$landed" == https://* ]] || fail "the consent page did not send the browser on: $landed"
xdotool key alt+l
xdotool type --delay 2 "$landed"
xdotool key Return
told="$(xdotool search --sync --onlyvisible --name "^Marketplace Sign-In$" | head -1)"
[[ -n "$told" ]] || fail "no message after the sign-in"
shot 3-signed-in
secrets="$XDG_CONFIG_HOME/Quorvin/BidWarden-secrets.json"
grep -q RefreshToken "$secrets" 2>/dev/null || fail "no tokens in $secrets"
xdotool key Return
sleep 0.5
shot 4-tab
xdotool mousemove --window "$options" 40 24 click 1
xdotool key alt+o
for _ in $(seq 150); do xdotool search --onlyvisible --name "^Options$" >/dev/null || break; sleep 0.1; done

settings="$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
grep -q "^Connection=apis" "$settings" || fail "OK did not store the connection"
grep -q "^ClientID=sim-client-id" "$settings" || fail "OK did not store the client ID"
grep -q "sim-client-secret" "$secrets" || fail "the client secret is not in $secrets"
[[ "$(stat -c %a "$secrets")" == 600 ]] || fail "$secrets is not of mode 0600"
if grep -rq "sim-client-secret" "$XDG_CONFIG_HOME" "$BIDWARDEN_HOME" --exclude=BidWarden-secrets.json; then
  fail "the client secret was written outside the secrets file"
fi

# "Refresh Now" at the bottom right: read through the APIs from now on.
read -r width height < <(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
xdotool mousemove --window "$wid" $((width - 47)) $((height - 36)) click 1
for _ in $(seq 300); do grep -q "/buy/browse/v1/item/get_item_by_legacy_id" "$log" && break; sleep 0.1; done
grep -q "/buy/browse/v1/item/get_item_by_legacy_id" "$log" || fail "the refresh did not read through the APIs"
shot 5-refreshed
echo "the Marketplace tab signs in through the X server and the refresh reads through the APIs"
