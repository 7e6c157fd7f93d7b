#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the Windows builds, and runs
# every test (native unit tests; the same unit tests built with MinGW-w64 under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

echo "== native build and tests"
cmake --preset native
cmake --build --preset native
ctest --preset native

echo "== native build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset native-sanitize
cmake --build --preset native-sanitize
ctest --preset native-sanitize

echo "== fuzz targets: each seed corpus, then 30 s of fuzzing (tools/fuzz.sh)"
for target in scene_reader geometry_pipeline; do
  SOLIMBRA_FUZZ_WORK=$(mktemp -d) tools/fuzz.sh "$target" 30
done

echo "== Windows build and tests under Wine"
if [ -z "${SOLIMBRA_WINEPREFIX:-}" ]; then
  SOLIMBRA_WINEPREFIX=$(mktemp -d /tmp/solimbra-wine.XXXXXX)
  trap 'WINEPREFIX="$SOLIMBRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true; rm -rf "$SOLIMBRA_WINEPREFIX"' EXIT
fi
export SOLIMBRA_WINEPREFIX
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

echo "== end-to-end tests of solimbra.exe under Wine"
python3 tests/e2e/run_e2e.py --build-dir build/windows --artifacts build/e2e-artifacts
