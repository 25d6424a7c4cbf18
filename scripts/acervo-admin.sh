#!/usr/bin/env bash
# Administers a management database made by make-acervo.sh on the local
# Firebird server, as SYSDBA:
#
#   acervo-admin.sh FOLDER shut         shuts the database down at once
#                                       (gfix -shut full -force 0): every
#                                       attachment ends, none is accepted
#   acervo-admin.sh FOLDER online       brings it back (gfix -online)
#   acervo-admin.sh FOLDER sql SQL      runs the statements SQL and commits
#
# Needs root (or sudo) for the SYSDBA password.
set -euo pipefail
# shellcheck source=scripts/firebird-common.sh
. "$(dirname "$0")/firebird-common.sh"

folder=${1:?usage: acervo-admin.sh FOLDER shut|online|sql SQL}
action=${2:?usage: acervo-admin.sh FOLDER shut|online|sql SQL}
dsn="$host/$port:$(cd "$folder" && pwd)/Dados/ACERVO.FDB"
password=$(sysdba_password)

case "$action" in
shut) gfix -shut full -force 0 -user SYSDBA -password "$password" "$dsn" ;;
online) gfix -online -user SYSDBA -password "$password" "$dsn" ;;
sql)
    sql=${3:?usage: acervo-admin.sh FOLDER sql SQL}
    printf '%s\nCOMMIT;\n' "$sql" |
        ISC_USER=SYSDBA ISC_PASSWORD=$password isql-fb -q -b -ch UTF8 "$dsn"
    ;;
*)
    echo "acervo-admin.sh: unknown action $action" >&2
    exit 2
    ;;
esac
