#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test through CTest.
# Ends with one line "N passed, N failed" (counts of test cases).
set -uo pipefail
cd "$(dirname "$0")"

./setup.sh || exit 1

PRESET=default
BUILD_DIR=build
if [ "${1:-}" = "--sanitize" ]; then PRESET=sanitize; BUILD_DIR=build-sanitize; fi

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
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$total" -gt 0 ]
