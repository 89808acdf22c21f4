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
# log, just before it said it listens.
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
