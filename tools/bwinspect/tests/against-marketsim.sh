#!/usr/bin/env bash
# bwinspect as a user runs it: the real program with the Linux services, a
# scratch data folder and settings store, against the simulator program.
# Usage: against-marketsim.sh BWINSPECT MARKETSIM SCENARIO
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2" scenario="$3"

scratch="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

start_marketsim "$marketsim" "$scenario" "$scratch" || exit 1
use_scratch_profile "$scratch"
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out"; exit 1; }

# Help and a usage error leave the data folder alone.
"$bwinspect" --help >"$scratch/out" || fail "--help"
grep "^usage: bwinspect" "$scratch/out" >/dev/null || fail "--help printed no usage"
"$bwinspect" nosuchcommand >"$scratch/out" 2>&1 && fail "an unknown command must fail"
[[ ! -e $BIDWARDEN_HOME ]] || fail "help or a usage error created the data folder"

"$bwinspect" read 3001 3099 >"$scratch/out" && fail "an invalid item must fail the run"
grep -q '^Item=3001$' "$scratch/out" || fail "no record of 3001"
grep -q '^Result=True$' "$scratch/out" || fail "3001 not read"
grep -q '^Description=Vintage Brass Ship.s Telescope$' "$scratch/out" || fail "title of 3001"
grep -q '^Seller=brassworks$' "$scratch/out" || fail "seller of 3001"
grep -q '^Description=\*\* ERROR: AUCTION INVALID OR CANCELLED \*\*$' "$scratch/out" || fail "invalid 3099"
grep -q 'Successfully retrieved auction data from '"$address" "$BIDWARDEN_HOME/BidWarden.log" ||
  fail "no log line in the data folder"

LC_ALL=de_DE.UTF-8 "$bwinspect" read 3012 >"$scratch/out" || fail "3012 under de_DE"
grep -q '^AuctionCurrency=GBP$' "$scratch/out" || fail "currency of 3012"
grep -q '^PriceInUSD=[0-9]*,[0-9]*$' "$scratch/out" || fail "German decimal comma in 3012's dollar price"

"$bwinspect" synch >"$scratch/out" || fail "synch"
grep -q '^Result=True$' "$scratch/out" || fail "synch result"
# The demo's marketplace clock runs 7.25 s ahead of this machine.
correction="$(sed -n 's/^CorrectionMs=//p' "$scratch/out")"
((correction >= 6000 && correction <= 8000)) || fail "correction $correction ms"
echo "bwinspect against the simulator: ok"
