# Shared by the Firebird scripts (sourced, not run): the local server's
# address, the management system's database user, and the SYSDBA password the
# package was installed with.
host=127.0.0.1
port=3050
db_user=QNHFZRRFND
db_password='t58%h603'

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)

sysdba_password() {
    # The password the package was installed with (root-only file).
    local line
    line=$("${SUDO[@]}" grep -E '^ISC_PASSWORD=' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
    line=${line#ISC_PASSWORD=}
    line=${line%\"}
    line=${line#\"}
    echo "${line:-masterkey}"
}
