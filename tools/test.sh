#!/usr/bin/env bash
# The test command: installs what is missing, then builds and tests in stages: the native build
# and its tests (unit tests, the command-line tool and its regression corpus), the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets replaying their stored corpora
# (deterministic: fresh exploration is tools/fuzz.sh), the Windows build and its unit tests and
# corpus under Wine, and the end-to-end tests of solimbra.exe under Wine.
#
#   tools/test.sh            every stage
#   tools/test.sh STAGE...   only these stages (names as in the summary), on the builds as they are
#
# Every stage runs and reports even when an earlier one failed; a stage whose build failed is not
# run and is reported so. The summary at the end gives each stage's result and duration, and the
# command exits non-zero naming the stages that failed.
set -uo pipefail
cd "$(dirname "$0")/.."

# --- The stages, in order; each runs in a subshell with errexit ---------------------------------
stages=(native-build native-tests sanitize-build sanitize-tests fuzz-build fuzz-replay
        windows-build windows-tests e2e)

# The stage whose success a stage needs, if any.
declare -A needs=(
  [native-tests]=native-build [sanitize-tests]=sanitize-build [fuzz-replay]=fuzz-build
  [windows-tests]=windows-build [e2e]=windows-build
)

native-build() { cmake --preset native && cmake --build --preset native; }
native-tests() { ctest --preset native; }

sanitize-build() { cmake --preset native-sanitize && cmake --build --preset native-sanitize; }
sanitize-tests() {
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  ctest --preset native-sanitize
}

fuzz-build() { cmake --preset fuzz && cmake --build --preset fuzz; }
# Each target runs every input of its stored corpus once (tools/fuzz.sh with 0 seconds), starting
# from an empty work folder. Known slow inputs wait apart (fuzz/known_slow/README.md).
fuzz-replay() {
  local failed=0
  for target in scene_reader geometry_pipeline; do
    SOLIMBRA_FUZZ_WORK=$(mktemp -d) tools/fuzz.sh "$target" 0 || failed=1
  done
  for slow in fuzz/known_slow/*/*; do
    [ "$(basename "$slow")" = README.md ] || [ ! -f "$slow" ] || echo "known slow, not replayed: $slow"
  done
  return "$failed"
}

windows-build() { cmake --preset windows && cmake --build --preset windows; }
windows-tests() { ctest --preset windows; }

e2e() { python3 tests/e2e/run_e2e.py --build-dir build/windows --artifacts build/e2e-artifacts; }

# --- Arguments ----------------------------------------------------------------------------------
selected=("${stages[@]}")
if [ $# -gt 0 ]; then
  for name in "$@"; do
    if [[ ! " ${stages[*]} " == *" $name "* ]]; then
      echo "test.sh: unknown stage '$name'; the stages are: ${stages[*]}" >&2
      exit 2
    fi
  done
  selected=("$@")
fi

# --- Set-up -------------------------------------------------------------------------------------
if ! tools/install-deps.sh; then
  echo "test.sh: installing the dependencies failed; no stage can run" >&2
  exit 1
fi

# Wine runs in a fresh prefix of its own unless one is given.
if [ -z "${SOLIMBRA_WINEPREFIX:-}" ]; then
  SOLIMBRA_WINEPREFIX=$(mktemp -d /tmp/solimbra-wine.XXXXXX)
  trap 'WINEPREFIX="$SOLIMBRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true; rm -rf "$SOLIMBRA_WINEPREFIX"' EXIT
fi
export SOLIMBRA_WINEPREFIX

# --- Run ----------------------------------------------------------------------------------------
declare -A result seconds
started=$SECONDS
for stage in "${selected[@]}"; do
  prerequisite=${needs[$stage]:-}
  if [ -n "$prerequisite" ] && [ -n "${result[$prerequisite]:-}" ] && [ "${result[$prerequisite]}" != ok ]; then
    echo "== $stage: not run, $prerequisite did not succeed"
    result[$stage]="not run"
    seconds[$stage]=0
    continue
  fi
  echo "== $stage"
  begin=$SECONDS
  ( set -e; "$stage" )
  status=$?
  seconds[$stage]=$((SECONDS - begin))
  if [ "$status" -eq 0 ]; then result[$stage]=ok; else result[$stage]="FAILED ($status)"; fi
  echo "== $stage: ${result[$stage]} in ${seconds[$stage]} s"
done
total=$((SECONDS - started))

# --- Summary ------------------------------------------------------------------------------------
echo
echo "== summary: stage, result, duration, share of the total"
failed=()
shares=()
for stage in "${selected[@]}"; do
  share=$(( total > 0 ? (100 * ${seconds[$stage]} + total / 2) / total : 0 ))
  printf '  %-15s %-12s %6d s %4d %%\n' "$stage" "${result[$stage]}" "${seconds[$stage]}" "$share"
  shares+=("$stage $share %")
  [ "${result[$stage]}" = ok ] || failed+=("$stage")
done
printf '  %-15s %-12s %6d s (%d min %d s)\n' total "" "$total" $((total / 60)) $((total % 60))
echo "  for the README: $((total / 60)) min $((total % 60)) s in all; $(IFS=,; echo "${shares[*]}" | sed 's/,/, /g')"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: these stages did not succeed: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: every stage succeeded"
