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

# The collector side by side with Lua 5.4 (bench/lua/collect.lua): the
# allocation of 100,000 structs and the collection of them half reachable,
# best of five runs on each side; then the collector's time per frame over
# 600 frames of 5,000 garbage structs beside 100,000 live ones.
if command -v lua5.4 >/dev/null; then
  bench=./build-bench/bench/dru_bench
  # Best (lowest) time in ms of each benchmark over the repetitions.
  best=$("$bench" --benchmark_filter='^BM_(AllocStructs100k|CollectOver100kObjects)$' \
    --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 { n = $1; gsub(/"/, "", n); if (n ~ /_(mean|median|stddev|cv)$/) next;
                      if (!(n in m) || $3 + 0 < m[n]) m[n] = $3 + 0 }
             END { printf "%s %s\n", m["BM_AllocStructs100k"], m["BM_CollectOver100kObjects"] }')
  lua_alloc="" lua_collect=""
  for _ in 1 2 3 4 5; do
    read -r _ a _ c < <(lua5.4 bench/lua/collect.lua)
    if [ -z "$lua_alloc" ] || awk "BEGIN { exit !($a < $lua_alloc) }"; then lua_alloc=$a; fi
    if [ -z "$lua_collect" ] || awk "BEGIN { exit !($c < $lua_collect) }"; then lua_collect=$c; fi
  done
  read -r dru_alloc dru_collect <<< "$best"
  echo
  echo "Collector against Lua 5.4 (best of 5; goal: ratio at most 2)"
  awk -v da="$dru_alloc" -v la="$lua_alloc" -v dc="$dru_collect" -v lc="$lua_collect" 'BEGIN {
    printf "  allocation of 100,000 structs:        dru %7.2f ms  lua %7.2f ms  ratio %.2f\n", da, la, da / la
    printf "  collection, half of them reachable:   dru %7.2f ms  lua %7.2f ms  ratio %.2f\n", dc, lc, dc / lc }'
  echo "Collector time per frame, 600 frames, 100,000 live and 5,000 garbage structs a frame"
  "$bench" --benchmark_filter='^BM_CollectorFramePauses' --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
             { n = $1; gsub(/"/, "", n); mode = n ~ /threaded:1/ ? "background freeing" : "freeing in the pass";
               printf "  %-20s longest %8.0f us  mean %6.0f us  budget %s us  frames over budget %d of 600\n",
                 mode, $col["longest_us"], $col["mean_us"], $col["budget_us"], $col["frames_over"] }'
fi
