#!/usr/bin/env bash
# bwinspect on the published APIs: the real program against the simulator
# program, keys from the environment, sign-in through the consent page, the
# same list on both connections, and no secret left outside the secret store.
# Usage: api-against-marketsim.sh BWINSPECT MARKETSIM SCENARIO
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
# No keyring in a test: the tokens go to the 0600 file beside the settings.
unset DBUS_SESSION_BUS_ADDRESS
export BIDWARDEN_MARKETPLACE_API="$address" BIDWARDEN_API_CLIENT_ID=sim-client-id \
  BIDWARDEN_API_CLIENT_SECRET=sim-client-secret BIDWARDEN_API_RUNAME=sim-RuName
fail() { echo "FAILED: $*"; echo "--- output"; cat "$scratch/out" "$scratch/err" 2>/dev/null; exit 1; }

"$bwinspect" --connection carrier-pigeon read 3001 >"$scratch/out" 2>&1 && fail "a bad --connection must fail"
grep -q "takes api or pages" "$scratch/out" || fail "the bad --connection is not named"

# Sign-in: the consent address on a line of its own, the landed address read
# from standard input. The browser's part is done here with curl.
mkfifo "$scratch/paste"
"$bwinspect" --connection api signin <"$scratch/paste" >"$scratch/out" 2>"$scratch/err" &
signin_pid=$!
exec 3>"$scratch/paste"
for _ in $(seq 50); do grep -q '/oauth2/authorize?' "$scratch/out" && break; sleep 0.1; done
consent="$(grep '/oauth2/authorize?' "$scratch/out")" || fail "no consent address"
[[ "$consent" == "$address"/oauth2/authorize\?* ]] || fail "the consent address is not on a line of its own"
landed="$(curl -s -o /dev/null -w '%{redirect_url}' \
  --data-urlencode userid=demo_bidder --data-urlencode pass=demo --data-urlencode consent=agree \
  --data "$(printf '%s' "${consent#*\?}")" "$address/oauth2/authorize")"
[[ "$landed" == https://localhost/accepted* ]] || fail "the consent page did not send the browser on: $landed"
echo "$landed" >&3
exec 3>&-
wait "$signin_pid" || fail "signin"
grep -q '^Signed in.$' "$scratch/out" || fail "no sign-in"
secrets="$XDG_CONFIG_HOME/Quorvin/BidWarden-secrets.json"
grep -qF "$secrets" "$scratch/out" || fail "signin does not say where the tokens are"
[[ "$(stat -c %a "$secrets")" == 600 ]] || fail "the secrets file is not 0600"

# The same list on both connections: the same records, but the high bidder.
for connection in pages api; do
  "$bwinspect" --connection "$connection" --file "$scratch/$connection.dat" add 3001 3002 3099 \
    >"$scratch/out" 2>&1 && fail "an invalid item must fail add ($connection)"
  "$bwinspect" --connection "$connection" --file "$scratch/$connection.dat" refresh >"$scratch/out" 2>&1 ||
    fail "refresh ($connection)"
  "$bwinspect" --file "$scratch/$connection.dat" show >"$scratch/$connection.show" || fail "show ($connection)"
done
grep -q '^Seller=brassworks$' "$scratch/api.show" || fail "the API read no seller"
grep -q '^TimeRemaining=[0-9]* mins [0-9]* secs$' "$scratch/api.show" || fail "the API's time left"
# The time left counts from each run's own clock (the marketplace's runs ahead).
same() { grep -v '^HighBidder=\|^TimeRemaining=' "$1"; }
diff <(same "$scratch/pages.show") <(same "$scratch/api.show") ||
  fail "the connections read the list differently"
grep -q 'get_item_by_legacy_id?legacy_item_id=3001' "$BIDWARDEN_HOME/BidWarden.log" ||
  fail "the API read is not in the log"

# An unknown item is told in plain words.
"$bwinspect" --connection api read 3099 >"$scratch/out" 2>&1 && fail "read of an unknown item"
grep -q 'The marketplace knows no listing 3099' "$BIDWARDEN_HOME/BidWarden.log" || fail "unknown item's message"

# No secret anywhere in the data or settings folders, but in the secrets file.
values="$(grep -o '": *"[^"]*"' "$secrets" | sed 's/^": *"//; s/"$//')"
[[ $(wc -l <<<"$values") -ge 2 ]] || fail "the secrets file holds no tokens"
while IFS= read -r secret; do
  [[ ${#secret} -ge 8 ]] || continue
  if grep -rlF -- "$secret" "$BIDWARDEN_HOME" "$XDG_CONFIG_HOME" | grep -vxF "$secrets"; then
    fail "a secret was written outside the secret store"
  fi
done <<<"$values"$'\n'sim-client-secret
echo "bwinspect on the APIs: ok"
