#!/usr/bin/env bash
# Times our chains side by side with the Boolean library manifold-3d (npm, WebAssembly; a
# benchmark-only dependency pinned in bench/side_by_side/package-lock.json) in one run, and prints
# for each chain: the mean time of a step over the chain's last tenth (median of the repeats) for
# both and their ratio, the final triangle counts of both, and the relative volume difference of
# the results (final step and worst step), with a note where it exceeds 1e-6 or the library could
# not take a step. Generated families also get a row for the family as a whole.
#
# Usage: bench/side_by_side.sh [-r REPEATS] [-s SEED] [-o OUTPUT_DIR] [SCENE...]
#   -r  timed runs of every chain, after one warm-up run (default 3)
#   -s  seed of the generated random and model chains (default 1)
#   -o  where scenes, raw records (runs.json) and the summary (summary.md) go
#       (default build/side-by-side)
#   SCENE  a scene file (.json) or a scene name for solimbra-scenegen (drill-N, union-N,
#       pipe-tee, FAMILY-SEED). Default: drill-100, drill-200, union-400, pipe-tee, 20 random
#       chains and 10 models.
#
# Ours: build/native's `solimbra-cli SCENE --stats`, each step's timeMs (import, operation,
# export). The library gets the same float operands, printed by build/native's solimbra-operands
# as import builds them, and each step works on its own previous result; only its Boolean call
# (evaluated) is timed. Installs Debian's nodejs and npm if they are missing (root or sudo).
set -euo pipefail

repeats=3
seed=1
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/side-by-side"
while getopts "r:s:o:" option; do
    case $option in
        r) repeats=$OPTARG ;;
        s) seed=$OPTARG ;;
        o) out=$OPTARG ;;
        *) sed -n '2,16p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

# 1. Node and the library, exactly the locked version, without running any package's scripts.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends nodejs npm
fi
(cd "$root/bench/side_by_side" &&
    npm ci --ignore-scripts --omit=optional --omit=peer --no-audit --no-fund --loglevel=error)

# 2. Our tools, up to date.
cmake --preset native >/dev/null
cmake --build --preset native --target solimbra_cli solimbra_operands solimbra_scenegen_command
native="$root/build/native"

# 3. The scenes.
rm -rf "$out/scenes"
mkdir -p "$out/scenes"
scenegen="$native/tests/scenegen/solimbra-scenegen"
scenes=()
if [ $# -eq 0 ]; then
    "$scenegen" --scene drill-100 --scene drill-200 --scene union-400 --scene pipe-tee \
        --out "$out/scenes"
    "$scenegen" --seed "$seed" --generate 20 --families random --out "$out/scenes"
    "$scenegen" --seed "$seed" --generate 10 --families models --out "$out/scenes"
    scenes=("$out/scenes"/*.json)
else
    for scene in "$@"; do
        if [[ $scene == *.json ]]; then
            scenes+=("$scene")
        else
            "$scenegen" --scene "$scene" --out "$out/scenes"
            scenes+=("$out/scenes/$scene.json")
        fi
    done
fi

# 4. Both, chain by chain, run by run, and the summary.
node "$root/bench/side_by_side/side_by_side.mjs" --cli "$native/src/cli/solimbra-cli" \
    --operands "$native/bench/solimbra-operands" --repeats "$repeats" --out "$out" "${scenes[@]}"
