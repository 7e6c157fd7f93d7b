#!/usr/bin/env bash
# The run command: installs what is missing, builds the Windows build, and starts solimbra.exe
# under Wine on the current X display, from the build folder where textura.png lies beside it.
# The Wine prefix is kept between runs in $SOLIMBRA_WINEPREFIX (default ~/.solimbra-wine).
# Exits with the program's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display (DISPLAY is not set). Solimbra is a desktop program: run this from a" >&2
  echo "     graphical session, or start one (for example: Xvfb :1 & DISPLAY=:1 tools/run.sh)." >&2
  exit 2
fi

tools/install-deps.sh

if ! xdpyinfo >/dev/null 2>&1; then
  echo "run: the X display '$DISPLAY' cannot be opened; check that it is running and that you may" >&2
  echo "     use it (xhost, XAUTHORITY)." >&2
  exit 2
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target solimbra

export WINEPREFIX="${SOLIMBRA_WINEPREFIX:-$HOME/.solimbra-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The Croatian locale gives Wine the Windows-1250 code page of the program's texts.
export LANG=hr_HR.UTF-8 LC_ALL=hr_HR.UTF-8
if [ ! -d "$WINEPREFIX" ]; then
  echo "run: preparing the Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1
fi

cd build/windows
echo "run: starting Solimbra"
exec wine solimbra.exe
