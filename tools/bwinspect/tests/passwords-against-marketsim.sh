#!/usr/bin/env bash
# How bwinspect takes a bid password, as a script runs it: on standard input
# (never on the command line that every user sees), with a warning when it
# does come on the command line, refused when the auctions file could not
# keep it, and never in a core dump.
# Usage: passwords-against-marketsim.sh BWINSPECT MARKETSIM
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2"

scratch="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

cat >"$scratch/scenario.json" <<'JSON'
{ "accounts": [ { "id": "sniper", "password": "secret" } ],
  "auctions": [
    { "item": 7001, "title": "Brass Telescope", "seller": "shop", "startPrice": 10, "endsIn": 3600 },
    { "item": 7002, "title": "Oil Lamp", "seller": "shop", "startPrice": 10, "endsIn": 3600 } ] }
JSON
start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1
use_scratch_profile "$scratch"
file="$scratch/Auctions.dat"
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out" "$scratch/err" 2>/dev/null; exit 1; }
accepts() { curl -sf "$address/__sim/log?since=0" | grep -o '"command": *"AcceptBid"' | wc -l; }

"$bwinspect" --file "$file" add 7001 7002 >"$scratch/out" 2>"$scratch/err" || fail "add"

# On standard input: nothing said, the bid placed.
"$bwinspect" --file "$file" bid 7001 20 --user sniper --password-stdin <<<"secret" \
  >"$scratch/out" 2>"$scratch/err" || fail "bid with --password-stdin"
grep -qx 'Result=1' "$scratch/out" || fail "the bid of 7001 was not placed"
! grep -q warning "$scratch/err" || fail "--password-stdin warns"

# On the command line it still works, with a warning.
"$bwinspect" --file "$file" bid 7002 20 --user sniper --password secret \
  >"$scratch/out" 2>"$scratch/err" || fail "bid with --password"
grep -qx 'Result=1' "$scratch/out" || fail "the bid of 7002 was not placed"
grep -q 'bwinspect: warning: --password shows the password to every user of this computer' \
  "$scratch/err" || fail "no warning for --password"

# A password the auctions file cannot keep whole is refused before any post.
before="$(accepts)"
long="$(printf 'x%.0s' $(seq 51))"
"$bwinspect" --file "$file" bid 7002 30 --user sniper --password-stdin <<<"$long" \
  >"$scratch/out" 2>"$scratch/err" && fail "a password of 51 characters must be refused"
grep -q 'longer than 50 characters' "$scratch/err" || fail "why the long password was refused"
[[ "$(accepts)" == "$before" ]] || fail "the long password was posted"

# Neither option and no remembered password: a usage error that says what to give.
"$bwinspect" --file "$file" bid 7002 30 --user sniper >"$scratch/out" 2>"$scratch/err" </dev/null &&
  fail "a bid without a password must fail"
grep -q -- '--password-stdin' "$scratch/err" || fail "the usage error names --password-stdin"

# While it waits for the password, the process writes no core dump, even
# with core dumps allowed.
mkdir "$scratch/cores"
python3 - "$bwinspect" "$file" "$scratch/cores" <<'PY' || fail "core dump"
import os, resource, signal, subprocess, sys, time
bwinspect, file, cores = map(os.path.abspath, sys.argv[1:])
hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
if hard == 0:
    print("core dumps cannot be allowed here; skipped")
    sys.exit(0)
child = subprocess.Popen(
    [bwinspect, "--file", file, "bid", "7002", "30", "--user", "sniper", "--password-stdin"],
    stdin=subprocess.PIPE, cwd=cores,
    preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (hard, hard)))
time.sleep(1.0)  # waiting for the password on standard input
os.kill(child.pid, signal.SIGQUIT)
_, status = os.waitpid(child.pid, 0)
assert os.WIFSIGNALED(status), status
assert not os.WCOREDUMP(status), "a core dump was written"
assert not os.listdir(cores), os.listdir(cores)
PY
echo "bwinspect passwords: ok"
