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

echo "== Windows build and tests under Wine"
export SOLIMBRA_WINEPREFIX="${SOLIMBRA_WINEPREFIX:-$(mktemp -d /tmp/solimbra-wine.XXXXXX)}"
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

echo "== end-to-end tests of solimbra.exe under Wine"
python3 tests/e2e/run_e2e.py --build-dir build/windows --artifacts build/e2e-artifacts
