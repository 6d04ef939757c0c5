#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests and the load script.
#   pg-test-server.sh start STATE_DIR   new cluster on a free port (from PORTS=LOW-HIGH when
#                                       given, else one the system hands out); STATE_DIR/url holds
#                                       postgresql://pokotama:<random password>@127.0.0.1:<port>,
#                                       STATE_DIR/socket-url the same over the local socket
#   pg-test-server.sh stop STATE_DIR    stops it and deletes its files
# Several runs may share one STATE_DIR at once (two ctest runs in one build tree): the cluster is
# shared, each start records its caller (the ctest process), and the cluster stops when the last
# caller still alive stops. PostgreSQL refuses to run as root, so as root the cluster belongs to
# the "postgres" user.
set -euo pipefail
command=${1:?usage: pg-test-server.sh start|stop STATE_DIR}
state=${2:?usage: pg-test-server.sh start|stop STATE_DIR}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg-test-server: PostgreSQL server binaries not found under /usr/lib/postgresql (run scripts/setup.sh)" >&2
  exit 1
fi

# Runs a PostgreSQL program as the cluster's owner, without the lock's descriptor (the server
# would otherwise hold the lock for as long as it runs).
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@" 9>&-; else "$@" 9>&-; fi
}

# The recorded callers that are still running, one pid a line.
live_users() {
  [ -f "$state/users" ] || return 0
  local pid
  while read -r pid; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then echo "$pid"; fi
  done < "$state/users"
}

cluster_running() {
  [ -f "$state/cluster" ] && [ -f "$state/url" ] && as_owner "$bindir/pg_ctl" -D "$(cat "$state/cluster")/data" status >/dev/null 2>&1
}

stop_cluster() {
  if [ -f "$state/cluster" ]; then
    local dir
    dir=$(cat "$state/cluster")
    if [ -d "$dir/data" ]; then as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
  fi
  rm -rf "$state"
}

system_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_cluster() {
  stop_cluster  # a cluster left behind by an interrupted run
  mkdir -p "$state"
  chmod 700 "$state"
  local dir password port
  dir=$(mktemp -d /tmp/pokotama-pg.XXXXXX)
  echo "$dir" > "$state/cluster"
  password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  (umask 077 && printf '%s\n' "$password" > "$dir/password")
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$dir"; fi
  if ! as_owner "$bindir/initdb" -D "$dir/data" -U pokotama --pwfile="$dir/password" \
       --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    exit 1
  fi
  rm -f "$dir/password"
  # PostgreSQL cannot be told to take port 0: a port from the caller's range (PORTS=LOW-HIGH),
  # otherwise one the system hands out for a moment, tried again while it turns out taken.
  local candidates
  if [ -n "${PORTS:-}" ]; then
    candidates=$(seq "${PORTS%-*}" "${PORTS#*-}")
  else
    candidates=$(for _ in $(seq 1 20); do system_port; done)
  fi
  for port in $candidates; do
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
         -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=400" start >/dev/null 2>&1; then
      (umask 077 && printf 'postgresql://pokotama:%s@127.0.0.1:%s' "$password" "$port" > "$state/url")
      (umask 077 && printf 'postgresql://pokotama:%s@%s:%s' "$password" "${dir//\//%2F}" "$port" > "$state/socket-url")
      return 0
    fi
  done
  echo "pg-test-server: the cluster did not start; its log:" >&2
  cat "$dir/server.log" >&2 || true
  exit 1
}

mkdir -p "$(dirname "$state")"
exec 9>"$state.lock"
flock 9
caller=$PPID
case "$command" in
  start)
    users=$(live_users)
    if [ -n "$users" ] && cluster_running; then
      printf '%s\n' "$users" "$caller" > "$state/users"
    else
      start_cluster
      echo "$caller" > "$state/users"
    fi
    ;;
  stop)
    users=$(live_users | grep -vx -e "$caller" -e "$$" || true)
    if [ -n "$users" ]; then
      printf '%s\n' "$users" > "$state/users"
    else
      stop_cluster
    fi
    ;;
  *) echo "usage: pg-test-server.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
