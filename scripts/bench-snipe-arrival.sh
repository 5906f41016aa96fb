#!/usr/bin/env bash
# When snipes reach the marketplace, on the classic pages and on the
# published APIs: the simulator's clock runs several seconds plus a random
# fraction ahead, every request waits 100 ms ± 30 ms (half in, half out).
# Each round arranges $count snipes with `bwinspect snipe` and places them
# with `bwinspect watch` after its clock synchronisation; the make-bids'
# (placeProxyBid calls') arrivals against their planned second come from the
# simulator's request log. The pages run a round with the whole-second clock
# too, for comparison, and then a refresh of the same auctions with kept and
# with fresh connections (pages per second).
# Goal of each sub-second round: median arrival within ±10 ms of the second,
# every arrival within ±30 ms, none more than 100 ms early.
# Usage: scripts/bench-snipe-arrival.sh [--connection pages|api|both] [BUILD_DIR] [COUNT]
set -euo pipefail
source "$(dirname "$0")/lib/marketsim.sh"
modes=(pages api)
if [[ "${1:-}" == --connection ]]; then
  case "${2:-}" in
    pages | api) modes=("$2") ;;
    both) ;;
    *) echo "--connection takes pages, api or both" >&2; exit 2 ;;
  esac
  shift 2
fi
build="${1:-build/default}"
count="${2:-50}"
bwinspect="$(realpath "$build/bin/bwinspect")" marketsim="$(realpath "$build/bin/marketsim")"
spacing=1 first=25

scratch="$(mktemp -d)"
sim_pid=""
stop_sim() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  sim_pid=""
}
cleanup() {
  stop_sim
  rm -rf "$scratch"
}
trap cleanup EXIT
# No keyring here: the API's tokens go to the 0600 file beside the settings.
unset DBUS_SESSION_BUS_ADDRESS

# round MODE NAME FIRST_ITEM ENDS_IN [ENV...]: arranges and places $count snipes.
round() {
  local mode="$1" name="$2" base="$3" endsin="$4"
  shift 4
  local file="$work/$name.dat" items=() i
  for ((i = 0; i < count; i++)); do items+=($((base + i))); done
  "$bwinspect" --connection "$mode" --file "$file" add "${items[@]}" >/dev/null
  local elapsed
  elapsed=$(($(date +%s) - start))
  for ((i = 0; i < count; i++)); do
    "$bwinspect" --connection "$mode" --file "$file" snipe "${items[$i]}" 25 \
      --delay $((endsin - elapsed - first - i * spacing)) --user sniper --password-stdin <<<secret \
      >>"$work/$name.snipes" 2>>"$work/err"
  done
  env XDG_CONFIG_HOME="$work/synch" "$@" "$bwinspect" --connection "$mode" --file "$file" watch \
    >"$work/$name.watch" 2>>"$work/err"
  echo "$mode $name" >>"$scratch/rounds"
}

# sign_in: the API's consent page answered with curl, the tokens copied to
# both settings folders.
sign_in() {
  mkfifo "$work/paste"
  XDG_CONFIG_HOME="$work/plain" "$bwinspect" --connection api signin <"$work/paste" >"$work/signin" 2>>"$work/err" &
  local signin_pid=$! consent="" landed _
  exec 3>"$work/paste"
  for _ in $(seq 50); do
    consent="$(grep '/oauth2/authorize?' "$work/signin" || true)"
    [[ -n "$consent" ]] && break
    sleep 0.1
  done
  landed="$(curl -s -o /dev/null -w '%{redirect_url}' \
    --data-urlencode userid=sniper --data-urlencode pass=secret --data-urlencode consent=agree \
    --data "$(printf '%s' "${consent#*\?}")" "$address/oauth2/authorize")"
  echo "$landed" >&3
  exec 3>&-
  wait "$signin_pid" || { echo "api: sign-in failed"; cat "$work/signin" "$work/err"; return 1; }
  cp "$work/plain/Quorvin/BidWarden-secrets.json" "$work/synch/Quorvin/"
}

