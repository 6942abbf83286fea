#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/menus/Menus.h"

// The field freezes at the end of a battle: fuses never run out, bombers
// take no input or damage and stop walking, the roulette and the online
// ready prompt go.
QTX_SCRIPT_FILE(game_battle_over_stop)
QTX_SELF(countdown);
QTX_SELF(control_lock);
QTX_SELF(invincible);
QTX_SELF(invisible);
QTX_SELF(spr);

QTX_SCRIPT(game_battle_over_stop) {
  sidepanel_lock();
  QTX_WITH(obj_bomb) countdown = countdown % 150 + 90000;
  QTX_WITH(obj_bomber) {
    control_lock = -1;
    invincible = -1;
    if (spr == 2) bmbr_set_sprite(1);
    if (spr == 18) bmbr_set_sprite(17);
    invisible = 0;
    if (spr == 37) bmbr_set_sprite(38);
  }
  QTX_WITH(obj_random_item_display) instance_destroy();
  QTX_WITH(obj_online_ready_warning) instance_destroy();
  return V();
}
