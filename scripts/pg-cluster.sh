#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, reachable only through a private Unix
# socket directory (no TCP), every statement logged.
#   pg-cluster.sh start DIR [PORT]   creates and starts it in DIR; prints its URI
#   pg-cluster.sh stop DIR           stops it and removes DIR
# As root the server runs as the user postgres (it refuses to run as root).
set -euo pipefail
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)"
[ -x "$bin/pg_ctl" ] || { echo "PostgreSQL não está instalado" >&2; exit 1; }
action="$1"
dir="$(realpath -m "$2")"
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$action" in
  start)
    port="${3:-$((20000 + RANDOM % 20000))}"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
      >"$dir/initdb.log" 2>&1
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o \
      "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port \
       -c log_statement=all -c fsync=off -c synchronous_commit=off \
       -c full_page_writes=off -c max_connections=200" >/dev/null
    echo "postgresql://postgres@/postgres?host=$dir&port=$port"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "uso: pg-cluster.sh start|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
