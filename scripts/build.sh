#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $TAVRO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${TAVRO_BUILD_DIR:-$root/build}"
# A build folder made by another generator is made anew (Ninja is the one we use).
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${TAVRO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
