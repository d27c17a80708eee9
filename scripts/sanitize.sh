#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there; any finding fails its test.
# Extra arguments go to ctest (e.g. -R viewers). Jobs: SANITIZE_JOBS, else 4.
# SANITIZE_TARGETS (e.g. "cierrecaja programa_hijo") builds only those
# targets and runs no test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${SANITIZE_JOBS:-4}"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The test lists are read at build time, so the options hold from here.
source scripts/opciones_sanitizadores.sh
inicio=$(date +%s)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCIERRECAJA_TESTS=ON -DCIERRECAJA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
if [[ -n "${SANITIZE_TARGETS:-}" ]]; then
  # shellcheck disable=SC2086
  cmake --build build-asan -j"$jobs" --target ${SANITIZE_TARGETS}
  echo "Compilación con sanitizadores: $(( $(date +%s) - inicio )) s"
  exit 0
fi
cmake --build build-asan -j"$jobs"
echo "Compilación con sanitizadores: $(( $(date +%s) - inicio )) s"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build-asan --output-on-failure -j"$jobs" "$@"
