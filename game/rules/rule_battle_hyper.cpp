#include "game/rules/Rules.h"

// Installs the hyper rule's hooks.
QTX_SCRIPT_FILE(rule_battle_hyper)
QTX_SCRIPT_INDEX(rule_battle_hyper_room_start);
QTX_SCRIPT_INDEX(rule_battle_hyper_step);
QTX_SCRIPT_INDEX(rule_battle_hyper_clock_update);
QTX_SCRIPT_INDEX(rule_battle_hyper_post_frame);
QTX_SCRIPT_INDEX(null_script);

QTX_SCRIPT(rule_battle_hyper) {
  const V ko = null_script_index;
  rule_install_hooks(rule_battle_hyper_room_start_index, rule_battle_hyper_step_index,
                     rule_battle_hyper_clock_update_index, rule_battle_hyper_post_frame_index, &ko);
  return V();
}
