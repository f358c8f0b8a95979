#!/usr/bin/env bash
# Builds every test with the address and undefined-behaviour sanitizers and runs them all, then gives each
# fuzz target a short run when clang is available.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/ensure-packages.sh
jobs="$(nproc)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan -j "$jobs"
if command -v clang++ >/dev/null 2>&1; then
  tools/fuzz.sh 20
else
  echo "clang++ is not installed: the fuzz targets are not run"
fi
