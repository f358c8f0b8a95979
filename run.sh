#!/usr/bin/env bash
# Builds the optimised game and runs the demo world headless.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vandrel
exec build/release/App/vandrel "$@"
