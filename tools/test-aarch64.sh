#!/usr/bin/env bash
# Cross-builds the tests and the game for 64-bit ARM (release, no sanitizers), runs every test under
# qemu-aarch64, then runs the demo under emulation and fails when its output differs from the native run's.
# Installs what is missing (as root): the arm64 architecture, the cross compiler, qemu and the arm64
# packages of tools/packages-arm64.txt. JOBS overrides the number of parallel build and test jobs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/ensure-packages.sh
jobs="${JOBS:-$(nproc)}"

native=(crossbuild-essential-arm64 qemu-user)
arm64=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  arm64+=("$pkg:arm64")
done < tools/packages-arm64.txt
missing=()
for pkg in "${native[@]}" "${arm64[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if (( ${#missing[@]} > 0 )); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages: ${missing[*]} (run as root to install)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

echo "== aarch64: build"
cmake --preset aarch64 >/dev/null
start=$SECONDS
cmake --build --preset aarch64 -j "$jobs"
echo "aarch64: built in $((SECONDS - start)) s"

echo "== aarch64: tests under qemu-aarch64"
start=$SECONDS
ctest --preset aarch64 -j "$jobs"
echo "aarch64: tests ran in $((SECONDS - start)) s"

echo "== aarch64: demo under qemu-aarch64 against the native demo"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target vandrel
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/native-data" "$work/aarch64-data"
# Each run starts from an empty data folder, so neither reads what the other saved.
VANDREL_DATA_DIR="$work/native-data" build/release/App/vandrel >"$work/native.out" 2>"$work/native.err"
VANDREL_DATA_DIR="$work/aarch64-data" qemu-aarch64 -L / build/aarch64/App/vandrel \
  >"$work/aarch64.out" 2>"$work/aarch64.err"
same=1
for stream in out err; do
  diff -u --label "native std$stream" --label "aarch64 std$stream" "$work/native.$stream" "$work/aarch64.$stream" ||
    same=0
done
cat "$work/aarch64.out"
if (( ! same )); then
  echo "aarch64: the demo's output differs from the native run's" >&2
  exit 1
fi
echo "aarch64: the demo's output matches the native run's"
