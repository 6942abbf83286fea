#!/usr/bin/env bash
# Sets up the machine, builds dru, the joystick library and the game's data
# file writer, writes the game's data file and runs the game headless (start-up with the
# game's scripts linked, first room, shutdown). Arguments, when given, are
# passed to dru instead.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dru dru_gamedata Gripwire
if [ $# -gt 0 ]; then
  exec ./build/dru "$@"
fi
mkdir -p build/game
./build/tools/gamedata/dru_gamedata build/game/data.win
# The joystick library sits in the game's folder, where "gripwire.dll" is
# looked up.
cp build/joystick/libgripwire.so build/game/
exec ./build/dru -game build/game/data.win -headless
