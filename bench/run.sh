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
# 20 single rounds in one process on each side, best round and mean round;
# then the collector's time per frame over 600 frames of 5,000 garbage
# structs beside 100,000 live ones.
if command -v lua5.4 >/dev/null; then
  bench=./build-bench/bench/dru_bench
  # "best mean" in ms of each benchmark's single rounds.
  rounds() {
    "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.001 --benchmark_repetitions=20 \
      --benchmark_format=csv 2>/dev/null |
      awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"$/ { t = $3 / $2; s += t; ++n; if (n == 1 || t < b) b = t }
               END { printf "%f %f\n", b, s / n }'
  }
  read -r dab dam < <(rounds BM_AllocStructs100k)
  read -r dcb dcm < <(rounds BM_CollectOver100kObjects)
  read -r _ lab lam _ lcb lcm < <(lua5.4 bench/lua/collect.lua)
  echo
  echo "Collector against Lua 5.4, 20 rounds each (goal: ratio at most 2)"
  awk -v dab="$dab" -v dam="$dam" -v dcb="$dcb" -v dcm="$dcm" -v lab="$lab" -v lam="$lam" -v lcb="$lcb" -v lcm="$lcm" 'BEGIN {
    f = "  %-34s %8.2f %8.2f %6.2f   %8.2f %8.2f %6.2f\n"
    printf "  %-34s %8s %8s %6s   %8s %8s %6s\n", "(ms)", "dru best", "lua best", "ratio", "dru mean", "lua mean", "ratio"
    printf f, "allocation of 100,000 structs", dab, lab, dab / lab, dam, lam, dam / lam
    printf f, "collection, half of them reachable", dcb, lcb, dcb / lcb, dcm, lcm, dcm / lcm }'
  echo "Collector time per frame, 600 frames, 100,000 live and 5,000 garbage structs a frame"
  "$bench" --benchmark_filter='^BM_CollectorFramePauses' --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
             { n = $1; gsub(/"/, "", n); mode = n ~ /threaded:1/ ? "background freeing" : "freeing in the pass";
               printf "  %-20s longest %8.0f us  mean %6.0f us  budget %s us  frames over budget %d of 600\n",
                 mode, $col["longest_us"], $col["mean_us"], $col["budget_us"], $col["frames_over"] }'
fi
