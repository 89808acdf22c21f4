#!/usr/bin/env bash
# scripts/run's reading of the server's log: it waits for this start's
# "listening on" line and takes the fingerprint of that start only, so a
# later start without TLS names none.
set -euo pipefail
scripts=$1
server=$2
data=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data
. "$scripts/lobby-paths.sh"
mkdir -p "$lobby_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Starts the server on any free port, its log appended as scripts/run
# appends it, and waits until this start says it listens.
start() {
  local lines
  lines=$(lobby_log_lines)
  "$server" --listen 127.0.0.1 --port 0 --test-hash-cost "$@" >>"$lobby_log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    lobby_listening_since "$lines" && return
    sleep 0.1
  done
  fail "the server never said it listens: $(tail -n 3 "$lobby_log")"
}
stop() { kill "$pid"; wait "$pid" || true; }

start
logged=$(sed -n 's/.*TLS certificate SHA-256 fingerprint \([0-9A-F:]*\)$/\1/p' "$lobby_log")
[ ${#logged} -eq 95 ] || fail "no fingerprint in the log: $(cat "$lobby_log")"
[ "$(lobby_fingerprint)" = "$logged" ] || fail "read '$(lobby_fingerprint)', logged '$logged'"
stop

start --no-tls
[ -z "$(lobby_fingerprint)" ] || fail "a start without TLS still names $(lobby_fingerprint)"
stop
echo "fingerprint $logged, then none"
