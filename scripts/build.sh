#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $TAVRO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
start=$SECONDS
bash "$root/scripts/setup.sh"
setup_s=$((SECONDS - start))
build="${TAVRO_BUILD_DIR:-$root/build}"
# A build folder made by another generator is made anew (Ninja is the one we use).
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${TAVRO_CMAKE_ARGS:-} >/dev/null
configure_s=$((SECONDS - start - setup_s))
cmake --build "$build"
# Where the time went, so that a slow run says which step to look at.
echo "tempo: pacotes ${setup_s} s, configuração ${configure_s} s," \
  "compilação $((SECONDS - start - setup_s - configure_s)) s" >&2
