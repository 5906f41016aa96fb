#!/usr/bin/env bash
# Bids on the published APIs: the real bwinspect against the real simulator,
# signed in through the consent page. An immediate bid, snipes by delay and
# by exact time placed once each by watch (one of them meeting a token the
# marketplace calls expired), a rehearsal that fails, kill -9 while the bid's
# answer is held (settled from the user's standing, never resent), and the
# one-time word for keys whose sign-in leaves out bidding.
# Usage: api-bids-against-marketsim.sh BWINSPECT MARKETSIM
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2"

source "$(dirname "$0")/watch-cases.sh"

# No keyring in a test: the tokens go to the 0600 file beside the settings.
unset DBUS_SESSION_BUS_ADDRESS

# begin NAME API_FAULTS AUCTION...: a fresh case (begin_case) with the
# settings on the simulator's APIs.
begin() {
  local name=$1 faults=$2
  shift 2
  begin_case "$name" ", \"api\": { \"faults\": $faults }" '[Identities]\nEbayID=sniper\n' "$@"
  export BIDWARDEN_MARKETPLACE_API="$address" BIDWARDEN_API_CLIENT_ID=sim-client-id \
    BIDWARDEN_API_CLIENT_SECRET=sim-client-secret BIDWARDEN_API_RUNAME=sim-RuName
}

# signin [--public]: the consent page's part done with curl.
signin() {
  rm -f "$scratch/paste"
  mkfifo "$scratch/paste"
  "$bwinspect" --connection api signin "$@" <"$scratch/paste" >"$scratch/out" 2>"$scratch/err" &
  local pid=$! consent landed _
  exec 3>"$scratch/paste"
  for _ in $(seq 50); do grep -q '/oauth2/authorize?' "$scratch/out" && break; sleep 0.1; done
  consent="$(grep '/oauth2/authorize?' "$scratch/out")" || fail "no consent address"
  landed="$(curl -s -o /dev/null -w '%{redirect_url}' \
    --data-urlencode userid=sniper --data-urlencode pass=secret --data-urlencode consent=agree \
    --data "$(printf '%s' "${consent#*\?}")" "$address/oauth2/authorize")"
  echo "$landed" >&3
  exec 3>&-
  wait "$pid" || fail "signin"
}

api() { "$bwinspect" --connection api --file "$file" "$@"; }
# snipe ITEM AMOUNT (--delay S | --at T): sets due (marketplace time).
snipe() {
  api snipe "$@" --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" ||
    fail "snipe $*"
  due="$(sed -n 's/^MyBidWhenToPlace=//p' "$scratch/out")"
}
# count COMMAND ITEM [OUTCOME]: requests of that command on that item.
count() {
  simlog
  python3 - "$scratch/log.json" "$@" <<'PY'
import json, sys
want = sys.argv[2:]
print(sum(1 for e in json.load(open(sys.argv[1]))
          if e["command"] == want[0] and e["item"] == want[1]
          and (len(want) < 3 or e["outcome"] == want[2])))
PY
}
bid_arrived() { [[ "$(count placeProxyBid "$1")" -ge 1 ]]; }
start_watch() {
  "$bwinspect" --connection api --file "$file" watch >"$scratch/out" 2>"$scratch/err" &
  watch_pid=$!
}

# --- An immediate bid through the bid dialog's rules.
begin now "[]" "9001 600"
signin
api add 9001 >"$scratch/out" 2>"$scratch/err" || fail "add"
api bid 9001 25 --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" || fail "bid"
grep -qx 'Result=1' "$scratch/out" || fail "the bid did not lead"
grep -qx 'MyBidStatus=PLACED' "$scratch/out" || fail "the status"
[[ "$(count placeProxyBid 9001 placed)" == 1 ]] || fail "one placeProxyBid"
[[ "$(count MakeBid 9001)" == 0 ]] || fail "the classic bid pages were used"
simlog
grep -qF '\"value\":\"25.00\"' "$scratch/log.json" || fail "the amount with a point"

