#!/usr/bin/env bash
# The BidWarden program as a user's desktop starts it, on the offscreen
# platform against the simulator program: it opens a file of several
# auctions, refreshes them, and SIGTERM closes it in order with the list
# saved and the window's size stored.
# Usage: program-signals.sh BIDWARDEN BWINSPECT MARKETSIM SCENARIO
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bidwarden="$1" bwinspect="$2" marketsim="$3" scenario="$4"

scratch="$(mktemp -d)"
sim_pid="" bw_pid="" holder_pid=""
cleanup() {
  for pid in $bw_pid $holder_pid $sim_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

start_marketsim "$marketsim" "$scenario" "$scratch" || exit 1
use_scratch_profile "$scratch"
export QT_QPA_PLATFORM=offscreen
log="$BIDWARDEN_HOME/BidWarden.log"
fail() { echo "FAILED: $*"; echo "--- log"; tail -40 "$log" 2>/dev/null; exit 1; }

"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" add 3001 3002 3003 3005 >/dev/null

"$bidwarden" >"$scratch/bw.out" 2>&1 &
bw_pid=$!
for _ in $(seq 200); do
  grep -q "Finished Refreshing Auctions Grid" "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q "Finished Refreshing Auctions Grid" "$log" || fail "no first refresh"
grep -q "# BID WARDEN STARTING (version" "$log" || fail "no starting banner"
[[ "$(grep -c "Successfully retrieved auction data" "$log")" -ge 4 ]] || fail "not every auction was read"

kill -TERM "$bw_pid"
for _ in $(seq 100); do kill -0 "$bw_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bw_pid" 2>/dev/null && fail "still running 10 s after SIGTERM"
rc=0; wait "$bw_pid" || rc=$?
bw_pid=""
[[ $rc -eq 0 ]] || fail "exit status $rc after SIGTERM"
grep -q "\* BID WARDEN CLOSING \*" "$log" || fail "no closing banner"

"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" show >"$scratch/show"
for item in 3001 3002 3003 3005; do grep -q "^Number=$item\$" "$scratch/show" || fail "$item lost from the file"; done
grep -q "^Description=Vintage Brass Ship.s Telescope" "$scratch/show" || fail "the refreshed data was not saved"
grep -q "^Width=11715" "$XDG_CONFIG_HOME/Quorvin/BidWarden.conf" || fail "window width not stored"
# A window that dies of a signal writes no core dump (its memory holds the
# passwords), even with core dumps allowed.
mkdir "$scratch/cores"
python3 - "$bidwarden" "$log" "$scratch/cores" <<'PY' || fail "core dump of the window"
import os, resource, signal, subprocess, sys, time
bidwarden, log, cores = map(os.path.abspath, sys.argv[1:])
hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
if hard == 0:
    print("core dumps cannot be allowed here; skipped")
    sys.exit(0)
refreshed = open(log, errors="replace").read().count("Finished Refreshing Auctions Grid")
child = subprocess.Popen([bidwarden], cwd=cores, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (hard, hard)))
for _ in range(200):
    if open(log, errors="replace").read().count("Finished Refreshing Auctions Grid") > refreshed:
        break
    time.sleep(0.1)
os.kill(child.pid, signal.SIGQUIT)
_, status = os.waitpid(child.pid, 0)
assert os.WIFSIGNALED(status), status
assert not os.WCOREDUMP(status), "a core dump was written"
assert not os.listdir(cores), os.listdir(cores)
PY

# A window started on a file that another program holds waits in the "in
# use" box; SIGTERM ends it there too.
"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" snipe 3001 20 --delay 60 --user demo_bidder \
  --password-stdin <<<demo >/dev/null 2>&1 || fail "snipe for the holder"
"$bwinspect" --file "$BIDWARDEN_HOME/Auctions.dat" watch >/dev/null 2>&1 &
holder_pid=$!
for _ in $(seq 100); do [[ -s "$BIDWARDEN_HOME/Auctions.dat.lock" ]] && break; sleep 0.1; done
"$bidwarden" >"$scratch/bw.out" 2>&1 &
bw_pid=$!
for _ in $(seq 100); do grep -q "Auctions.dat is open in" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Auctions.dat is open in" "$log" || { kill "$holder_pid"; fail "the window did not find the file in use"; }
sleep 0.5
kill -TERM "$bw_pid"
for _ in $(seq 50); do kill -0 "$bw_pid" 2>/dev/null || break; sleep 0.1; done
still=0; kill -0 "$bw_pid" 2>/dev/null && still=1
kill "$holder_pid" 2>/dev/null || true
wait "$holder_pid" 2>/dev/null || true
holder_pid=""
[[ $still -eq 0 ]] || fail "the window in the \"in use\" box still runs 5 s after SIGTERM"
wait "$bw_pid" || true
bw_pid=""
echo "BidWarden started, refreshed and closed in order on SIGTERM, also from the \"in use\" box; no core dump"
