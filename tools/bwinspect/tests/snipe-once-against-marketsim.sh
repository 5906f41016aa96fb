#!/usr/bin/env bash
# A snipe placed once and on its second whatever happens to `bwinspect watch`
# (kill -9, SIGTERM) or to the marketplace (held, lost or late answers, a
# slow or shifted time page): the real programs against the simulator.
# Usage: snipe-once-against-marketsim.sh BWINSPECT MARKETSIM
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2"

source "$(dirname "$0")/watch-cases.sh"

# begin NAME SETTINGS AUCTION...: a fresh case (begin_case) on the pages,
# its auctions added to the list.
begin() {
  local name=$1 settings=$2
  shift 2
  begin_case "$name" "" "$settings" "$@"
  "$bwinspect" --file "$file" add "${@%% *}" >"$scratch/out" 2>"$scratch/err" || fail "add"
}

# snipe ITEM DELAY: arranged DELAY s before the end; sets due (marketplace time).
snipe() {
  "$bwinspect" --file "$file" snipe "$1" 25 --delay "$2" --user sniper --password-stdin \
    <<<secret >"$scratch/out" 2>"$scratch/err" || fail "snipe $1"
  due="$(sed -n 's/^MyBidWhenToPlace=//p' "$scratch/out")"
}

fault() { curl -sf -X POST -d "$1" "$address/__sim/faults" >/dev/null || fail "fault $1"; }
timepage() { curl -sf -X POST -d "$1" "$address/__sim/timepage" >/dev/null || fail "time page $1"; }
accept_arrived() { simlog; grep -q '"command": *"AcceptBid"' "$scratch/log.json"; }

# count COMMAND ITEM: requests of that command on that item in the log.
count() {
  simlog
  python3 - "$scratch/log.json" "$1" "$2" <<'PY'
import json, sys
print(sum(1 for e in json.load(open(sys.argv[1])) if e["command"] == sys.argv[2] and e["item"] == sys.argv[3]))
PY
}

