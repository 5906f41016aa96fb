# Shared by the scripts that run `bwinspect watch` case by case against the
# simulator. The sourcing script sets `bwinspect`, and per case `scratch`,
# `file` and `case_name`; `start_marketsim` sets `sim_pid` and `address`.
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
