#!/usr/bin/env bash
# bwinspect bid, snipe and watch as a script runs them: the real programs, a
# scratch data folder and settings store, the simulator program with its
# clock off by several seconds plus a fraction and 100 ms per request.
# Usage: bidding-against-marketsim.sh BWINSPECT MARKETSIM
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2"

scratch="$(mktemp -d)"
sim_pid="" watch_pid=""
cleanup() {
  for pid in "$watch_pid" "$sim_pid"; do
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

cat >"$scratch/scenario.json" <<'JSON'
{ "clockOffset": 6.65,
  "accounts": [ { "id": "sniper", "password": "secret" } ],
  "latency": [ { "match": "eBayISAPI", "ms": 100 } ],
  "auctions": [
    { "item": 7001, "title": "Brass Telescope", "seller": "shop", "startPrice": 10, "endsIn": 50 },
    { "item": 7002, "title": "Oil Lamp", "seller": "shop", "startPrice": 10, "endsIn": 600,
      "bids": [ { "bidder": "rival", "max": 40, "at": -100 } ] },
    { "item": 7003, "title": "Pocket Watch", "seller": "shop", "startPrice": 10, "endsIn": 600 } ] }
JSON

start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1

use_scratch_profile "$scratch"
mkdir -p "$XDG_CONFIG_HOME/Quorvin"
printf '[SynchTimeAtIntervals]\nValue=True\n' >"$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
file="$scratch/Auctions.dat"
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out" "$scratch/err" 2>/dev/null; exit 1; }

"$bwinspect" --file "$file" add 7001 7002 7003 >"$scratch/out" || fail "add"

# An immediate bid that another bidder's proxy tops at once.
"$bwinspect" --file "$file" bid 7002 20 --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" ||
  fail "bid 7002"
grep -qx 'Result=2' "$scratch/out" || fail "result of the bid on 7002"
grep -qx 'MyBidStatus=OUTBID' "$scratch/out" || fail "status after the bid on 7002"
grep -q 'immediately outbid' "$scratch/err" || fail "the dialog's message goes to standard error"

# The dialog's rules refuse a bid below the minimum; nothing is sent.
"$bwinspect" --file "$file" bid 7003 5 --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" &&
  fail "a bid below the minimum must fail"
grep -q 'below the minimum bid' "$scratch/err" || fail "reason of the refusal"

# A snipe five seconds before the end, placed by watch at its second.
"$bwinspect" --file "$file" snipe 7001 25 --delay 5 --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" ||
  fail "snipe 7001"
grep -qx 'MyBidStatus=PENDING' "$scratch/out" || fail "7001 pending"
due="$(sed -n 's/^MyBidWhenToPlace=//p' "$scratch/out")"
"$bwinspect" --file "$file" watch >"$scratch/out" 2>"$scratch/err" || fail "watch"
grep -qx 'Item=7001 Result=1 MyBidStatus=PLACED' "$scratch/out" || fail "watch placed 7001"
grep -q 'Pending bid for auction 7001 successfully placed' "$scratch/out" || fail "the notice goes to standard output"
grep -q 'Synchronizing PC clock to eBay' "$BIDWARDEN_HOME/BidWarden.log" || fail "watch synchronises first"
grep -q '^Snipe of auction 7001 planned for .*: make-bid left [0-9]* ms \(after\|before\) its second' "$scratch/out" ||
  fail "the snipe's record"
[[ ! -s "$scratch/err" ]] || fail "watch says nothing on standard error"

curl -sf "$address/__sim/log?since=0" >"$scratch/log.json" || fail "the simulator's request log"
python3 - "$scratch/log.json" "$due" <<'PY' || fail "make-bid of 7001 not at its second"
import datetime, json, sys
entries = json.load(open(sys.argv[1]))
due = datetime.datetime.strptime(sys.argv[2], "%Y-%m-%d %H:%M:%S")
arrivals = [datetime.datetime.strptime(e["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f")
            for e in entries if e["command"] == "MakeBid" and e["item"] == "7001"]
accepts = [e for e in entries if e["command"] == "AcceptBid" and e["item"] == "7001"]
# Rehearsals (make-bid alone) when it was arranged and, unless it was due
# within ten seconds by then, when watch first saw it.
assert 2 <= len(arrivals) <= 3 and len(accepts) == 1, arrivals
late = (arrivals[-1] - due).total_seconds()
print(f"make-bid of 7001 arrived {late:+.3f} s from its second")
# Sent one one-way latency early, never more than 100 ms.
assert -0.1 <= late <= 1.5, late
PY

# SIGTERM ends a watch whose snipe is far off; the bid stays pending.
"$bwinspect" --file "$file" snipe 7003 30 --delay 500 --user sniper --password-stdin <<<secret >"$scratch/out" 2>"$scratch/err" ||
  fail "snipe 7003"
"$bwinspect" --file "$file" watch >"$scratch/out" 2>"$scratch/err" &
watch_pid=$!
sleep 4  # past its clock synchronisation and its sampling
kill -TERM "$watch_pid"
wait "$watch_pid" || fail "watch ends with 0 on SIGTERM"
watch_pid=""
"$bwinspect" --file "$file" show >"$scratch/out" || fail "show"
grep -qx 'MyBidStatus=PENDING' "$scratch/out" || fail "7003 still pending after SIGTERM"
echo "bwinspect bidding against the simulator: ok"