run_mode() {
  local mode="$1"
  work="$scratch/$mode"
  mkdir -p "$work/plain/Quorvin" "$work/synch/Quorvin"
  local offset ends
  offset="$(python3 -c 'import random; print(round(random.uniform(3, 9), 3))')"
  ends=$((first + count * spacing + 40))
  python3 - "$offset" "$count" "$ends" >"$work/scenario.json" <<'PY'
import json, sys
offset, count, ends = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
print(json.dumps({
    "clockOffset": offset,
    "accounts": [{"id": "sniper", "password": "secret"}],
    "latency": [{"match": "", "ms": 100, "jitter": 30}],
    "auctions": [{"item": 8001 + i, "title": f"Lot {i + 1}", "seller": "shop", "startPrice": 10,
                  "endsIn": ends + (0 if i < count else 400)} for i in range(2 * count)]}))
PY
  start_marketsim "$marketsim" "$work/scenario.json" "$work" || return 1
  echo "$mode: simulator clock ahead by $offset s; latency 100 ms ± 30 ms per request"
  # Only `watch` synchronises the clock (at its start); the other commands
  # read the settings without it, so arranging snipes takes no time.
  export BIDWARDEN_HOME="$work/home" XDG_CONFIG_HOME="$work/plain" BIDWARDEN_MARKETPLACE="$address"
  export BIDWARDEN_MARKETPLACE_API="$address" BIDWARDEN_API_CLIENT_ID=sim-client-id \
    BIDWARDEN_API_CLIENT_SECRET=sim-client-secret BIDWARDEN_API_RUNAME=sim-RuName
  # Rehearsals would add make-bids to the request log: off.
  printf '[SynchTimeAtIntervals]\nValue=False\n[RehearseSnipes]\nValue=False\n' >"$work/plain/Quorvin/BidWarden.conf"
  printf '[SynchTimeAtIntervals]\nValue=True\n[RehearseSnipes]\nValue=False\n' >"$work/synch/Quorvin/BidWarden.conf"
  start=$(date +%s)
  if [[ "$mode" == pages ]]; then
    round pages whole 8001 "$ends" BWINSPECT_WHOLE_SECOND_SYNCH=1
  else
    sign_in || return 1
  fi
  round "$mode" subsecond $((8001 + count)) $((ends + 400))
  curl -sf "$address/__sim/log?since=0" >"$work/log.json" || return 1
  if [[ "$mode" == pages ]]; then
    for connections in kept fresh; do
      local envs=() t0 t1
      [[ "$connections" == fresh ]] && envs=(BWINSPECT_FRESH_CONNECTIONS=1)
      t0=$(date +%s.%N)
      env "${envs[@]}" "$bwinspect" --file "$work/subsecond.dat" refresh >/dev/null 2>>"$work/err"
      t1=$(date +%s.%N)
      python3 -c "print(f'refresh, $connections connections: {$count / ($t1 - $t0):.2f} pages/s')"
    done
  fi
  stop_sim
}

: >"$scratch/rounds"
for mode in "${modes[@]}"; do
  run_mode "$mode" || echo "$mode failed" >>"$scratch/rounds"
  stop_sim
done

python3 - "$scratch" <<'PY'
import datetime, json, statistics, sys
scratch = sys.argv[1]
parse = lambda text, form: datetime.datetime.strptime(text, form)
command = {"pages": "MakeBid", "api": "placeProxyBid"}
failed = False
print(f"\n{'mode':<6} {'clock':<10} {'snipes':>6} {'median':>8} {'worst early':>12} {'worst late':>11}"
      f"  {'all within ±30 ms':<17}  {'none >100 ms early':<18}")
for line in open(f"{scratch}/rounds"):
    mode, name = line.split()
    if name == "failed":
        print(f"{mode:<6} not measured: see the output above")
        failed = True
        continue
    work = f"{scratch}/{mode}"
    try:
        entries = json.load(open(f"{work}/log.json"))
    except OSError:
        print(f"{mode:<6} {name:<10} not measured")
        failed = True
        continue
    due, item = {}, None
    for text in open(f"{work}/{name}.snipes"):
        key, _, value = text.strip().partition("=")
        if key == "Item":
            item = value
        elif key == "MyBidWhenToPlace":
            due[item] = parse(value, "%Y-%m-%d %H:%M:%S")
    # The first call of each item: a bid is never sent twice.
    off = {}
    for e in entries:
        if e["command"] == command[mode] and e["item"] in due and e["item"] not in off:
            off[e["item"]] = (parse(e["arrival"][:23], "%Y-%m-%d %H:%M:%S.%f") - due[e["item"]]).total_seconds() * 1000
    if not due or len(off) != len(due):
        other = {e["item"] for e in entries if e["item"] in due and e["command"] in command.values()
                 and e["command"] != command[mode]}
        print(f"{mode:<6} {name:<10} {len(off)} bids for {len(due)} snipes" +
              (f" ({len(other)} went the other connection's way)" if other else ""))
        failed = True
        continue
    ms = sorted(off.values())
    median, early, late = statistics.median(ms), ms[0], ms[-1]
    within = all(abs(m) <= 30 for m in ms)
    none_early = early >= -100
    print(f"{mode:<6} {name:<10} {len(ms):>6} {median:>+8.0f} {early:>+12.0f} {late:>+11.0f}"
          f"  {'yes' if within else 'no':<17}  {'yes' if none_early else 'no':<18}")
    if name == "subsecond" and not (abs(median) <= 10 and within and none_early):
        failed = True
print("(ms from the planned second to the arrival; below 0: early)")
if failed:
    print("goal missed: median within ±10 ms, every arrival within ±30 ms, none over 100 ms early")
sys.exit(1 if failed else 0)
PY
