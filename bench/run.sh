#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target dru_bench dru_bench_game
./build-bench/bench/dru_bench "$@"
./build-bench/bench/dru_bench_game "$@"

# The interpreter benchmarks' algorithms in Lua 5.4, best of three runs.
if command -v lua5.4 >/dev/null; then
  for script in fib count string array; do
    best=""
    for _ in 1 2 3; do
      start=$(date +%s%N)
      lua5.4 "bench/lua/$script.lua"
      ms=$(( ($(date +%s%N) - start) / 1000000 ))
      if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "lua5.4 $script.lua: $best ms"
  done
fi
