#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"
#include "game/rules/Rules.h"

// The item-help room: the survival hooks installed, the arena prepared as
// for a battle without bombers, no match clock, the scene's controller.
QTX_SCRIPT_FILE(rule_itemhelp_room_start)
QTX_GLOBAL(game_rule);
QTX_GLOBAL(battle_mode);
QTX_SELF(time_countdown);
QTX_SELF(state);
QTX_SCRIPT_INDEX(rule_battle_survival);

QTX_SCRIPT(rule_itemhelp_room_start) {
  game_rule = rule_battle_survival_index;
  script_execute(game_rule);
  battle_mode = 0.0;
  game_set_standard_viewsetup();
  tilesy_standardize_arena();
  tilesy_absorb_objects();
  tilesy_soft_prepare_layers();
  game_prepare_soft();
  tilesy_soft_render_all();
  instance_create_depth(0, 0, 0, obj_fade_in);
  time_countdown = 0.0;
  instance_create_depth(0, 0, -100, obj_itemhelp_control);
  state = int64_t{2};
  return V();
}
