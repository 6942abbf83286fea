#include "game/rules/Rules.h"

// Installs the survival rule's hooks.
QTX_SCRIPT_FILE(rule_battle_survival)
QTX_SCRIPT_INDEX(rule_battle_survival_room_start);
QTX_SCRIPT_INDEX(rule_battle_survival_step);
QTX_SCRIPT_INDEX(rule_battle_survival_clock_update);
QTX_SCRIPT_INDEX(rule_battle_survival_post_frame);
QTX_SCRIPT_INDEX(null_script);

QTX_SCRIPT(rule_battle_survival) {
  const V ko = null_script_index;
  rule_install_hooks(rule_battle_survival_room_start_index, rule_battle_survival_step_index,
                     rule_battle_survival_clock_update_index, rule_battle_survival_post_frame_index, &ko);
  return V();
}
