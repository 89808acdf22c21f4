# Shared by scripts/run and scripts/stop-lobby (sourced, not run).
# The server's default database lies in its data folder, which Qt names
# <data home>/Vintrel/lobbyd; its log and pid file go there too.
lobby_host=localhost
lobby_port=16246
vintrel_data=${XDG_DATA_HOME:-$HOME/.local/share}/Vintrel
lobby_dir=$vintrel_data/lobbyd
lobby_log=$lobby_dir/lobbyd.log
lobby_pid_file=$lobby_dir/lobbyd.pid
clients_dir=$vintrel_data/clients

lobby_answers() { (exec 3<>"/dev/tcp/$lobby_host/$lobby_port") 2>/dev/null; }

# The pid of the server scripts/run started, when it is still that server.
lobby_pid() {
  local pid
  pid=$(cat "$lobby_pid_file" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = vintrel-lobbyd ] && echo "$pid"
}

# What a further client (scripts/run NAME) runs with, as env(1) assignments,
# in the array client_env: its per-user settings (preferences, the lobby's
# size and place, the remembered-password key) in its own folder, so two
# clients of one user never share them. The main client keeps the user's own.
client_environment() {
  client_env=("XDG_CONFIG_HOME=$clients_dir/$1/config")
}

# The certificate fingerprint that the server's latest start wrote to its
# log, just before it said it listens; none when it started without TLS.
lobby_fingerprint() {
  [ -f "$lobby_log" ] || return 0
  awk '/ TLS certificate SHA-256 fingerprint / { next_fp = $NF }
       / listening on / { fp = next_fp; next_fp = "" }
       END { print fp }' "$lobby_log"
}

# How many lines the server's log holds now.
lobby_log_lines() { if [ -f "$lobby_log" ]; then wc -l <"$lobby_log"; else echo 0; fi; }

# True once the log has a "listening on" line past its first `$1` lines.
lobby_listening_since() { tail -n "+$(($1 + 1))" "$lobby_log" 2>/dev/null | grep -q ' listening on '; }

# The fingerprint of the certificate that whatever answers on $1:$2 shows to
# a TLS client. Status 1 when it answered no TLS, 3 when it did not answer
# within lobby_tls_wait seconds (a server without TLS may say nothing to a
# TLS hello), 2 without openssl.
lobby_tls_wait=10
lobby_served_fingerprint() {
  command -v openssl >/dev/null || return 2
  local shown status=0
  shown=$(timeout "$lobby_tls_wait" openssl s_client -connect "$1:$2" -servername "$1" </dev/null 2>/dev/null) || status=$?
  [ "$status" -eq 124 ] && return 3
  shown=$(openssl x509 -noout -fingerprint -sha256 <<<"$shown" 2>/dev/null | sed 's/^.*=//')
  [ -n "$shown" ] || return 1
  echo "$shown"
}

# One line for the user on what the server answering on $1:$2 serves: the
# fingerprint to compare with the client's box only when that server shows
# the one its log names, since another server may hold the port.
lobby_tls_report() {
  local where="$1:$2" logged served status=0
  logged=$(lobby_fingerprint)
  served=$(lobby_served_fingerprint "$1" "$2") || status=$?
  case $status in
    2) echo "The lobby server's TLS fingerprint cannot be told here: openssl is not installed." ;;
    1) echo "The lobby server on $where serves no TLS: leave Secure connection (TLS) off in Preferences." ;;
    3) echo "The lobby server on $where did not answer a secure connection within $lobby_tls_wait s, so its TLS fingerprint cannot be told here: it may serve no TLS (its log says at its start)." ;;
    *)
      if [ "$served" = "$logged" ]; then
        echo "Lobby server TLS certificate SHA-256 fingerprint: $served"
      else
        echo "The lobby server on $where is not the one that logs to $lobby_log, so its TLS fingerprint cannot be told here; compare with what that server logged at its start."
      fi
      ;;
  esac
}
