#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need.
# Only what is missing is installed; runs apt through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libasio-dev libcurl4-openssl-dev
  clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64-posix
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  xvfb xauth trayer x11-utils imagemagick libx11-dev
  python3-pyftpdlib
  locales procps iproute2 netcat-openbsd
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The Firebird server package must neither prompt nor start its own server:
  # our scripts start it with the settings the tests need.
  echo "firebird3.0-server shared/firebird/enabled boolean false" | "${SUDO[@]}" debconf-set-selections
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey" | "${SUDO[@]}" debconf-set-selections
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install_again password masterkey" | "${SUDO[@]}" debconf-set-selections
  policy=/usr/sbin/policy-rc.d
  had_policy=0
  [ -e "$policy" ] && had_policy=1
  if [ "$had_policy" -eq 0 ]; then
    printf '#!/bin/sh\nexit 101\n' | "${SUDO[@]}" tee "$policy" >/dev/null
    "${SUDO[@]}" chmod +x "$policy"
  fi
  "${SUDO[@]}" apt-get update -qq || true
  status=0
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ "$had_policy" -eq 0 ] && "${SUDO[@]}" rm -f "$policy"
  [ "$status" -eq 0 ] || exit "$status"
fi

# pt_BR.UTF-8 for the locale-dependent formatting tests.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  "${SUDO[@]}" sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  "${SUDO[@]}" locale-gen >/dev/null
fi
