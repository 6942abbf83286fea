#include "game/core/Passability.h"

QTX_GLOBAL(tprop_solid2player);
QTX_GLOBAL(tprop_solid2player_bomb);
QTX_GLOBAL(tprop_solid2player_wall);
QTX_SELF(can_bomb_pass);
QTX_SELF(can_wall_pass);

bool tile_solid(const V& map, const V& kind) { return ds_map_find_value(map, kind) == 1; }

bool bomber_blocked(const V& kind) {
  if (!tile_solid(tprop_solid2player, kind)) return false;
  if (can_bomb_pass && tile_solid(tprop_solid2player_bomb, kind)) return false;
  if (can_wall_pass && tile_solid(tprop_solid2player_wall, kind)) return false;
  return true;
}
