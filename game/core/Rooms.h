// Rooms of the game data file that game code names, by their index in the
// file's room table. tools/gamedata writes them from this list, in this
// room order.
#pragma once

// X(name, index) for each room, in index order.
#define QTX_GAME_ROOMS(X)       \
  X(rm_start, 0)                \
  X(rm_battle_classic1s, 1)     \
  X(rm_menu_main, 2)            \
  X(rm_credits, 3)              \
  X(rm_itemhelp, 4)             \
  X(rm_pretitle, 5)             \
  X(rm_online_lobby, 6)         \
  X(rm_reward_coins, 7)         \
  X(rm_battle_draw, 1080)       \
  X(rm_battle_results, 1081)

#define QTX_ROOM_CONSTANT(name, index) constexpr int name = index;
QTX_GAME_ROOMS(QTX_ROOM_CONSTANT)
#undef QTX_ROOM_CONSTANT
