#!/usr/bin/env bash
# One writer per auctions file, across real processes: the window and
# bwinspect on a symbolic link and on the file it points to, a writer killed
# with SIGKILL, and the empty lock file a writer killed at the wrong moment
# leaves behind.
# Usage: file-lock.sh BIDWARDEN BWINSPECT MARKETSIM
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bidwarden="$1" bwinspect="$2" marketsim="$3"

scratch="$(mktemp -d)"
sim_pid="" holder_pid=""
cleanup() {
  for pid in $holder_pid $sim_pid; do kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

cat >"$scratch/scenario.json" <<'JSON'
{ "accounts": [ { "id": "sniper", "password": "secret" } ],
  "auctions": [
    { "item": 7001, "title": "Brass Telescope", "seller": "shop", "startPrice": 10, "endsIn": 7200 },
    { "item": 7002, "title": "Oil Lamp", "seller": "shop", "startPrice": 10, "endsIn": 7200 },
    { "item": 7003, "title": "Pocket Watch", "seller": "shop", "startPrice": 10, "endsIn": 7200 } ] }
JSON
start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1
use_scratch_profile "$scratch"
mkdir -p "$BIDWARDEN_HOME" "$scratch/sync" "$XDG_CONFIG_HOME/Quorvin"
printf '[RehearseSnipes]\nValue=False\n' >"$XDG_CONFIG_HOME/Quorvin/BidWarden.conf"
export QT_QPA_PLATFORM=offscreen
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out" "$scratch/err" 2>/dev/null; exit 1; }

# The data folder's auctions file is a link into a synchronised folder.
real="$scratch/sync/Real.dat"
link="$BIDWARDEN_HOME/Auctions.dat"
ln -s ../sync/Real.dat "$link"
"$bwinspect" --file "$real" add 7001 >"$scratch/out" 2>"$scratch/err" || fail "add 7001"
"$bwinspect" --file "$link" snipe 7001 20 --delay 3000 --user sniper --password-stdin \
  <<<"secret" >"$scratch/out" 2>"$scratch/err" || fail "snipe 7001 through the link"

# wait_for_holder PID: until the process holds the file, which the lock file
# beside the file behind the link then names; a writer on that file is
# refused from then on.
wait_for_holder() {
  for _ in $(seq 200); do
    [[ "$(head -n1 "$real.lock" 2>/dev/null)" == "$1" ]] && break
    kill -0 "$1" 2>/dev/null || fail "process $1 ended"
    sleep 0.05
  done
  "$bwinspect" --file "$real" sort Bids ASC >"$scratch/out" 2>"$scratch/err" &&
    fail "a writer on the file while process $1 holds it"
  return 0
}

# kill_holder: SIGKILL, without the shell's note that it killed a job.
kill_holder() {
  exec 3>&2 2>/dev/null
  kill -9 "$holder_pid"
  wait "$holder_pid" || true
  exec 2>&3 3>&-
  holder_pid=""
}

# A watch on the link holds the file behind it: every writer on the file
# itself is refused and told who holds it.
"$bwinspect" --file "$link" watch >"$scratch/watch.out" 2>&1 &
holder_pid=$!
wait_for_holder "$holder_pid"
grep -q "is being changed by process $holder_pid (bwinspect) on " "$scratch/err" || fail "the holder is named"
"$bwinspect" --file "$real" watch >"$scratch/out" 2>"$scratch/err" && fail "a second watch on the file"
grep -q "process $holder_pid (bwinspect)" "$scratch/err" || fail "the second watch names the first"

# A writer killed outright leaves no lock that holds anyone up.
kill_holder
"$bwinspect" --file "$real" add 7002 >"$scratch/out" 2>"$scratch/err" || fail "add after SIGKILL of the holder"

# Nor does an empty lock file, as a writer killed between creating it and
# writing its name leaves.
for lock in "$real.lock" "$link.lock"; do : >"$lock"; done
"$bwinspect" --file "$real" add 7003 >"$scratch/out" 2>"$scratch/err" || fail "add with an empty lock file"

# The window on the link (the data folder's default file) against bwinspect
# on the file behind it.
"$bidwarden" >"$scratch/bw.out" 2>&1 &
holder_pid=$!
wait_for_holder "$holder_pid"
grep -q "is being changed by process $holder_pid (BidWarden) on " "$scratch/err" || fail "the window is named"
kill_holder
"$bwinspect" --file "$real" sort Bids ASC >"$scratch/out" 2>"$scratch/err" || fail "sort after the window was killed"
echo "one writer per auctions file, links, killed writers and empty lock files included"
