#!/usr/bin/env bash
# The local Firebird 3 server for the tests and the demo: start | stop | running.
# start: points the server at 127.0.0.1:3050, starts it as user firebird, waits
# until it listens and makes sure the management system's database user exists.
# stop: TERM, then KILL after 15 s. Both may be run any number of times.
# running: succeeds when a server already listens on 127.0.0.1:3050, whoever
# started it.
set -euo pipefail
# shellcheck source=scripts/firebird-common.sh
. "$(dirname "$0")/../firebird-common.sh"

conf=/etc/firebird/3.0/firebird.conf
pidfile=/run/ps-firebird.pid
server=/usr/sbin/firebird
admin_db=/var/lib/firebird/3.0/data/ps-service.fdb

set_conf() {
    local key=$1 value=$2
    if ! grep -qE "^${key}[[:space:]]*=[[:space:]]*${value}[[:space:]]*$" "$conf"; then
        "${SUDO[@]}" sed -i -E "/^${key}[[:space:]]*=/d" "$conf"
        echo "${key} = ${value}" | "${SUDO[@]}" tee -a "$conf" >/dev/null
    fi
}

listening() {
    nc -z "$host" "$port" 2>/dev/null
}

running_pid() {
    [ -s "$pidfile" ] || return 1
    local pid
    pid=$(cat "$pidfile")
    kill -0 "$pid" 2>/dev/null || return 1
    echo "$pid"
}

isql() {
    # isql-fb as SYSDBA over TCP; the script comes on standard input.
    ISC_USER=SYSDBA ISC_PASSWORD=$(sysdba_password) isql-fb -q -b "$@"
}

ensure_user() {
    local password
    password=$(sysdba_password)
    if [ ! -e "$admin_db" ]; then
        isql <<SQL
CREATE DATABASE '$host/$port:$admin_db' USER 'SYSDBA' PASSWORD '$password';
COMMIT;
SQL
    fi
    isql "$host/$port:$admin_db" <<SQL
CREATE OR ALTER USER $db_user PASSWORD '$db_password' USING PLUGIN Srp;
COMMIT;
SQL
}

start() {
    set_conf RemoteBindAddress "$host"
    set_conf RemoteServicePort "$port"
    if ! running_pid >/dev/null; then
        if listening; then
            echo "firebird: port $host:$port is taken by another process" >&2
            exit 1
        fi
        "${SUDO[@]}" start-stop-daemon --start --quiet --background --make-pidfile \
            --pidfile "$pidfile" --chuid firebird:firebird --exec "$server"
    fi
    for _ in $(seq 1 300); do
        listening && break
        if ! running_pid >/dev/null; then
            echo "firebird: the server exited while starting" >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! listening; then
        echo "firebird: the server does not listen on $host:$port" >&2
        exit 1
    fi
    ensure_user
    echo "firebird: listening on $host:$port"
}

stop() {
    local pid
    pid=$(running_pid) || {
        "${SUDO[@]}" rm -f "$pidfile"
        return 0
    }
    "${SUDO[@]}" kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "firebird: the server ignored TERM; killing it" >&2
        "${SUDO[@]}" kill -KILL "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    fi
    "${SUDO[@]}" rm -f "$pidfile"
    echo "firebird: stopped"
}

# One start or stop at a time, however many test runs share the machine.
exec 9>/tmp/ps-firebird.lock
flock 9

case "${1:-}" in
start) start ;;
stop) stop ;;
running) listening ;;
*)
    echo "usage: $0 start|stop|running" >&2
    exit 2
    ;;
esac
