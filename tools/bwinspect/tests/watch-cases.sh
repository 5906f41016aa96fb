# Shared by the scripts that run `bwinspect watch` case by case against the
# simulator. The sourcing script sets `bwinspect` and `marketsim`; each case
# starts with `begin_case`; `start_marketsim` sets `sim_pid` and `address`.
root="$(mktemp -d)"
sim_pid="" watch_pid=""
stop_all() {
  for pid in "$watch_pid" "$sim_pid"; do
    if [[ -n "$pid" ]]; then kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  watch_pid="" sim_pid=""
}
trap 'stop_all; rm -rf "$root"' EXIT

case_name=""
fail() {
  echo "FAILED ($case_name): $*"
  for f in out err out2 err2; do [[ -s "$scratch/$f" ]] && { echo "--- $f"; cat "$scratch/$f"; }; done
  echo "--- log"; tail -40 "$BIDWARDEN_HOME/BidWarden.log" 2>/dev/null || true
  exit 1
}

# begin_case NAME EXTRA SETTINGS AUCTION...: a fresh simulator (account
# sniper, password secret) with the auctions, each "ITEM ENDS_IN", and EXTRA
# (more members of its scenario, or empty); a data folder of the case's own;
# a settings store with rehearsals off and SETTINGS (printf %b) added. Sets
# `case_name`, `scratch` and `file`.
begin_case() {
  stop_all
  case_name=$1
  local extra=$2 settings=$3
  shift 3
  scratch="$root/$case_name"
  mkdir -p "$scratch"
  local auctions="" sep=""
  for a in "$@"; do
    read -r item ends <<<"$a"
    auctions+="$sep{ \"item\": $item, \"title\": \"Lot $item\", \"seller\": \"shop\", \"startPrice\": 10, \"endsIn\": $ends }"
    sep=","
  done
  printf '{ "accounts": [ { "id": "sniper", "password": "secret" } ], "auctions": [ %s ]%s }\n' \
    "$auctions" "$extra" >"$scratch/scenario.json"
  start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1
  use_scratch_profile "$scratch"
  mkdir -p "$XDG_CONFIG_HOME/Quorvin"
  printf '[RehearseSnipes]\nValue=False\n%b' "$settings" >"$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
  file="$scratch/Auctions.dat"
}

simlog() { curl -sf "$address/__sim/log?since=0" >"$scratch/log.json" || fail "request log"; }
status_of() { "$bwinspect" --file "$file" show | awk -v item="$1" -F= '
  $1 == "Number" { n = $2 } $1 == "MyBidStatus" && n == item { print $2 }'; }

# wait_for SECONDS COMMAND...: until COMMAND succeeds.
wait_for() {
  local limit=$1 _
  shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# ended_within SECONDS: the watch ended by itself (or on a signal) in time.
ended_within() {
  wait_for "$1" bash -c "! kill -0 $watch_pid 2>/dev/null" || fail "watch still runs after $1 s"
  wait "$watch_pid" || true
  watch_pid=""
}
