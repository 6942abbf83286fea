#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_conveyor_lite)

// The conveyor belt under the mover carries it one step on the lite path;
// argument0 opens a movement step with that predicate first (-1: the open
// step goes on), and the answer tells whether it entered a new tile.
QTX_SCRIPT(tilesy_movement_conveyor_lite) { return movement_conveyor(arg(0), true); }
