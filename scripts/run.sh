#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. With no database
# configured it creates cierrecaja.db (schema and demo data) in the data
# folder ($CIERRECAJA_HOME, or ~/.local/share/cierrecaja) and starts on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ ! -x build/app/cierrecaja ]; then
  echo "Primera compilación: puede tardar varios minutos (las siguientes son rápidas)."
fi
bash scripts/build.sh -DCIERRECAJA_TESTS=OFF
# The report's browser (Chromium) cannot start its sandbox as root; a
# normal user keeps it.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec ./build/app/cierrecaja "$@"
