#!/usr/bin/env bash
# Runs a Windows executable under Wine the way the tests and the run command need it: a private
# prefix, no debug output, no network installers for .NET or the HTML engine.
# SOLIMBRA_WINEPREFIX chooses the prefix folder; by default a fresh temporary one, removed after.
set -uo pipefail
temporary=""
if [ -z "${SOLIMBRA_WINEPREFIX:-}" ]; then
  temporary=$(mktemp -d /tmp/solimbra-wine.XXXXXX)
  SOLIMBRA_WINEPREFIX=$temporary
fi
export WINEPREFIX="$SOLIMBRA_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine=$candidate; break; fi
done
if [ -z "$wine" ]; then
  echo "wine-run: Wine is not installed (tools/install-deps.sh installs it)" >&2
  exit 127
fi
"$wine" "$@"
status=$?
if [ -n "$temporary" ]; then
  WINEPREFIX="$temporary" wineserver -w 2>/dev/null || true
  rm -rf "$temporary"
fi
exit $status
