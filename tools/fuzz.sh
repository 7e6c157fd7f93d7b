#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one of them for a given time over its corpus.
#
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is scene_reader or geometry_pipeline. The seed corpus fuzz/corpus/TARGET is read only; new
# inputs go to build/fuzz/corpus/TARGET (or $SOLIMBRA_FUZZ_WORK, which is removed afterwards: the
# test command's replay starts from the seeds alone), and inputs that fail an invariant to
# build/fuzz/artifacts/TARGET/ (minimise them and add them to fuzz/corpus/TARGET to keep them as
# regression cases: README, Fuzzing). SECONDS 0 runs every corpus input once and stops: the
# deterministic replay of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh scene_reader|geometry_pipeline SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
case "$target" in
  scene_reader|geometry_pipeline) ;;
  *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${target}_fuzzer"

work=build/fuzz/corpus/$target
if [ -n "${SOLIMBRA_FUZZ_WORK:-}" ]; then
  work=$SOLIMBRA_FUZZ_WORK
  trap 'rm -rf "$work"' EXIT
fi
artifacts=build/fuzz/artifacts/$target
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# A generous bound for one input: a whole chain of computations under the sanitizers on a shared
# machine; an input that takes longer is reported as a hang.
timeout_seconds=60
if [ "$seconds" -eq 0 ]; then
  run=(-runs=0)
else
  run=(-max_total_time="$seconds")
fi
"build/fuzz/fuzz/${target}_fuzzer" "${run[@]}" -timeout="$timeout_seconds" -rss_limit_mb=3072 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$work" "fuzz/corpus/$target"
