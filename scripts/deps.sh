#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: packages already present are not touched, and apt is only
# consulted when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qt6-webengine-dev qt6-pdf-dev qt6-serialport-dev
  libsqlite3-dev unixodbc-dev tdsodbc
  libkainjow-mustache-dev libcurl4-openssl-dev libxcb1-dev libqrencode-dev libsodium-dev libxlsxwriter-dev
  fonts-liberation poppler-utils socat python3 python3-pyftpdlib python3-aiosmtpd python3-sqlglot zbar-tools
  ccache sqlite3 openssl xdg-utils unzip qt6-translations-l10n
  xvfb openbox icewm metacity
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
