#!/usr/bin/env bash
# Builds the fuzz preset and runs its targets side by side: tools/fuzz.sh [seconds] [target...]
# (default 20 s, every target). Each starts from its seeds (the project's assets and test fixtures, plus
# Fuzz/seeds/<target>) and the corpus grown by earlier runs in build/fuzz/corpus/<target>. A crash,
# sanitizer report, leak, hang or runaway allocation leaves its input in build/fuzz/findings/ and fails.
# FUZZ_FLAGS adds libFuzzer options, e.g. FUZZ_FLAGS="-fork=1 -ignore_crashes=1" to go on past findings.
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
findings_of() { find "$out/findings" -name "$1-*" | wc -l; }
pids=()
before=()
for target in "${targets[@]}"; do
  before+=("$(findings_of "$target")")
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  "$out/Fuzz/fuzz_$target" "$corpus" Fuzz/seeds/"$target" $(seeds_for "$target") \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target-" ${FUZZ_FLAGS:-} >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  # Runs that go on past a finding (fork mode) end well: their findings are counted instead.
  found=$(( $(findings_of "$target") - ${before[$i]} ))
  runs=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" | grep -o '[0-9]*$' ||
    grep -a -o '^#[0-9]*: cov' "$out/logs/$target.log" | tail -1 | tr -dc '0-9' || true)
  if (( status == 0 && found == 0 )); then
    echo "fuzz $target: ${runs:-?} inputs in ${seconds}s, no finding"
  else
    failed=1
    echo "fuzz $target: ${runs:-?} inputs in ${seconds}s, FAULTS FOUND (log $out/logs/$target.log," \
      "inputs in $out/findings/$target-*)" >&2
    grep -a -E 'ERROR|SUMMARY|runtime error|^fuzz: |Test unit written' "$out/logs/$target.log" | head -8 >&2 || true
  fi
done
exit "$failed"
