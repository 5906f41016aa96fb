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
