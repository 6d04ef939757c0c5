#!/usr/bin/env bash
# Load on pokotama-server over loopback with wrk, side by side with nginx serving a static file of
# 200 bytes: leaderboard reads, user-data reads, user-data writes and new-account logins at 16 and
# 256 connections, on a SQLite file and on a throwaway PostgreSQL cluster. New-account logins are
# measured once more with the server pinned to one core.
#   bench/server-load.sh [BUILD_DIR]     (default build-bench; the server is built there if missing)
# Environment: DURATION (5s per run), THREADS (wrk threads, 2), SEED (3s of sign-ups),
# PLAYERS (64 players reading and writing), PORTS (LOW-HIGH: take the ports of nginx and of
# PostgreSQL from this range; otherwise the system hands out free ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
duration=${DURATION:-5s}
threads=${THREADS:-2}
seed=${SEED:-3s}
players=${PLAYERS:-64}

"$root/scripts/setup.sh" bench
server=$build/app/pokotama-server
if [ ! -x "$server" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOKOTAMA_TESTS=OFF >/dev/null
  cmake --build "$build" --target pokotama-server -j 4 >/dev/null
fi

work=$(mktemp -d)
server_pid=
nginx_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  "$root/scripts/pg-test-server.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# A port for nginx, which cannot be told to take port 0: from the caller's range, or one the
# system hands out for a moment.
free_port() {
  if [ -n "${PORTS:-}" ]; then
    local low=${PORTS%-*} high=${PORTS#*-} p
    for p in $(seq "$low" "$high"); do
      if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
    done
    echo "server-load: no free port in $PORTS" >&2; exit 1
  fi
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_nginx() {
  mkdir -p "$work/www"
  head -c 200 /dev/zero | tr '\0' 'x' > "$work/www/static.txt"
  nginx_port=$(free_port)
  local user=""
  [ "$(id -u)" -eq 0 ] && user="user root;"
  cat > "$work/nginx.conf" <<CONF
$user
worker_processes 2;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-body;
  proxy_temp_path $work/nginx-proxy;
  fastcgi_temp_path $work/nginx-fastcgi;
  uwsgi_temp_path $work/nginx-uwsgi;
  scgi_temp_path $work/nginx-scgi;
  keepalive_requests 1000000;
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
CONF
  nginx -c "$work/nginx.conf" -p "$work" &
  nginx_pid=$!
  for _ in $(seq 1 50); do (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && return; sleep 0.1; done
  cat "$work/nginx-error.log" >&2; exit 1
}

cat > "$work/seed.lua" <<'LUA'
local n, token = 0, nil
function request()
  if token == nil then
    n = n + 1
    return wrk.format("POST", "/v1/login", {["Content-Type"] = "application/json"},
      string.format('{"customId":"seed%d","createAccount":true}', n))
  end
  local t = token
  token = nil
  return wrk.format("POST", "/v1/statistics", {["Authorization"] = "Bearer " .. t},
    string.format('{"name":"AllUserRanking_Stage1","value":%d}', math.random(1, 9999999)))
end
function response(status, headers, body)
  token = body:match('"sessionToken":"(%x+)"')
end
LUA
# Each connection's requests go round the players' sessions.
cat > "$work/tokens.lua" <<'LUA'
tokens = {}
for t in os.getenv("TOKENS"):gmatch("[^,]+") do tokens[#tokens + 1] = t end
n = math.random(1, #tokens)
function nextToken()
  n = n + 1
  return tokens[n % #tokens + 1]
end
LUA
cat > "$work/leaderboard.lua" <<'LUA'
dofile(os.getenv("WORK") .. "/tokens.lua")
function request()
  return wrk.format("GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1&start=0&max=10",
    {["Authorization"] = "Bearer " .. nextToken()})
end
LUA
cat > "$work/read.lua" <<'LUA'
dofile(os.getenv("WORK") .. "/tokens.lua")
function request()
  return wrk.format("GET", "/v1/user-data", {["Authorization"] = "Bearer " .. nextToken()})
end
LUA
cat > "$work/write.lua" <<'LUA'
dofile(os.getenv("WORK") .. "/tokens.lua")
function request()
  local body = string.format('{"data":{"bench_%d":"%d","bench_total":"%d"}}', n % 10, n, n)
  return wrk.format("POST", "/v1/user-data",
    {["Authorization"] = "Bearer " .. nextToken(), ["Content-Type"] = "application/json"}, body)
end
LUA
# Every login a new account: ids unique per wrk thread and run.
cat > "$work/signup.lua" <<'LUA'
local counter = 1
function setup(thread)
  thread:set("prefix", string.format("r%s%d", os.getenv("RUN"), counter))
  counter = counter + 1
end
local n = 0
function request()
  n = n + 1
  return wrk.format("POST", "/v1/login", {["Content-Type"] = "application/json"},
    string.format('{"customId":"%sx%d","createAccount":true}', prefix, n))
end
LUA

http_post() {
  local port=$1 path=$2 body=$3
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$path" "${#body}" "$body" >&3
  sed -n 's/.*"sessionToken":"\([0-9a-f]*\)".*/\1/p' <&3
  exec 3>&-
}

start_server() {
  : > "$work/out"
  "$server" --port 0 --db "$1" --secret "$work/secret" --io-threads 2 --db-connections 16 --log-level warn \
    --login-burst 1e9 --login-rate 1e9 --account-login-burst 1e9 --account-login-rate 1e9 \
    --session-burst 1e9 --session-rate 1e9 --max-connections-per-address 100000 \
    >"$work/out" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 100); do grep -q listening "$work/out" && break; sleep 0.1; done
  port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/out")
  [ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=
}

run_id=0
# "requests/s p99" of one wrk run against a URL.
measure() {
  local connections=$1 url=$2 script=${3:-}
  run_id=$((run_id + 1))
  WORK=$work RUN=$run_id TOKENS=${tokens:-} ${wrk_cpus:+taskset -c "$wrk_cpus"} wrk -t "$threads" -c "$connections" -d "$duration" --latency \
    ${script:+-s "$script"} "$url" >"$work/wrk.txt"
  local rps p99 errors
  rps=$(awk '/^Requests\/sec:/ {printf "%.0f", $2}' "$work/wrk.txt")
  p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")
  errors=$(awk '/Non-2xx/ {print $NF}' "$work/wrk.txt")
  [ -n "$errors" ] && p99="$p99 ($errors bad)"
  echo "$rps $p99"
}

row() {
  local storage=$1 operation=$2 url=$3 script=${4:-}
  local low high
  low=$(measure 16 "$url" "$script")
  high=$(measure 256 "$url" "$script")
  printf '%-10s  %-24s  %10s  %-16s  %10s  %-16s' "$storage" "$operation" ${low% *} "${low#* }" ${high% *} "${high#* }"
  if [ -n "${nginx16:-}" ] && [ "$operation" != "static file (nginx)" ] && [[ $operation == *read* ]]; then
    printf '  %5.2f  %5.2f' "$(echo "${low% *} / $nginx16" | bc -l)" "$(echo "${high% *} / $nginx256" | bc -l)"
  fi
  echo
  last16=${low% *}
  last256=${high% *}
}

run_server() {
  local storage=$1 db=$2
  start_server "$db"
  wrk -t 1 -c 1 -d "$seed" -s "$work/seed.lua" "http://127.0.0.1:$port" >/dev/null
  tokens=
  for i in $(seq 1 "$players"); do tokens+="${tokens:+,}$(http_post "$port" /v1/login "{\"customId\":\"player$i\",\"createAccount\":true}")"; done
  local url="http://127.0.0.1:$port"
  row "$storage" "leaderboard read" "$url" "$work/leaderboard.lua"
  row "$storage" "user-data read" "$url" "$work/read.lua"
  row "$storage" "user-data write" "$url" "$work/write.lua"
  row "$storage" "new-account login" "$url" "$work/signup.lua"
  # Every thread of the server on one core, and wrk (and PostgreSQL) kept off it.
  taskset -a -cp 0 "$server_pid" >/dev/null
  [ "$(nproc)" -gt 1 ] && wrk_cpus=1-$(($(nproc) - 1))
  row "$storage" "new-account login, 1 core" "$url" "$work/signup.lua"
  wrk_cpus=
  stop_server
}

command -v bc >/dev/null || { echo "server-load: bc is missing" >&2; exit 1; }
echo "wrk: $threads threads, $duration per run; server: 2 event threads, 16 database connections for reads (on PostgreSQL 4 more per event thread streaming session reads, 8 committing its logins and 4 its players' writes, 4 more pipelining those read elsewhere, 16 write lanes);"
# The machine may be shared: the load says how far the numbers can be trusted.
echo "$(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg); nginx: 2 workers; PostgreSQL over its local socket. p99 in wrk's units; the last columns: requests/s as a share of nginx's."
printf '%-10s  %-24s  %10s  %-16s  %10s  %-16s  %s\n' storage operation "c16 req/s" "c16 p99" "c256 req/s" "c256 p99" "of nginx 16 / 256"
start_nginx
row nginx "static file (nginx)" "http://127.0.0.1:$nginx_port/static.txt"
nginx16=$last16
nginx256=$last256
kill "$nginx_pid"; wait "$nginx_pid" 2>/dev/null || true; nginx_pid=
run_server SQLite "$work/load.db"
# The database's processes kept off the core the server is pinned to for its one-core row.
[ "$(nproc)" -gt 1 ] && db_cpus=1-$(($(nproc) - 1))
${db_cpus:+taskset -c "$db_cpus"} "$root/scripts/pg-test-server.sh" start "$work/pg"
# On the server's machine, as here, the database is reached over its local socket.
run_server PostgreSQL "$(cat "$work/pg/socket-url")/postgres"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
