#!/usr/bin/env bash
# Start to first frame of the game in a window: the time from starting the program to its
# "[Stats] first frame shown" line, over several runs, and their median. Needs a display (Xvfb).
# Usage: bench/startup.sh BUILD_DIR [RUNS] [SCENE]
set -euo pipefail
build=${1:?build folder}
runs=${2:-5}
scene=${3:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - "$build/app/pokotama" "$data" "$runs" "$scene" <<'PY'
import statistics, subprocess, sys, time
game, data, runs, scene = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
args = [game, "--data", data, "--stats"] + (["--scene", scene] if scene else [])
times = []
for _ in range(runs):
    start = time.monotonic()
    p = subprocess.Popen(args, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    for line in p.stderr:
        if "first frame shown" in line:
            times.append(time.monotonic() - start)
            break
    p.terminate()
    p.wait()
print("start to first frame (s):", " ".join(f"{t:.3f}" for t in times))
print(f"median of {len(times)}: {statistics.median(times):.3f} s")
PY
