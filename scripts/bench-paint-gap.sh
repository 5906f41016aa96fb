#!/usr/bin/env bash
# The window during a refresh of 50 auctions on a simulator that answers
# each item page after 200 ms: the longest gap between two paints of the
# grid, and how late a snipe due during that refresh went out.
# Usage: scripts/bench-paint-gap.sh [BUILD_DIR] [AUCTIONS] [PAGE_DELAY_MS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
cmake --build "$build" --target bw_paint_gap_bench >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bin/bw_paint_gap_bench" "${2:-50}" "${3:-200}"
