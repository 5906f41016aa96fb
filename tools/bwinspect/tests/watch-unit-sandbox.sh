#!/usr/bin/env bash
# bwinspect watch confined as the user unit bidwarden-watch.service confines
# it: every file system read-only but the unit's ReadWritePaths= (%h and %E
# as a user manager expands them), and a /tmp of its own. It must still
# synchronise, place the due snipe over the network, save the auctions file
# and write its log. Needs root for the mount namespace: exit 77 (skipped)
# without it.
# Usage: watch-unit-sandbox.sh BWINSPECT MARKETSIM UNIT
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/marketsim.sh"
bwinspect="$1" marketsim="$2" unit="$3"
if [[ $(id -u) -ne 0 ]] || ! unshare -m true 2>/dev/null; then
  echo "skipped: needs root and mount namespaces"
  exit 77
fi

# Not under /tmp: the confined run gets an empty /tmp of its own.
scratch="$(mktemp -d "$PWD/watch-unit.XXXXXX")"
sim_pid=""
cleanup() {
  if [[ -n "$sim_pid" ]]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out" "$scratch/err" 2>/dev/null; exit 1; }

cat >"$scratch/scenario.json" <<'JSON'
{ "clockOffset": 3.5,
  "accounts": [ { "id": "sniper", "password": "secret" } ],
  "auctions": [ { "item": 7001, "title": "Brass Telescope", "seller": "shop", "startPrice": 10,
                  "endsIn": 14 } ] }
JSON
start_marketsim "$marketsim" "$scratch/scenario.json" "$scratch" || exit 1

# The unit's environment: the default data folder and settings store.
export HOME="$scratch/home" BIDWARDEN_MARKETPLACE="$address" BIDWARDEN_UPDATE_SERVER="$address"
unset BIDWARDEN_HOME XDG_DATA_HOME XDG_CONFIG_HOME
data="$HOME/.local/share/BidWarden"
mkdir -p "$data" "$HOME/.config/Quorvin"
printf '[SynchTimeAtIntervals]\nValue=True\n' >"$HOME/.config/Quorvin/BidWarden.conf"
"$bwinspect" add 7001 >"$scratch/out" 2>"$scratch/err" || fail "add"
"$bwinspect" snipe 7001 25 --delay 5 --user sniper --password secret >"$scratch/out" 2>"$scratch/err" ||
  fail "snipe"

writable=()
for path in $(sed -n 's/^ReadWritePaths=//p' "$unit"); do
  path=${path#-}
  path=${path//%h/$HOME}
  path=${path//%E/$HOME/.config}
  writable+=("$path")
done
((${#writable[@]})) || fail "the unit names no ReadWritePaths="

# shellcheck disable=SC2016
unshare -m --propagation private bash -c '
  set -e
  mapfile -t mounts < <(awk "{ print \$5 }" /proc/self/mountinfo | grep -v -E "^/(proc|sys|dev)(/|$)")
  for path in "$@"; do [[ -d $path ]] && mount --bind "$path" "$path"; done
  for mount in "${mounts[@]}"; do mount -o remount,bind,ro "$mount" 2>/dev/null || true; done
  mount -t tmpfs tmpfs /tmp
  touch /usr/.writable 2>/dev/null && { echo "the root file system is still writable" >&2; exit 1; }
  exec "$0" watch
' "$bwinspect" "${writable[@]}" >"$scratch/out" 2>"$scratch/err" || fail "watch confined"

grep -qx 'Item=7001 Result=1 MyBidStatus=PLACED' "$scratch/out" || fail "watch placed 7001"
grep -q 'Synchronizing PC clock to eBay' "$data/BidWarden.log" || fail "the log was not written"
grep -q 'PLACED' "$data/Auctions.dat" || fail "the auctions file was not saved"
! grep -qi 'read-only' "$scratch/err" "$data/BidWarden.log" || fail "watch met a read-only file system"
echo "watch confined as the unit places its snipe and saves its files"