# on_time ITEM DUE MS: the make-bid of ITEM reached the marketplace at most
# MS ms after its second DUE, and at most 100 ms before it (it leaves one
# one-way latency early). A bid held up by a frozen request would arrive
# seconds late; the bound leaves room for a loaded test machine, and the
# arrival benchmark measures the precision.
on_time() {
  simlog
  python3 - "$scratch/log.json" "$1" "$2" "$3" <<'PY' || fail "make-bid of $1 not within $3 ms of $2"
import datetime, json, sys
entries = json.load(open(sys.argv[1]))
due = datetime.datetime.strptime(sys.argv[3], "%Y-%m-%d %H:%M:%S")
arrivals = [datetime.datetime.strptime(e["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f")
            for e in entries if e["command"] == "MakeBid" and e["item"] == sys.argv[2]]
assert arrivals, "no make-bid"
late = (arrivals[-1] - due).total_seconds() * 1000
print(f"make-bid of {sys.argv[2]} arrived {late:+.0f} ms from its second")
assert -100 <= late <= int(sys.argv[4]), late
PY
}

start_watch() {
  "$bwinspect" "$@" watch >"$scratch/out" 2>"$scratch/err" &
  watch_pid=$!
}

# --- kill -9 while the accept-bid's answer is on its way: marked first, never sent again.
begin crash "" "8001 30"
snipe 8001 22
fault '{"match": "AcceptBid", "method": "POST", "kind": "hold"}'
start_watch --file "$file"
wait_for 20 accept_arrived || fail "no accept-bid reached the marketplace"
[[ "$(status_of 8001)" == PLACING ]] || fail "the file does not say the bid is being placed"
kill -9 "$watch_pid"
wait "$watch_pid" 2>/dev/null || true
watch_pid=""
curl -sf -X POST -d "{}" "$address/__sim/release" >/dev/null || fail "release"
start_watch --file "$file"
ended_within 15
grep -qx 'Item=8001 Result=12 MyBidStatus=PLACED' "$scratch/out" || fail "the restart did not settle 8001"
[[ "$(count AcceptBid 8001)" == 1 ]] || fail "the accept-bid was sent again"
grep -aq 'may have reached eBay without its answer being kept (status PLACING)' \
  "$BIDWARDEN_HOME/BidWarden.log" || fail "the log line of the settling"

# --- SIGTERM during the re-read after the bid ends the watch at once, outcome saved.
begin stop "" "8002 30"
snipe 8002 22
fault '{"match": "ViewItem&item=8002", "method": "GET", "kind": "hold"}'
start_watch --file "$file"
wait_for 20 accept_arrived || fail "no accept-bid"
sleep 1
kill -TERM "$watch_pid"
ended_within 2
[[ "$(status_of 8002)" == PLACED ]] || fail "the outcome was not saved"

# --- The accept-bid's answer is lost: outcome unknown, settled from the item page.
begin lost "" "8003 30"
snipe 8003 22
fault '{"match": "AcceptBid", "method": "POST", "kind": "drop"}'
start_watch --file "$file"
ended_within 20
grep -qx 'Item=8003 Result=12 MyBidStatus=OUTCOME UNKNOWN' "$scratch/out" || fail "no outcome unknown"
grep -qx 'Item=8003 Result=12 MyBidStatus=PLACED' "$scratch/out" || fail "not settled from the page"
[[ "$(count AcceptBid 8003)" == 1 ]] || fail "the accept-bid was sent again"

# --- A frozen warm-up, then a frozen re-read: each next bid leaves on its second.
begin frozen "" "8004 25" "8005 40"
snipe 8004 15
due4=$due
snipe 8005 18
due5=$due
fault '{"match": "/", "method": "HEAD", "kind": "hold"}'
fault '{"match": "ViewItem&item=8004", "method": "GET", "kind": "hold"}'
start_watch --file "$file"
wait_for 40 grep -q '^Item=8005 ' "$scratch/out" || fail "8005 not placed while 8004's page hangs"
curl -sf -X POST -d "{}" "$address/__sim/release" >/dev/null || fail "release"
ended_within 10
on_time 8004 "$due4" 999
on_time 8005 "$due5" 999

# --- A time page that answers after 25 s: the synchronisation gives way to the snipe.
begin slowclock '[SynchTimeAtIntervals]\nValue=True\n' "8006 20"
snipe 8006 12
timepage '{"delayMs": 25000}'
start_watch --file "$file"
ended_within 20
on_time 8006 "$due" 999
grep -aq 'Clock synchronisation given up: a snipe is due' "$BIDWARDEN_HOME/BidWarden.log" ||
  fail "the synchronisation's end is not logged"

# --- SIGTERM 2 s into a synchronisation ends it without more requests.
time_pages() {
  simlog
  python3 -c "import json;print(sum(1 for e in json.load(open('$scratch/log.json')) if 'TimeShow' in e['target']))"
}
begin stopclock '[SynchTimeAtIntervals]\nValue=True\n' "8007 300"
snipe 8007 10
timepage '{"delayMs": 25000}'
before=$(time_pages)
start_watch --file "$file"
sleep 2
kill -TERM "$watch_pid"
ended_within 1
[[ $(($(time_pages) - before)) == 1 ]] || fail "$(($(time_pages) - before)) time page requests"

# --- A time page hours ahead, or minutes off the item pages: refused and logged.
begin shifted '[SynchTimeAtIntervals]\nValue=True\n' "8008 300"
snipe 8008 10
timepage '{"shift": 18000}'
"$bwinspect" --file "$file" synch >"$scratch/out" 2>"$scratch/err" || true
grep -aqE 'Clock correction refused: a correction of 1[78][0-9]{3} seconds is more than the 30 minutes' \
  "$BIDWARDEN_HOME/BidWarden.log" || fail "the 5-hour correction was not refused"
timepage '{"shift": 300}'
start_watch --file "$file"
wait_for 10 grep -aqE 'Clock correction refused: a correction of (29[0-9]|30[0-9]) seconds disagrees with the item pages' \
  "$BIDWARDEN_HOME/BidWarden.log" || fail "the correction the item pages contradict was not refused"
kill -TERM "$watch_pid"
ended_within 3
[[ "$(status_of 8008)" == PENDING ]] || fail "the snipe did not stay pending"

# --- watch without --file watches the file the window used last; show,
# export and watch leave that setting alone.
begin lastfile "" "8009 25"
snipe 8009 17
other="$scratch/Other.dat"
"$bwinspect" --file "$other" add 8009 >/dev/null 2>&1 || fail "add to another file"
sed -i "s|^LastFile=.*|LastFile=$file|" "$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
"$bwinspect" --file "$other" show >/dev/null
"$bwinspect" --file "$other" export "$scratch/x.prn" >/dev/null
grep -qx "LastFile=$file" "$XDG_CONFIG_HOME/Quorvin/BidWarden.conf" || fail "show or export changed LastFile"
start_watch
ended_within 20
grep -qx 'Item=8009 Result=1 MyBidStatus=PLACED' "$scratch/out" || fail "watch did not place the last file's snipe"
grep -qx "LastFile=$file" "$XDG_CONFIG_HOME/Quorvin/BidWarden.conf" || fail "watch changed LastFile"

echo "all cases passed"
