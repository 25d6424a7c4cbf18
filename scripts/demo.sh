#!/usr/bin/env bash
# Runs the server's main job from a build folder: the local Firebird server, a
# demo system folder (.demo/ in the repository) holding the management
# system's files and database, the price server started from that folder, and
# a few simulated terminals scanning demo codes. Their replies are printed
# until Ctrl+C, which stops everything the demo started. With --headless the
# server runs without a window (servidor-varev --headless), its messages on
# the standard error and in .demo/logs/.
#
#   scripts/demo.sh BUILD [--headless]
#   DEMO_TERMINALS  simulated terminals (default 3)
#   DEMO_RATE       scans per second, all terminals together (default 1)
#   TERMLIB_PORT    port the terminals connect to (default: termlib.ini, 5560)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
headless=0
case "${2:-}" in
    --headless) headless=1 ;;
    "") ;;
    *) echo "usage: $0 BUILD [--headless]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$root/.demo
terminals=${DEMO_TERMINALS:-3}
rate=${DEMO_RATE:-1}
termlib_port=${TERMLIB_PORT:-5560}
firebird=$root/scripts/services.d/firebird.sh
# shellcheck source=firebird-common.sh
. "$root/scripts/firebird-common.sh"

server_pid=
sim_pid=
started_firebird=0

stop_all() {
    trap - INT TERM EXIT
    if [ -n "$sim_pid" ]; then kill -TERM "$sim_pid" 2>/dev/null || true; fi
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$server_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$server_pid" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    if [ "$started_firebird" -eq 1 ]; then "$firebird" stop || true; fi
    echo "Demo stopped."
}
trap 'exit 130' INT TERM
trap stop_all EXIT

if "$firebird" running; then
    echo "Firebird already listens on $host:$port; the demo uses it and leaves it running."
else
    "$firebird" start
    started_firebird=1
fi

# The system folder: the management system's files, its database and the
# server installed beside them, as in a shop.
mkdir -p "$demo"
chmod 0755 "$demo"
if [ ! -s "$demo/Dados/ACERVO.FDB" ]; then
    echo "Creating the demo database (two branches, two price tables, 3000 products)..."
    "$root/scripts/make-acervo.sh" "$demo" demo >/dev/null
fi
printf '[Params]\r\nServer=%s\r\n[Outros]\r\nTipoCon=1\r\n[Firebird]\r\nPorta=%s\r\n' "$host" "$port" \
    >"$demo/Conexao.ini"
[ -e "$demo/DadosDiversos.ini" ] || printf '[VidarAdeduz]\r\nFilial=1\r\n' >"$demo/DadosDiversos.ini"
: >"$demo/GerenciadorMORV.exe"
install -m 0755 "$build/bin/servidor-varev" "$build/bin/servidor-varev-headless" "$demo/"
install -m 0755 "$build/bin/libsc501ger.so" "$demo/libsc501ger.so"
install -m 0644 "$build/bin/termlib.ini" "$demo/termlib.ini"
# The console's own files: language texts, the update frame, sample pictures.
install -m 0644 "$build/bin/lg_eng.ini" "$build/bin/lg_port.ini" "$build/bin/upd.bmp" "$demo/"
install -d -m 0755 "$demo/images"
install -m 0644 "$build"/bin/images/*.bmp "$demo/images/"
# A loyalty card for the demo's card scan, as the operator would save it.
[ -e "$demo/cardtab.txt" ] || printf '1001|Maria Souza|120 pontos|\r\n' >"$demo/cardtab.txt"

# A few codes of the branch's price table and one that is not there.
codes=$demo/codes.txt
ISC_USER=$db_user ISC_PASSWORD=$db_password isql-fb -q -ch UTF8 -r 'RDB$ADMIN' \
    "$host/$port:$demo/Dados/ACERVO.FDB" <<'SQL' | awk 'NF { print $1 }' >"$codes"
SET HEADING OFF;
SELECT FIRST 6 P.CODIGOBARRAS FROM PRODUTOS P ORDER BY P.CODIGO;
SQL
echo "0000000000000" >>"$codes"
echo "card:1001" >>"$codes"

if [ "$headless" -eq 1 ]; then
    echo "Running the server without a window; its log is in $demo/logs/."
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the server offscreen (QT_QPA_PLATFORM=offscreen)."
    export QT_QPA_PLATFORM=offscreen
fi
# The session-start entry the server makes goes into the demo folder, not
# into this user's desktop settings.
export XDG_CONFIG_HOME=$demo/config
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$demo/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
fi
# A Brazilian shop's number settings, when the machine has them: prices read
# "R$ 1.234,50".
if locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    export LC_ALL=pt_BR.UTF-8
fi
export TERMLIB_PORT=$termlib_port
if [ "$headless" -eq 1 ]; then
    "$demo/servidor-varev" --headless &
else
    "$demo/servidor-varev" &
fi
server_pid=$!

echo "Waiting for the server to accept terminals on port $termlib_port..."
for _ in $(seq 1 600); do
    nc -z 127.0.0.1 "$termlib_port" 2>/dev/null && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "The server ended before accepting terminals." >&2
        exit 1
    fi
    sleep 0.1
done
if ! nc -z 127.0.0.1 "$termlib_port" 2>/dev/null; then
    echo "The server does not accept terminals on port $termlib_port (see its window or $demo/logs/ for the reason)." >&2
    exit 1
fi

echo "Server running from $demo. $terminals simulated terminals scan $rate code(s) per second; Ctrl+C stops."
"$build/bin/terminal-sim" scripted --port "$termlib_port" --terminals "$terminals" --rate "$rate" \
    --duration 31536000 --codes "$codes" &
sim_pid=$!
wait "$sim_pid" || true
sim_pid=
