#!/usr/bin/env bash
# Builds the fuzz preset and runs its targets side by side: tools/fuzz.sh [seconds] [target...]
# (default 20 s, every target). Each starts from its seeds (the project's assets and test fixtures, plus
# Fuzz/seeds/<target>) and the corpus grown by earlier runs in build/fuzz/corpus/<target>. A crash,
# sanitizer report, leak, hang or runaway allocation leaves its input in build/fuzz/findings/ and fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
(( ${#targets[@]} > 0 )) || targets=(datafile save preferences wave image levelasset)
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

out=build/fuzz
mkdir -p "$out/findings" "$out/logs"
# Extra seed folders per target (searched recursively); Fuzz/seeds/<target> is always used.
fixtures=$(find Tests -type d -name fixtures | sort | tr '\n' ' ')
seeds_for() {
  case "$1" in
    datafile) echo "Assets $fixtures" ;;
    save) echo "$fixtures" ;;
    levelasset) echo "Assets/Resources/Levels $fixtures" ;;
    *) echo "" ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  "$out/Fuzz/fuzz_$target" "$corpus" Fuzz/seeds/"$target" $(seeds_for "$target") \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target-" >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $target: $runs inputs in ${seconds}s, no finding"
  else
    failed=1
    echo "fuzz $target: FOUND A FAULT (log $out/logs/$target.log, input in $out/findings/)" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/logs/$target.log" | head -8 >&2 || true
  fi
done
exit "$failed"
