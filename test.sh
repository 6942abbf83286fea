#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test through CTest,
# then every fuzz target of the fuzzing harness (preset "fuzz") for a short
# fixed number of runs from its seeds. Ends with one line "N passed, N
# failed" (counts of test cases and fuzz targets).
set -uo pipefail
cd "$(dirname "$0")"

./setup.sh || exit 1

PRESET=default
BUILD_DIR=build
if [ "${1:-}" = "--sanitize" ]; then PRESET=sanitize; BUILD_DIR=build-sanitize; fi
# Runs of each fuzz target: seconds for all of them together (the data
# file's start-up and shutdown take the longest).
FUZZ_RUNS=500
FUZZ_RUNS_DATAFILE=100

cmake --preset "$PRESET" >/dev/null || exit 1
cmake --build --preset "$PRESET" -- -k 0 || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }

log=$(mktemp)
ctest --test-dir "$BUILD_DIR" -j "$(nproc)" --output-on-failure --timeout 300 2>&1 | tee "$log"
summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
rm -f "$log"
if [ -z "$summary" ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
failed=$(echo "$summary" | sed -E 's/.*passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
total=$(echo "$summary" | sed -E 's/.*failed out of ([0-9]+).*/\1/')
passed=$((total - failed))

# The fuzz targets: each must get through its runs without a crash, a
# sanitizer report or a hang.
if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -- -k 0; then
  scratch=$(mktemp -d)
  while read -r target; do
    [ -n "$target" ] || continue
    mkdir -p "$scratch/$target"
    runs=$FUZZ_RUNS
    [ "$target" = datafile ] && runs=$FUZZ_RUNS_DATAFILE
    if "./build-fuzz/fuzz/fuzz_$target" -runs="$runs" -seed=1 -timeout=10 -close_fd_mask=1 \
      -artifact_prefix="$scratch/$target-" "$scratch/$target" "build-fuzz/fuzz/seeds/$target" \
      >"$scratch/$target.log" 2>&1; then
      echo "fuzz $target: $runs runs passed"
      passed=$((passed + 1))
    else
      echo "fuzz $target: FAILED"
      tail -n 60 "$scratch/$target.log"
      failed=$((failed + 1))
    fi
  done < build-fuzz/fuzz/targets.txt
  rm -rf "$scratch"
else
  echo "fuzz build failed"
  failed=$((failed + 1))
fi

total=$((passed + failed))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$total" -gt 0 ]
