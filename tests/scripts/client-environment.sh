#!/usr/bin/env bash
# Two scripts/run NAME clients keep their per-user settings apart, each in its
# own folder, and the main client's stay the user's own.
set -euo pipefail
scripts=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data
unset XDG_CONFIG_HOME
. "$scripts/lobby-paths.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
config_home_of() {
  client_environment "$1"
  local assignment
  for assignment in "${client_env[@]}"; do
    [[ $assignment == XDG_CONFIG_HOME=* ]] && { echo "${assignment#XDG_CONFIG_HOME=}"; return; }
  done
  fail "client $1 runs without a settings folder of its own"
}
alice=$(config_home_of alice)
bob=$(config_home_of bob)
[ "$alice" != "$bob" ] || fail "alice and bob share $alice"
[[ $alice == "$data/Vintrel/clients/alice/"* ]] || fail "alice's settings are outside her folder: $alice"
[[ $bob == "$data/Vintrel/clients/bob/"* ]] || fail "bob's settings are outside his folder: $bob"
grep -q 'exec env "${client_env\[@\]}" ./vintrel' "$scripts/run" || fail "scripts/run starts a named client without its environment"
[ -z "${XDG_CONFIG_HOME:-}" ] || fail "the main client's settings folder changed"
echo "alice: $alice; bob: $bob"
