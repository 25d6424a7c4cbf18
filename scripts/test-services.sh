#!/usr/bin/env bash
# Starts and stops the services the tests need (scripts in services.d/, each
# with start, stop and running):
#   start LIST   starts every service; those that were not running before are
#                written to the file LIST, one a line
#   stop LIST    stops the services written in LIST, and only those, so that a
#                service that was already running is left as it was found
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${2:-}
if [ -z "$list" ]; then
  echo "usage: $0 start|stop LIST" >&2
  exit 2
fi
case "${1:-}" in
  start)
    : >"$list"
    for s in "$here"/services.d/*.sh; do
      [ -e "$s" ] || continue
      # Written down before it starts, so that a start that fails half-way
      # is still stopped.
      "$s" running || echo "$s" >>"$list"
      "$s" start
    done
    ;;
  stop)
    [ -e "$list" ] || exit 0
    while IFS= read -r s; do
      [ -n "$s" ] && { "$s" stop || true; }
    done <"$list"
    ;;
  *) echo "usage: $0 start|stop LIST" >&2; exit 2 ;;
esac
exit 0
