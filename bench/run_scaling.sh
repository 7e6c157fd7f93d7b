#!/usr/bin/env bash
# Times solimbra-cli on the scaling scenes (bench/make_scaling_scenes.py) with the accelerated
# paths and with the straightforward reference paths, side by side in one run, and summarises
# each chain: the median time of a step over the last ten steps, the slowest step, the whole
# chain, and whether both paths gave the same checksums at every step.
#
# Usage: bench/run_scaling.sh [-r REPEATS] [-n "N ..."] [-m "MODES"] [-l REFERENCE_LIMIT]
#                              [-o OUTPUT_DIR]
#   -r  runs of every scene and path; a step's time is the median over the runs (default 3)
#   -n  chain lengths (default "10 50 100 200")
#   -m  modes of the chains: plain and/or optimized (default "plain optimized")
#   -l  longest drill chain the reference paths run (default 50; at 100 a run takes minutes,
#       at 200 far longer). Union chains and the default scene always run both paths.
#   -o  where scenes, raw records and the summary go (default build/scaling)
#
# The tool is build/native's solimbra-cli (the native preset builds it); it runs each scene with
# --paths accelerated and with --paths reference.
set -euo pipefail

repeats=3
counts="10 50 100 200"
modes="plain optimized"
limit=50
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/scaling"
while getopts "r:n:m:l:o:" option; do
    case $option in
        r) repeats=$OPTARG ;;
        n) counts=$OPTARG ;;
        m) modes=$OPTARG ;;
        l) limit=$OPTARG ;;
        o) out=$OPTARG ;;
        *) sed -n '2,18p' "$0" >&2; exit 2 ;;
    esac
done

tool="$root/build/native/src/cli/solimbra-cli"

# 1. The tool, up to date.
cmake --preset native >/dev/null
cmake --build --preset native --target solimbra_cli

# 2. The scenes.
mkdir -p "$out/scenes" "$out/runs"
rm -f "$out/runs/"*.jsonl
# shellcheck disable=SC2086
python3 "$root/bench/make_scaling_scenes.py" "$out/scenes" $counts

# 3. Every scene, path after path, run after run.
scenes=("$out/scenes"/default-*.json)
for n in $counts; do
    for kind in union drill; do
        for tag in $modes; do scenes+=("$out/scenes/$kind-$n-$tag.json"); done
    done
done
for scene in "${scenes[@]}"; do
    name=$(basename "$scene" .json)
    runReference=1
    if [[ $name =~ ^drill-([0-9]+)- ]] && (( BASH_REMATCH[1] > limit )); then runReference=0; fi
    for ((run = 1; run <= repeats; ++run)); do
        echo "$name: run $run of $repeats" >&2
        "$tool" "$scene" --stats --paths accelerated > "$out/runs/$name.fast.$run.jsonl"
        if (( runReference )); then
            "$tool" "$scene" --stats --paths reference > "$out/runs/$name.reference.$run.jsonl"
        fi
    done
done

# 4. The summary.
python3 - "$out" "$repeats" "${scenes[@]}" <<'PYTHON' | tee "$out/summary.md"
import json, math, os, statistics, sys

out, repeats, scenes = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def load(name, path):
    runs = []
    for run in range(1, repeats + 1):
        file = os.path.join(out, "runs", f"{name}.{path}.{run}.jsonl")
        if not os.path.exists(file):
            return None
        with open(file) as f:
            runs.append([json.loads(line) for line in f if line.strip()])
    return runs

def per_step(runs):
    """The median over the runs of each step's time."""
    return [statistics.median(run[i]["timeMs"] for run in runs) for i in range(len(runs[0]))]

def ms(x):
    return "-" if x is None else (f"{x:.3f}" if x < 1 else f"{x:.1f}")

print("| scene | steps | faces at end | last ten steps, median ms | slowest step ms | "
      "whole chain ms | reference: last ten | reference: whole chain | speed-up (whole) | "
      "same checksums |")
print("|---|---|---|---|---|---|---|---|---|---|")
growth = {}
for scene in scenes:
    name = os.path.basename(scene)[:-5]
    fast = load(name, "fast")
    ref = load(name, "reference")
    steps = per_step(fast)
    last = statistics.median(steps[-10:])
    total = sum(steps)
    faces = fast[0][-1]["triangles"]
    ref_last = ref_total = None
    same = "not run"
    if ref:
        ref_steps = per_step(ref)
        ref_last = statistics.median(ref_steps[-10:])
        ref_total = sum(ref_steps)
        same = "yes" if all(a["checksum"] == b["checksum"] for a, b in zip(fast[0], ref[0])) \
            and len(fast[0]) == len(ref[0]) else "NO"
    ratio = "-" if ref_total is None else f"{ref_total / total:.0f}x"
    print(f"| {name} | {len(steps)} | {faces} | {ms(last)} | {ms(max(steps))} | {ms(total)} | "
          f"{ms(ref_last)} | {ms(ref_total)} | {ratio} | {same} |")
    growth.setdefault(name.split("-")[0] + "-" + name.split("-")[-1], []).append((faces, last))

# Growth of a step's time with the faces of object A between successive chain lengths, as the
# exponent k of time ~ faces^k (n log n from 1000 to 20000 faces is about k = 1.1).
print()
print("| chain | faces: last-ten median ms | growth exponents |")
print("|---|---|---|")
for chain, points in sorted(growth.items()):
    if chain.startswith("default") or len(points) < 2:
        continue
    exponents = [math.log(t2 / t1) / math.log(n2 / n1)
                 for (n1, t1), (n2, t2) in zip(points, points[1:]) if n2 > n1 and t1 > 0]
    print(f"| {chain} | " + ", ".join(f"{n}: {ms(t)}" for n, t in points) + " | " +
          ", ".join(f"{k:.2f}" for k in exponents) + " |")
PYTHON
