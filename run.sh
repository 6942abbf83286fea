#!/usr/bin/env bash
# Sets up the machine, builds dru and the data-file writer, writes the demo
# game and runs it headless (start-up, first room, shutdown). Arguments,
# when given, are passed to dru instead.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dru dru_datawrite
if [ $# -gt 0 ]; then
  exec ./build/dru "$@"
fi
mkdir -p build/demo
./build/tools/datafile/dru_datawrite build/demo/data.win
exec ./build/dru -game build/demo/data.win -headless
