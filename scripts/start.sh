#!/usr/bin/env bash
# Starts the company module on the demo database: set-up, then tavro-host built up to date.
# Only what tavro-host runs is built (the host, the module and the two outside libraries),
# never the tests, so a start after a change to a test or with nothing changed is quick.
# Arguments are passed to tavro-host (see build/bin/tavro-host --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${TAVRO_BUILD_DIR:-$root/build}"
# A build folder made by another generator is made anew (Ninja is the one we use); one
# already configured is not configured again (Ninja re-runs CMake when a list changed).
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${TAVRO_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" --target tavro-host empresa DllInscE32 sendmail
exec "$build/bin/tavro-host" "$@"
