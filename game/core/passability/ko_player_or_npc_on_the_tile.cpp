#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(ko_player_or_npc_on_the_tile)
QTX_GLOBAL(col_list);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(player_explosion_stun);
QTX_SELF(gx);
QTX_SELF(gy);

// Hits the bombers and NPCs standing on tile (gx, gy) whose boxes meet the
// tile's middle 8 by 8 pixels; dmg 1024 unless given.
QTX_SCRIPT(ko_player_or_npc_on_the_tile) {
  const V healthbars = healthbar_mode, stun = player_explosion_stun;
  const V tx = arg(0), ty = arg(1);
  V dmg = arg(2).IsUndefined() ? V(1024) : arg(2);
  V x1 = tx * 16 + 4, y1 = ty * 16 + 4, x2 = tx * 16 + 12, y2 = ty * 16 + 12;
  auto on_tile = [&](const V& who) { return dot(who, gx) == tx && dot(who, gy) == ty; };

  ds_list_clear(col_list);
  if (collision_rectangle_list(x1, y1, x2, y2, obj_bomber, false, true, col_list, false)) {
    V found = col_list_take();
    for (V i = 0; i < array_length(found); ++i)
      if (on_tile(found[i])) hazard_hit_bomber(found[i], dmg, healthbars, stun, true);
  }
  ds_list_clear(col_list);
  if (collision_rectangle_list(x1, y1, x2, y2, obj_npc, false, true, col_list, false)) {
    V found = col_list_take();
    for (V i = 0; i < array_length(found); ++i)
      if (on_tile(found[i])) hazard_hit_npc(found[i]);
  }
  return V();
}
