#!/usr/bin/env bash
# fuzz/run.sh TARGET [SECONDS [LIBFUZZER FLAGS...]]: builds the fuzz preset
# and runs one fuzz target for SECONDS (default 60), starting from its seeds
# and keeping what it finds: inputs that reach new code in
# fuzz/corpus/TARGET/ (used again by the next run), crashing or hanging
# inputs in fuzz/findings/TARGET/. Further flags go to libFuzzer (for
# example -rss_limit_mb=4096). Targets: the names in fuzz/CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
if [ -z "$target" ]; then
  echo "usage: fuzz/run.sh TARGET [SECONDS]" >&2
  exit 2
fi

./setup.sh
cmake --preset fuzz >/dev/null
if ! grep -qx "$target" build-fuzz/fuzz/targets.txt; then
  echo "fuzz/run.sh: no target '$target'; targets: $(tr '\n' ' ' < build-fuzz/fuzz/targets.txt)" >&2
  exit 2
fi
cmake --build --preset fuzz --target "fuzz_$target" fuzz_seeds

mkdir -p "fuzz/corpus/$target" "fuzz/findings/$target"
exec "./build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 \
  -artifact_prefix="fuzz/findings/$target/" "$@" "fuzz/corpus/$target" "build-fuzz/fuzz/seeds/$target"
