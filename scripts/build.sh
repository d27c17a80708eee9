#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, all cores), without debug
# information: a build of every library and test stays a few GB. With ccache present
# every compile goes through it, keyed on paths relative to the project, so a
# fresh clone in another folder compiles from what an earlier build cached.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
inicio=$(date +%s)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
echo "Compilación: $(( $(date +%s) - inicio )) s"
