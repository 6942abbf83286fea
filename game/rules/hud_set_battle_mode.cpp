#include "game/core/Assets.h"
#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// A HUD in the room (one made when none exists), showing the battle bar.
QTX_SCRIPT_FILE(hud_set_battle_mode)
QTX_SELF(sprite);

QTX_SCRIPT(hud_set_battle_mode) {
  if (!instance_exists(obj_hud)) instance_create_depth(0, 0, 0, obj_hud);
  QTX_WITH(obj_hud) sprite = sprite_asset(1080);
  return V();
}
