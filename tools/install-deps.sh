#!/usr/bin/env bash
# Installs what building and testing Solimbra needs on Debian 12, and nothing that is already there.
# Run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake make g++ pkg-config                       # native build
  libgtest-dev googletest libbenchmark-dev        # unit tests, benchmarks, GoogleTest sources
  nlohmann-json3-dev                              # scene files of the command-line tool
  libcgal-dev                                     # exact reference of the comparison tool (tests)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine64 wine fonts-wine                          # running the Windows build
  xvfb xdotool x11-utils imagemagick locales      # end-to-end tests of the program
  libgl1-mesa-dri                                 # OpenGL for Wine's Direct3D under Xvfb
  clang libclang-rt-14-dev                        # fuzzing and sanitizers
  python3                                         # texture and test scripts
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Croatian locale lets Wine show the program's Windows-1250 texts with their letters.
if ! locale -a 2>/dev/null | grep -qi '^hr_HR.utf8$'; then
  as_root sed -i 's/^# *hr_HR.UTF-8 UTF-8/hr_HR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^hr_HR.UTF-8 UTF-8' /etc/locale.gen || echo 'hr_HR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
