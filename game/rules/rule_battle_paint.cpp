#include "game/rules/Rules.h"

// Installs the paint rule's hooks.
QTX_SCRIPT_FILE(rule_battle_paint)
QTX_SCRIPT_INDEX(rule_battle_paint_room_start);
QTX_SCRIPT_INDEX(rule_battle_paint_step);
QTX_SCRIPT_INDEX(rule_battle_paint_clock_update);
QTX_SCRIPT_INDEX(rule_battle_paint_post_frame);
QTX_SCRIPT_INDEX(rule_battle_paint_ko);

QTX_SCRIPT(rule_battle_paint) {
  const V ko = rule_battle_paint_ko_index;
  rule_install_hooks(rule_battle_paint_room_start_index, rule_battle_paint_step_index,
                     rule_battle_paint_clock_update_index, rule_battle_paint_post_frame_index, &ko);
  return V();
}
