#!/usr/bin/env bash
# Memory of the game in a window after it has played a scene for a while: resident (VmRSS), its
# private part (RssAnon), mapped files (RssFile) and the heap's share of the private part, over
# several runs. Needs a display (Xvfb). Extra arguments go to the game (e.g. --renderer accelerated).
# Usage: bench/footprint.sh BUILD_DIR [RUNS] [SCENE] [SECONDS] [GAME ARGS...]
set -euo pipefail
build=${1:?build folder}
runs=${2:-3}
scene=${3:-InGameScene}
seconds=${4:-15}
shift $(($# < 4 ? $# : 4))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - "$build/app/pokotama" "$data" "$runs" "$scene" "$seconds" "$@" <<'PY'
import statistics, subprocess, sys, time
game, data, runs, scene, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], float(sys.argv[5])
args = [game, "--data", data, "--scene", scene] + sys.argv[6:]

def status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                fields[key] = int(value.split()[0]) / 1024
    with open(f"/proc/{pid}/smaps") as f:
        heap, name = 0, ""
        for line in f:
            head = line.split()
            if "-" in head[0] and len(head) >= 5:
                name = head[5] if len(head) > 5 else ""
            elif head[0] == "Rss:" and name == "[heap]":
                heap += int(head[1])
    fields["heap"] = heap / 1024
    return fields

rows = []
for _ in range(runs):
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    if p.poll() is not None:
        sys.exit(f"the game ended early with {p.returncode}")
    rows.append(status(p.pid))
    p.terminate()
    p.wait()
for key in ("VmRSS", "RssAnon", "RssFile", "RssShmem", "heap"):
    values = [r[key] for r in rows]
    print(f"{key:8} MB: " + " ".join(f"{v:6.1f}" for v in values) + f"   median {statistics.median(values):6.1f}")
PY
