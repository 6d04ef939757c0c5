#!/usr/bin/env bash
# The soak: the autoplay bot plays stages 1-3 back to back headless in one process, SORTIES times
# (default 100, scene changes, pools and save writes included), and the resident memory at the
# end must stay within 5 % of what it was after the first sortie. Too slow for every CI run.
#   scripts/soak.sh [SORTIES] [BUILD_DIR]   (BUILD_DIR defaults to build, built here if needed)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sorties=${1:-100}
build=${2:-$here/build}
if [ ! -x "$build/tools/autoplay/pokotama-autoplay" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKOTAMA_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-3}" --target pokotama-autoplay >/dev/null
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$build/tools/autoplay/pokotama-autoplay" --content "$here/content" --sorties "$sorties" --stages 3 >"$out" || status=$?
cleared=$(grep -c '"cleared":true' "$out" || true)
memory=$(tail -n 1 "$out")
first=$(sed -E 's/.*"residentKbAfterFirstSortie":([0-9]+).*/\1/' <<<"$memory")
round=$(sed -E 's/.*"residentKbAfterFirstRound":([0-9]+).*/\1/' <<<"$memory")
end=$(sed -E 's/.*"residentKbAtEnd":([0-9]+).*/\1/' <<<"$memory")
echo "soak: $cleared of $sorties sorties cleared; resident memory $first kB after the first sortie," \
  "$round kB after the first round of the three stages, $end kB at the end"
if [ "$status" -ne 0 ] || [ "$cleared" -ne "$sorties" ]; then
  echo "soak: not every sortie was cleared (exit $status)" >&2
  exit 1
fi
if [ $((end * 100)) -gt $((first * 105)) ]; then
  echo "soak: the memory at the end is more than 5 % above that after the first sortie" >&2
  exit 1
fi
