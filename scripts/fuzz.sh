#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz for long: scripts/fuzz.sh TARGET MINUTES (TARGET is content,
# scenario, recipe or server_request). Builds the clang tree first. What it learns stays in
# build-fuzz/fuzz-corpus/TARGET; inputs that crash or hang land in build-fuzz/fuzz-findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET MINUTES" >&2
  exit 2
fi
target=$1 minutes=$2
seeds=$root/tests/fuzz/seeds/$target
[ -d "$seeds" ] || { echo "$0: no fuzz target \"$target\" (see tests/fuzz/seeds/)" >&2; exit 2; }
make -C "$root" --no-print-directory build-fuzz JOBS="${JOBS:-4}"
build=$root/build-fuzz
mkdir -p "$build/fuzz-corpus/$target" "$build/fuzz-findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/tests/fuzz/fuzz_$target" -max_total_time=$((minutes * 60)) -timeout=25 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz-findings/$target-" "$build/fuzz-corpus/$target" "$seeds"
