// Objects of the game data file that game code names, by their index in
// the file's object table. tools/gamedata writes them from this list.
#pragma once

// X(name, index) for each object, in index order.
#define QTX_GAME_OBJECTS(X) \
  X(obj_fmod, 166)          \
  X(obj_global, 175)        \
  X(obj_online, 650)        \
  X(obj_tevlive, 880)

#define QTX_OBJECT_CONSTANT(name, index) constexpr int name = index;
QTX_GAME_OBJECTS(QTX_OBJECT_CONSTANT)
#undef QTX_OBJECT_CONSTANT
