#!/usr/bin/env bash
# Sets up the machine, builds dru and runs it.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dru
exec ./build/dru "$@"
