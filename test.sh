#!/usr/bin/env bash
# Builds every test with the address and undefined-behaviour sanitizers and runs them all, then gives each
# fuzz target a short run when clang is available.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/ensure-packages.sh
# The sources keep the repository's clang-format style (checked only where clang-format is installed).
if command -v clang-format >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.h' '*.cpp' '*.inl' | xargs -0 clang-format --dry-run --Werror
else
  echo "clang-format or the git checkout missing: format check skipped" >&2
fi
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
