#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $TAVRO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${TAVRO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${TAVRO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
