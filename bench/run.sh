#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target dru_bench
exec ./build-bench/bench/dru_bench "$@"
