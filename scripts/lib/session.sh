# Shared by the scripts that run programs on a virtual screen.  Sourced; it
# only defines functions.  The caller keeps the processes to stop in the
# array pids.

# scratch_session: a folder whose processes are stopped and which is
# removed when the script ends; sets scratch.
scratch_session() {
  scratch=$(mktemp -d)
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done; rm -rf "$scratch"' EXIT
}

# start_xvfb: a virtual screen on a display number of its own, whatever else
# runs on this machine; exports DISPLAY and an XDG_RUNTIME_DIR in $scratch.
start_xvfb() {
  local _
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$scratch/display")" XDG_RUNTIME_DIR="$scratch/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# start_window_on_simulator: the simulator ($marketsim, $scenario) and
# BidWarden ($bidwarden) on a scratch profile whose list holds 3001-3003
# (added with $bwinspect), on the virtual screen; sets log, bw_pid, wid and
# fail (which shows the log's end).
start_window_on_simulator() {
  start_marketsim "$marketsim" "$scenario" "$scratch" || exit 1
  pids+=("$sim_pid")
  use_scratch_profile "$scratch"
  log="$BIDWARDEN_HOME/BidWarden.log"
  fail() { echo "FAILED: $*"; echo "--- log"; tail -30 "$log" 2>/dev/null; exit 1; }
  "$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" add 3001 3002 3003 >/dev/null
  "$bidwarden" >"$scratch/bw.out" 2>&1 &
  bw_pid=$!
  pids+=($bw_pid)
  wid="$(xdotool search --sync --onlyvisible --name "^Bid Warden" | head -1)"
  [[ -n "$wid" ]] || fail "no window"
}
