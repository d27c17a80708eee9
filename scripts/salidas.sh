#!/usr/bin/env bash
# Ends the program many times, under the sanitizers, on a busy machine, the
# way that once failed now and then: "Salir" with a sale's voucher window, a
# receipt's viewer and the send window open on their pages (the test
# program tests/app/programa_hijo, mode "visores"). An end counts as clean
# with exit status 0, no sanitizer report and the database whole after it.
#
#   bash scripts/salidas.sh [ends, 30] [busy processes, 4]
#
# Builds build-asan/ (scripts/sanitize.sh) unless SALIDAS_SIN_COMPILAR is
# set; SALIDAS_PROGRAMA names another build of the test program (an earlier
# one, to compare); one built without the sanitizers runs with their runtime
# preloaded, which is what sees the engine's own threads in either case (the
# engine is not instrumented). Each end's output is kept in SALIDAS_REGISTROS, else
# build-asan/salidas/.
set -euo pipefail
cd "$(dirname "$0")/.."
veces="${1:-30}"
carga="${2:-4}"
if [[ -z "${SALIDAS_SIN_COMPILAR:-}" ]]; then
  SANITIZE_TARGETS=programa_hijo bash scripts/sanitize.sh
fi
source scripts/opciones_sanitizadores.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QTWEBENGINE_DISABLE_SANDBOX=1
hijo="${SALIDAS_PROGRAMA:-$PWD/build-asan/tests/app/programa_hijo}"
registros="${SALIDAS_REGISTROS:-$PWD/build-asan/salidas}"
rm -rf "$registros"
mkdir -p "$registros"
datos="$(mktemp -d)"
mkdir -p "$datos/temp"

ocupados=()
terminar() {
  for pid in "${ocupados[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$datos"
}
trap terminar EXIT
for ((i = 0; i < carga; i++)); do
  yes >/dev/null &
  ocupados+=("$!")
done

# The indexes are ordered by the program's collation: the check loads it
# from the plain build's extension (build/components/vxci.so).
entera() {
  sqlite3 -readonly "$1" -cmd ".load $PWD/build/components/vxci" "PRAGMA integrity_check"
}

precarga=""
if ! ldd "$hijo" | grep -q libasan; then
  precarga="$(gcc -print-file-name=libasan.so)"
fi

limpios=0
for ((i = 1; i <= veces; i++)); do
  salida="$registros/fin_$i.txt"
  codigo=0
  CIERRECAJA_HOME="$datos" TEMP="$datos/temp" LD_PRELOAD="$precarga" timeout 300 "$hijo" visores >"$salida" 2>&1 || codigo=$?
  informe=""
  grep -qE "ERROR: AddressSanitizer|runtime error:|SUMMARY: (Address|Undefined)" "$salida" && informe=" informe del sanitizador"
  grep -q "consola: visores" "$salida" || informe+=" sin llegar a los visores"
  base=""
  [[ "$(entera "$datos/cierrecaja.db" 2>&1)" == ok ]] || base=" base dañada"
  if [[ $codigo -eq 0 && -z "$informe" && -z "$base" ]]; then
    limpios=$((limpios + 1))
    echo "fin $i: limpio"
  else
    echo "fin $i: salida $codigo$informe$base ($salida)"
  fi
done
echo "Finales limpios: $limpios de $veces"
[[ $limpios -eq $veces ]]
