// What a game source file includes: the helper layer and the builtins,
// in scope under their script names.
#pragma once
#include "game/qtx/Builtins.h"
#include "game/qtx/Qtx.h"

using namespace qtx;
