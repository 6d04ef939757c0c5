#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need. Silent when all are present.
#   scripts/setup.sh         what building and testing need
#   scripts/setup.sh bench   that, and what bench/server-load.sh compares against (nginx)
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcpp-httplib-dev libpq-dev
  libspdlog-dev libcli11-dev libssl-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  libpng-dev libsndfile1-dev libvorbis-dev
  fonts-vlgothic xvfb xauth xdotool postgresql wrk
  clang libclang-rt-14-dev llvm
)
if [ "${1:-}" = bench ]; then packages+=(nginx-light bc python3); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
