#!/usr/bin/env bash
# Starts and stops the services the tests need: start | stop.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  start)
    for s in "$here"/services.d/*.sh; do [ -e "$s" ] && "$s" start; done
    ;;
  stop)
    for s in "$here"/services.d/*.sh; do [ -e "$s" ] && "$s" stop || true; done
    ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
exit 0
