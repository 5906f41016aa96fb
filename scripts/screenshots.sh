#!/usr/bin/env bash
# Screenshots of every BidWarden window under a virtual screen (Xvfb):
# the main window with rows in every colour, the alert window, the splash,
# the close warning, the about box, the help window, every Options tab,
# "Add URL", mass add, the seller's question, the sale options and the
# notes, painted with the demo scenario's auctions by bw_window_gallery, plus
# the whole screen with the real program running against the simulator.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
set -euo pipefail
source "$(dirname "$0")/lib/marketsim.sh"
cd "$(dirname "$0")/.."
build="${1:-build/default}"
out="${2:-$build/screenshots}"
bin="$build/bin"
cmake --build "$build" --target bw_window_gallery BidWarden bwinspect marketsim_app >/dev/null
mkdir -p "$out"

pids=()
scratch="$(mktemp -d)"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

display=":${BW_SCREENSHOT_DISPLAY:-93}"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display" XDG_RUNTIME_DIR="$scratch"
chmod 700 "$scratch"

"$bin/bw_window_gallery" tools/marketsim/scenarios/demo.json "$out"

# The real program on the demo marketplace, as a user sees the screen.
start_marketsim "$bin/marketsim" tools/marketsim/scenarios/demo.json "$scratch" || exit 1
pids+=("$sim_pid")
use_scratch_profile "$scratch"
"$bin/bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" add 3001 3002 3003 3004 3005 3006 3007 3008 >/dev/null
"$bin/BidWarden" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "Finished Refreshing Auctions Grid" "$BIDWARDEN_HOME/BidWarden.log" 2>/dev/null && break; sleep 0.1; done
sleep 1
import -window root "$out/screen.png"
echo "$out/screen.png"
