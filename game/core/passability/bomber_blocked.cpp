#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_GLOBAL(tprop_solid2player);
QTX_GLOBAL(tprop_solid2player_bomb);
QTX_GLOBAL(tprop_solid2player_wall);
QTX_SELF(can_bomb_pass);
QTX_SELF(can_wall_pass);

bool bomber_blocked(const V& kind) {
  if (!explodible_kind(tprop_solid2player, kind)) return false;
  if (can_bomb_pass && explodible_kind(tprop_solid2player_bomb, kind)) return false;
  if (can_wall_pass && explodible_kind(tprop_solid2player_wall, kind)) return false;
  return true;
}
