#!/usr/bin/env bash
# scripts/run's reading of the server's log: it waits for this start's
# "listening on" line and takes the fingerprint of that start only, so a
# later start without TLS names none; and it names a fingerprint only when
# the server answering on the port shows that one.
set -euo pipefail
scripts=$1
server=$2
data=$(mktemp -d)
trap 'kill ${pids:-} 2>/dev/null || true; rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data/home
. "$scripts/lobby-paths.sh"
mkdir -p "$lobby_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Starts the server on any free port, its log appended to `$1` as scripts/run
# appends it, and waits until this start says it listens; `port` is its port.
start() {
  local log=$1 lines
  shift
  # There before the server's start opens it, so it can be read at once.
  touch "$log"
  lines=$(wc -l <"$log")
  "$server" --listen 127.0.0.1 --port 0 --test-hash-cost "$@" >>"$log" 2>&1 &
  pid=$!
  pids="${pids:-} $pid"
  for _ in $(seq 300); do
    port=$(tail -n "+$((lines + 1))" "$log" | sed -n 's/.* listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p')
    [ -n "$port" ] && return
    sleep 0.1
  done
  fail "the server never said it listens: $(tail -n 3 "$log")"
}
stop() { kill "$1"; wait "$1" || true; }
expect_report() {
  local said
  said=$(lobby_tls_report 127.0.0.1 "$1")
  [ "$said" = "$2" ] || fail "for port $1 said '$said', not '$2'"
}

start "$lobby_log"
first=$pid first_port=$port
logged=$(sed -n 's/.*TLS certificate SHA-256 fingerprint \([0-9A-F:]*\)$/\1/p' "$lobby_log")
[ ${#logged} -eq 95 ] || fail "no fingerprint in the log: $(cat "$lobby_log")"
[ "$(lobby_fingerprint)" = "$logged" ] || fail "read '$(lobby_fingerprint)', logged '$logged'"
expect_report "$first_port" "Lobby server TLS certificate SHA-256 fingerprint: $logged"

# Another server, with a certificate of its own and a log elsewhere, on
# another port: what the log names is not what it shows.
XDG_DATA_HOME=$data/other start "$data/other.log"
other=$pid
expect_report "$port" "The lobby server on 127.0.0.1:$port is not the one that logs to $lobby_log, so its TLS fingerprint cannot be told here; compare with what that server logged at its start."
stop "$other"
stop "$first"

start "$lobby_log" --no-tls
grep -q ' TLS off (--no-tls given): plain connections only$' "$lobby_log" || fail "no TLS-off line: $(tail -n 3 "$lobby_log")"
[ -z "$(lobby_fingerprint)" ] || fail "a start without TLS still names $(lobby_fingerprint)"
# It says nothing to a TLS hello, so the report can only say so, after its wait.
lobby_tls_wait=2
expect_report "$port" "The lobby server on 127.0.0.1:$port did not answer a secure connection within 2 s, so its TLS fingerprint cannot be told here: it may serve no TLS (its log says at its start)."
stop "$pid"

# Something on the port that answers, but not with TLS, and closes.
python3 -c '
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(1); print(s.getsockname()[1], flush=True)
c, _ = s.accept(); c.recv(4096); c.sendall(b"maxinfo\0Plain\0\xed"); c.close()
' >"$data/plain.port" &
pid=$!
pids="$pids $pid"
for _ in $(seq 100); do [ -s "$data/plain.port" ] && break; sleep 0.1; done
lobby_tls_wait=10
expect_report "$(cat "$data/plain.port")" "The lobby server on 127.0.0.1:$(cat "$data/plain.port") serves no TLS: leave Secure connection (TLS) off in Preferences."
wait "$pid" || true
echo "fingerprint $logged, another server's refused, then none"
