#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests and the load script.
#   pg-test-server.sh start STATE_DIR   new cluster on a free port; STATE_DIR/url then holds
#                                       postgresql://pokotama:<random password>@127.0.0.1:<port>
#   pg-test-server.sh stop STATE_DIR    stops it and deletes its files
# PostgreSQL refuses to run as root, so as root the cluster belongs to the "postgres" user.
set -euo pipefail
command=${1:?usage: pg-test-server.sh start|stop STATE_DIR}
state=${2:?usage: pg-test-server.sh start|stop STATE_DIR}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg-test-server: PostgreSQL server binaries not found under /usr/lib/postgresql (run scripts/setup.sh)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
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
       --auth-host=scram-sha-256 --auth-local=peer -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    exit 1
  fi
  rm -f "$dir/password"
  # A random port, tried again while it turns out to be taken.
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
         -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=400" start >/dev/null 2>&1; then
      (umask 077 && printf 'postgresql://pokotama:%s@127.0.0.1:%s' "$password" "$port" > "$state/url")
      return 0
    fi
  done
  echo "pg-test-server: the cluster did not start; its log:" >&2
  cat "$dir/server.log" >&2 || true
  exit 1
}

case "$command" in
  start) start_cluster ;;
  stop) stop_cluster ;;
  *) echo "usage: pg-test-server.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
