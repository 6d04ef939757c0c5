#!/usr/bin/env bash
# Load on pokotama-server over loopback with wrk: leaderboard reads and user-data writes, on a
# SQLite file and on a throwaway PostgreSQL cluster. Prints requests/s and p99 latency.
#   bench/server-load.sh [BUILD_DIR]     (default build-bench; the server is built there if missing)
# Environment: DURATION (10s), THREADS (2), CONNECTIONS (16), PLAYERS (16 writers), SEED (3s of sign-ups).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
duration=${DURATION:-10s}
threads=${THREADS:-2}
connections=${CONNECTIONS:-16}
players=${PLAYERS:-16}
seed=${SEED:-3s}

command -v wrk >/dev/null || { echo "server-load: wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }
server=$build/app/pokotama-server
if [ ! -x "$server" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOKOTAMA_TESTS=OFF >/dev/null
  cmake --build "$build" --target pokotama-server -j "$(nproc)" >/dev/null
fi

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  "$root/scripts/pg-test-server.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Sign-ups: each one logs a new player in and sends a score, so the boards have many rows.
cat > "$work/seed.lua" <<'EOF'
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
EOF
cat > "$work/read.lua" <<'EOF'
local token = os.getenv("TOKENS"):match("[^,]+")
wrk.headers["Authorization"] = "Bearer " .. token
wrk.path = "/v1/leaderboard?statistic=AllUserRanking_Stage1&start=0&max=10"
EOF
# Writes spread over several players, ten keys each, like the game's batches of one screen.
cat > "$work/write.lua" <<'EOF'
local tokens = {}
for t in os.getenv("TOKENS"):gmatch("[^,]+") do tokens[#tokens + 1] = t end
local n = 0
function request()
  n = n + 1
  local token = tokens[n % #tokens + 1]
  local body = string.format('{"data":{"bench_%d":"%d","bench_total":"%d"}}', n % 10, n, n)
  return wrk.format("POST", "/v1/user-data",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json"}, body)
end
EOF

# One request with bash alone; prints the response body.
http_post() {
  local port=$1 path=$2 body=$3
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$path" "${#body}" "$body" >&3
  sed -n 's/.*"sessionToken":"\([0-9a-f]*\)".*/\1/p' <&3
  exec 3>&-
}

start_server() {
  local db=$1
  : > "$work/out"
  "$server" --port 0 --db "$db" --threads 32 --db-connections 8 --login-burst 1000000000 --login-rate 1000000000 \
    >"$work/out" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q listening "$work/out" && break
    sleep 0.1
  done
  port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/out")
  [ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=
}

# "requests/s p99" of one wrk run.
measure() {
  local script=$1
  TOKENS=$tokens wrk -t "$threads" -c "$connections" -d "$duration" --latency -s "$script" "http://127.0.0.1:$port" >"$work/wrk.txt"
  local rps p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.txt")
  p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")
  errors=$(awk '/Non-2xx/ {print $NF}' "$work/wrk.txt")
  printf '%-10s  %-18s  %12s  %10s  %s\n' "$storage" "$2" "$rps" "$p99" "${errors:+($errors non-2xx)}"
}

run() {
  storage=$1
  start_server "$2"
  wrk -t 1 -c 1 -d "$seed" -s "$work/seed.lua" "http://127.0.0.1:$port" >/dev/null
  local seeded
  seeded=$(grep -c 'POST /v1/statistics 200' "$work/server.log" || true)
  tokens=
  for i in $(seq 1 "$players"); do tokens+="${tokens:+,}$(http_post "$port" /v1/login "{\"customId\":\"writer$i\",\"createAccount\":true}")"; done
  measure "$work/read.lua" "leaderboard read"
  measure "$work/write.lua" "user-data write"
  echo "            ($seeded players on the board, $players writers)"
  stop_server
}

echo "wrk: $threads threads, $connections connections, $duration per run; server: 32 threads, 8 database connections; $(nproc) CPUs"
printf '%-10s  %-18s  %12s  %10s\n' storage operation requests/s p99
run SQLite "$work/load.db"
"$root/scripts/pg-test-server.sh" start "$work/pg"
run PostgreSQL "$(cat "$work/pg/url")/postgres"
