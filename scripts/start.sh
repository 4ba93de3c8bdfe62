#!/usr/bin/env bash
# Starts the company module on the demo database: set-up, build, then tavro-host.
# Arguments are passed to tavro-host (see build/bin/tavro-host --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${TAVRO_BUILD_DIR:-$root/build}"
exec "$build/bin/tavro-host" "$@"