# --- Snipes by delay and by exact time, each placed once; the marketplace
# calls the token of the first expired, and it is renewed on the way.
begin snipes '[ { "call": "placeProxyBid", "kind": "expiredToken", "count": 1 } ]' "9002 30" "9003 30"
signin
api add 9002 9003 >"$scratch/out" 2>"$scratch/err" || fail "add"
snipe 9002 25 --delay 22
at="$(python3 -c 'import datetime,sys; print((datetime.datetime.strptime(sys.argv[1], "%Y-%m-%d %H:%M:%S") + datetime.timedelta(seconds=3)).strftime("%Y-%m-%d %H:%M:%S"))' "$due")"
snipe 9003 30 --at "$at"
[[ "$due" == "$at" ]] || fail "the exact time was not kept: $due"
start_watch
ended_within 40
grep -qx 'Item=9002 Result=1 MyBidStatus=PLACED' "$scratch/out" || fail "9002 by delay"
grep -qx 'Item=9003 Result=1 MyBidStatus=PLACED' "$scratch/out" || fail "9003 by time"
[[ "$(count placeProxyBid 9002 placed)" == 1 ]] || fail "9002 placed once"
[[ "$(count placeProxyBid 9003 placed)" == 1 ]] || fail "9003 placed once"
[[ "$(count placeProxyBid 9002 invalid-token)" == 1 ]] || fail "the expired token was not met"
grep -aq "Snipe of auction 9003 planned for" "$BIDWARDEN_HOME/BidWarden.log" || fail "the snipe record"

# --- A rehearsal finds the amount below the minimum to bid: the alert, and
# the bid stays pending.
begin rehearsal "[]" "9004 600"
signin
api add 9004 >"$scratch/out" 2>"$scratch/err" || fail "add"
snipe 9004 12 --delay 60
# Two rivals lift the price over the snipe's amount.
for rival in '"bidder": "rival", "max": 30' '"bidder": "other", "max": 40'; do
  curl -sf -X POST -d "{\"item\": 9004, $rival}" "$address/__sim/bids" >/dev/null || fail "rival bid"
done
printf '[RehearseSnipes]\nValue=True\n[Identities]\nEbayID=sniper\n' >"$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
start_watch
wait_for 20 grep -q 'Rehearsal of your pending bid on auction 9004: the marketplace reports a problem with the bid amount. The bid is still pending.' "$scratch/out" ||
  fail "no rehearsal alert"
kill -TERM "$watch_pid"
ended_within 5
[[ "$(status_of 9004)" == PENDING ]] || fail "the bid is no longer pending"
[[ "$(count placeProxyBid 9004)" == 0 ]] || fail "a rehearsal bid"

# --- kill -9 while the bid's answer is held: marked first, then settled from
# the user's standing after the restart, never sent again.
begin crash "[]" "9005 30"
signin
api add 9005 >"$scratch/out" 2>"$scratch/err" || fail "add"
snipe 9005 25 --delay 22
curl -sf -X POST -d '{"match": "place_proxy_bid", "method": "POST", "kind": "hold"}' \
  "$address/__sim/faults" >/dev/null || fail "fault"
start_watch
wait_for 20 bid_arrived 9005 || fail "no placeProxyBid reached the marketplace"
[[ "$(status_of 9005)" == PLACING ]] || fail "the file does not say the bid is being placed"
kill -9 "$watch_pid"
wait "$watch_pid" 2>/dev/null || true
watch_pid=""
curl -sf -X POST -d "{}" "$address/__sim/release" >/dev/null || fail "release"
start_watch
ended_within 15
grep -qx 'Item=9005 Result=12 MyBidStatus=PLACED' "$scratch/out" || fail "the restart did not settle 9005"
[[ "$(count placeProxyBid 9005)" == 1 ]] || fail "the bid was sent again"
[[ "$(count getBidding 9005)" -ge 1 ]] || fail "not settled from getBidding"

# --- Keys whose sign-in leaves out bidding: told once when a snipe is arranged.
begin access "[]" "9006 600" "9007 600"
signin --public
api add 9006 9007 >"$scratch/out" 2>"$scratch/err" || fail "add"
snipe 9006 25 --delay 60
grep -q "opens its bidding API only to applications it has approved" "$scratch/err" ||
  fail "no explanation at the first snipe"
snipe 9007 25 --delay 60
grep -q "opens its bidding API" "$scratch/err" && fail "told a second time"
echo "bids on the APIs: ok"
