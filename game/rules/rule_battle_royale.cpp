#include "game/rules/Rules.h"

// Installs the royale rule's hooks.
QTX_SCRIPT_FILE(rule_battle_royale)
QTX_SCRIPT_INDEX(rule_battle_royale_room_start);
QTX_SCRIPT_INDEX(rule_battle_royale_step);
QTX_SCRIPT_INDEX(rule_battle_royale_clock_update);
QTX_SCRIPT_INDEX(rule_battle_royale_post_frame);
QTX_SCRIPT_INDEX(rule_battle_royale_ko);

QTX_SCRIPT(rule_battle_royale) {
  const V ko = rule_battle_royale_ko_index;
  rule_install_hooks(rule_battle_royale_room_start_index, rule_battle_royale_step_index,
                     rule_battle_royale_clock_update_index, rule_battle_royale_post_frame_index, &ko);
  return V();
}
