#!/usr/bin/env bash
# How late snipes reach the marketplace: 20 snipes arranged with
# `bwinspect snipe`, placed by `bwinspect watch` after its clock
# synchronisation, against the simulator program whose clock runs several
# seconds plus a fraction ahead and which answers every request after
# 100 ms. Prints each make-bid's arrival after its second (the simulator's
# request log, on its own clock), then the median and the worst.
# Usage: scripts/bench-snipe-lateness.sh [BUILD_DIR] [OFFSET_SECONDS]
set -euo pipefail
build="${1:-build/default}"
offset="${2:-7.43}"
bwinspect="$build/bin/bwinspect" marketsim="$build/bin/marketsim"
count=20 spacing=2 first=25

scratch="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

python3 - "$offset" "$count" >"$scratch/scenario.json" <<'PY'
import json, sys
offset, count = float(sys.argv[1]), int(sys.argv[2])
print(json.dumps({
    "clockOffset": offset,
    "accounts": [{"id": "sniper", "password": "secret"}],
    "latency": [{"match": "", "ms": 100}],
    "auctions": [{"item": 8001 + i, "title": f"Lot {i + 1}", "seller": "shop", "startPrice": 10,
                  "endsIn": 120} for i in range(count)]}))
PY

"$marketsim" --port 0 --scenario "$scratch/scenario.json" >"$scratch/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$scratch/sim.out" && break
  sleep 0.1
done
address="$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$scratch/sim.out")"
[[ -n "$address" ]] || { echo "the simulator did not start"; cat "$scratch/sim.out"; exit 1; }

export BIDWARDEN_HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" BIDWARDEN_MARKETPLACE="$address"
mkdir -p "$XDG_CONFIG_HOME/Quorvin"
printf '[SynchTimeAtIntervals]\nValue=True\n' >"$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
file="$scratch/Auctions.dat"

items=()
for ((i = 0; i < count; i++)); do items+=($((8001 + i))); done
"$bwinspect" --file "$file" add "${items[@]}" >/dev/null
# Every auction ends 120 s after the start; the snipes fall due from about
# $first s on, $spacing s apart.
for ((i = 0; i < count; i++)); do
  delay=$((120 - first - i * spacing))
  "$bwinspect" --file "$file" snipe "${items[$i]}" 25 --delay "$delay" --user sniper --password secret \
    >>"$scratch/snipes" 2>>"$scratch/err"
done
"$bwinspect" --file "$file" watch >"$scratch/watch" 2>>"$scratch/err"
curl -sf "$address/__sim/log?since=0" >"$scratch/log.json"

python3 - "$scratch/snipes" "$scratch/log.json" <<'PY'
import datetime, json, statistics, sys
parse = lambda text, form: datetime.datetime.strptime(text, form)
due, item = {}, None
for line in open(sys.argv[1]):
    key, _, value = line.strip().partition("=")
    if key == "Item":
        item = value
    elif key == "MyBidWhenToPlace":
        due[item] = parse(value, "%Y-%m-%d %H:%M:%S")
lateness = []
entries = json.load(open(sys.argv[2]))
# The time page states whole seconds: after synchronising, the program's
# clock is behind by the cut fraction plus the page's 100 ms answer time.
synchs = [e for e in entries if e["command"] == "TimeShow"]
behind = None
if synchs:
    arrival = parse(synchs[-1]["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f")
    behind = arrival.microsecond / 1e6 + 0.100
for entry in entries:
    if entry["command"] == "MakeBid" and entry["item"] in due:
        late = (parse(entry["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f") - due[entry["item"]]).total_seconds()
        lateness.append(late)
        print(f"{entry['item']}: {late:+.3f} s")
if len(lateness) != len(due):
    sys.exit(f"{len(lateness)} make-bids for {len(due)} snipes")
print(f"snipes {len(lateness)}  median {statistics.median(lateness):.3f} s  worst {max(lateness):.3f} s  "
      f"earliest {min(lateness):+.3f} s")
if behind is not None:
    print(f"clock behind after its synchronisation about {behind:.3f} s; the rest, "
          f"{statistics.median(lateness) - behind:+.3f} s (median), is the tick and the sending")
if min(lateness) < 0 or max(lateness) > 1.5:
    sys.exit("a make-bid left before its second or more than 1.5 s after it")
PY
