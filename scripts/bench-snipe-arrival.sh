#!/usr/bin/env bash
# When snipes reach the marketplace, sub-second clock against whole-second
# clock, in one run: the simulator's clock runs several seconds plus a random
# fraction ahead, every request waits 100 ms ± 30 ms (half in, half out).
# Each round arranges $count snipes with `bwinspect snipe` and places them
# with `bwinspect watch` after its clock synchronisation; the make-bids'
# arrivals after their planned second come from the simulator's request log.
# Then a refresh of the same auctions with kept and with fresh connections
# (pages per second).
# Usage: scripts/bench-snipe-arrival.sh [BUILD_DIR] [COUNT]
set -euo pipefail
source "$(dirname "$0")/lib/marketsim.sh"
build="${1:-build/default}"
count="${2:-50}"
bwinspect="$build/bin/bwinspect" marketsim="$build/bin/marketsim"
spacing=1 first=25 oneway_ms=50 jitter_ms=15 slack_ms=50

scratch="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

offset="$(python3 -c 'import random; print(round(random.uniform(3, 9), 3))')"
ends=$((first + count * spacing + 40))
python3 - "$offset" "$count" "$ends" >"$scratch/scenario.json" <<'PY'
import json, sys
offset, count, ends = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
print(json.dumps({
    "clockOffset": offset,
    "accounts": [{"id": "sniper", "password": "secret"}],
    "latency": [{"match": "", "ms": 100, "jitter": 30}],
    "auctions": [{"item": 8001 + i, "title": f"Lot {i + 1}", "seller": "shop", "startPrice": 10,
                  "endsIn": ends + (0 if i < count else 400)} for i in range(2 * count)]}))
PY

start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1
echo "simulator clock ahead by $offset s; latency 100 ms ± 30 ms per request"

# Only `watch` synchronises the clock (at its start); the other commands
# read the settings without it, so arranging snipes takes no time.
export BIDWARDEN_HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/plain" BIDWARDEN_MARKETPLACE="$address"
mkdir -p "$scratch/plain/Quorvin" "$scratch/synch/Quorvin"
# Rehearsals would add make-bids to the request log: off.
printf '[SynchTimeAtIntervals]\nValue=False\n[RehearseSnipes]\nValue=False\n' >"$scratch/plain/Quorvin/BidWarden.conf"
printf '[SynchTimeAtIntervals]\nValue=True\n[RehearseSnipes]\nValue=False\n' >"$scratch/synch/Quorvin/BidWarden.conf"

# round NAME FIRST_ITEM ENDS_IN [ENV...]: arranges and places $count snipes.
round() {
  local name="$1" base="$2" endsin="$3"
  shift 3
  local file="$scratch/$name.dat" items=() i
  for ((i = 0; i < count; i++)); do items+=($((base + i))); done
  "$bwinspect" --file "$file" add "${items[@]}" >/dev/null
  local elapsed
  elapsed=$(($(date +%s) - start))
  for ((i = 0; i < count; i++)); do
    "$bwinspect" --file "$file" snipe "${items[$i]}" 25 \
      --delay $((endsin - elapsed - first - i * spacing)) --user sniper --password-stdin <<<secret \
      >>"$scratch/$name.snipes" 2>>"$scratch/err"
  done
  env XDG_CONFIG_HOME="$scratch/synch" "$@" "$bwinspect" --file "$file" watch >"$scratch/$name.watch" 2>>"$scratch/err"
}

start=$(date +%s)
round whole 8001 "$ends" BWINSPECT_WHOLE_SECOND_SYNCH=1
round subsecond $((8001 + count)) $((ends + 400))
curl -sf "$address/__sim/log?since=0" >"$scratch/log.json"

status=0
python3 - "$scratch" "$oneway_ms" "$jitter_ms" "$slack_ms" <<'PY' || status=$?
import datetime, json, statistics, sys
scratch, oneway, jitter, slack = sys.argv[1], *(int(a) / 1000 for a in sys.argv[2:])
parse = lambda text, form: datetime.datetime.strptime(text, form)
entries = json.load(open(f"{scratch}/log.json"))
failed = False
for name in ("whole", "subsecond"):
    due, item = {}, None
    for line in open(f"{scratch}/{name}.snipes"):
        key, _, value = line.strip().partition("=")
        if key == "Item":
            item = value
        elif key == "MyBidWhenToPlace":
            due[item] = parse(value, "%Y-%m-%d %H:%M:%S")
    late = []
    for e in entries:
        if e["command"] == "MakeBid" and e["item"] in due:
            late.append((parse(e["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f") - due[e["item"]]).total_seconds())
    if len(late) != len(due):
        sys.exit(f"{name}: {len(late)} make-bids for {len(due)} snipes")
    late.sort()
    p95 = late[min(len(late) - 1, int(round(0.95 * len(late))) - 1)]
    print(f"{name:>9}: snipes {len(late)}  median {statistics.median(late) * 1000:6.0f} ms  "
          f"95th {p95 * 1000:6.0f} ms  worst {late[-1] * 1000:6.0f} ms  earliest {late[0] * 1000:+6.0f} ms")
    if name == "subsecond" and (late[0] < 0 or late[-1] > oneway + jitter + slack):
        print(f"  goal missed: every arrival from 0 to {slack * 1000:.0f} ms after the second plus one-way "
              f"latency ({oneway * 1000:.0f} ± {jitter * 1000:.0f} ms)")
        failed = True
sys.exit(1 if failed else 0)
PY

for mode in kept fresh; do
  envs=()
  [[ "$mode" == fresh ]] && envs=(BWINSPECT_FRESH_CONNECTIONS=1)
  t0=$(date +%s.%N)
  env "${envs[@]}" "$bwinspect" --file "$scratch/subsecond.dat" refresh >/dev/null 2>>"$scratch/err"
  t1=$(date +%s.%N)
  python3 -c "print(f'refresh, $mode connections: {$count / ($t1 - $t0):.2f} pages/s')"
done
exit "$status"
