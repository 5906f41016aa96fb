#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programs on their
# embedded defaults. Says plainly what it started; stops everything it
# started when it ends (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

bin=build/default/bin
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# Without a desktop the windows are opened on a virtual screen.
if [[ -z ${DISPLAY:-} ]]; then
  export DISPLAY=:57
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  echo "No display found: started a virtual screen (Xvfb) on $DISPLAY."
fi

started=0

# The sections below are filled in as the programs grow.

# Marketplace simulator: the demo marketplace and update server, so that the
# programs started below talk to this machine instead of the real servers.
marketsim_address=http://127.0.0.1:8080
"$bin/marketsim" --port 8080 --scenario tools/marketsim/scenarios/demo.json &
pids+=($!)
for _ in {1..50}; do
  (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null && break
  sleep 0.1
done
if ! kill -0 "${pids[-1]}" 2>/dev/null; then
  echo "The marketplace simulator did not start (is port 8080 taken?)." >&2
  exit 1
fi
started=$((started + 1))
export BIDWARDEN_MARKETPLACE=$marketsim_address
export BIDWARDEN_UPDATE_SERVER=$marketsim_address
echo "Marketplace simulator (demo scenario) listens on $marketsim_address; demo account demo_bidder / demo."

# BidWarden on a fresh demo data folder that already lists the demo
# auctions, pointed at the simulator: auctions appear, refresh on the
# countdown, change colour and raise alerts as the demo bids arrive. Its
# settings go to a scratch store too, so nothing of a real setup is touched.
demo_home=build/default/run-demo
rm -rf "$demo_home"
mkdir -p "$demo_home/config"
BIDWARDEN_HOME=$demo_home XDG_CONFIG_HOME=$demo_home/config "$bin/bwinspect" --file "$demo_home/Auctions.dat" add 3001 3002 3003 3004 3005 3006 3007 3008 3010 3012 3014 \
  >/dev/null 2>&1 || true
BIDWARDEN_HOME=$demo_home XDG_CONFIG_HOME=$demo_home/config "$bin/BidWarden" &
pids+=($!)
echo "Started BidWarden (pid $!) on the demo marketplace; data folder $demo_home."
started=$((started + 1))

# Reelvise: the engine library lies beside it in the same folder.
"$bin/Reelvise" &
pids+=($!)
echo "Started Reelvise (pid $!) from $bin; its engine library is $bin/libEncodery.so."
started=$((started + 1))

if ((started == 0)); then
  echo "Nothing to start yet: the programs are still being built up."
  exit 0
fi
echo "Press Ctrl+C to stop everything started above."
wait
