#!/usr/bin/env bash
# Runs a fuzz target with a temp folder of its own and fails when anything is left in it.
#   leaves-no-files.sh TARGET ARGS...
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$@" >/dev/null 2>&1 || { echo "the target failed" >&2; exit 1; }
left=$(ls -A "$tmp")
if [ -n "$left" ]; then echo "left behind in the temp folder: $left" >&2; exit 1; fi
