#!/usr/bin/env bash
# The whole test suite: set-up, build, then every test through CTest, headless, on the
# embedded engine and on a throwaway PostgreSQL cluster started for the run and removed
# on exit (TAVRO_TEST_PG_URI names it to the tests; a server test that cannot reach it
# fails).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${TAVRO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cluster="$(mktemp -d /tmp/tavro-pg.XXXXXX)"
trap 'bash "$root/scripts/pg-cluster.sh" stop "$cluster"' EXIT
TAVRO_TEST_PG_URI="$(bash "$root/scripts/pg-cluster.sh" start "$cluster")"
export TAVRO_TEST_PG_URI
cd "$build"
start=$SECONDS
status=0
ctest --output-on-failure -j"$(nproc)" "$@" || status=$?
echo "tempo: testes $((SECONDS - start)) s" >&2
exit $status
