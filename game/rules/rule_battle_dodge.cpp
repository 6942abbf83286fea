#include "game/rules/Rules.h"

// Installs the dodge rule's hooks.
QTX_SCRIPT_FILE(rule_battle_dodge)
QTX_SCRIPT_INDEX(rule_battle_dodge_room_start);
QTX_SCRIPT_INDEX(rule_battle_dodge_step);
QTX_SCRIPT_INDEX(rule_battle_dodge_clock_update);
QTX_SCRIPT_INDEX(rule_battle_dodge_post_frame);
QTX_SCRIPT_INDEX(null_script);

QTX_SCRIPT(rule_battle_dodge) {
  const V ko = null_script_index;
  rule_install_hooks(rule_battle_dodge_room_start_index, rule_battle_dodge_step_index,
                     rule_battle_dodge_clock_update_index, rule_battle_dodge_post_frame_index, &ko);
  return V();
}
