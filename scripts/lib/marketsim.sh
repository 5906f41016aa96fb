# Shared by the scripts that run BidWarden's programs against the simulator.
# Sourced; it only defines functions.

# start_marketsim MARKETSIM SCENARIO FOLDER [OPTION...]: the simulator on a
# free port of 127.0.0.1, its output in FOLDER/sim.out.  Sets sim_pid and
# address (its base address); shows its output and returns 1 when it did
# not start.
start_marketsim() {
  local marketsim=$1 scenario=$2 folder=$3 _
  shift 3
  "$marketsim" --port 0 --scenario "$scenario" "$@" >"$folder/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    grep "listening on" "$folder/sim.out" >/dev/null && break
    sleep 0.1
  done
  address=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$folder/sim.out")
  [[ -n $address ]] && return 0
  echo "the simulator did not start:"
  cat "$folder/sim.out"
  return 1
}

# use_scratch_profile FOLDER: BidWarden's data folder and settings store
# inside FOLDER, on the marketplace that start_marketsim started, which is
# also the update server (the update check at start-up stays local).
use_scratch_profile() {
  export BIDWARDEN_HOME="$1/home" XDG_CONFIG_HOME="$1/config" BIDWARDEN_MARKETPLACE="$address" \
    BIDWARDEN_UPDATE_SERVER="$address"
}
