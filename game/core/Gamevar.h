// The game's constant tables and game variable defaults, built once by the
// root object at start.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(gamevar_define)
QTX_DECLARE_SCRIPT(gamevar_init)

// The parts of gamevar_define, in the order it runs them: the colour,
// direction and animation tables; the tile property maps; the bomb sprite
// and state tables.
void define_colour_tables();
void define_tile_properties();
void define_bomb_tables();
