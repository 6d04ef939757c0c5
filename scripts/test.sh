#!/usr/bin/env bash
# Runs the tests of a built tree: unit tests, scenario dumps, window smoke tests, server tests,
# fuzz targets; further arguments go to ctest (e.g. -L fuzz).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-test}
shift || true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan.supp}
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
