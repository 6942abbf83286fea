#include "game/rules/Rules.h"

// The installer of a rule byte; survival for any byte without a row.
QTX_SCRIPT_FILE(rule_get_from_byte)
QTX_SCRIPT_INDEX(rule_battle_survival);
QTX_SCRIPT_INDEX(rule_battle_paint);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(rule_battle_hyper);
QTX_SCRIPT_INDEX(rule_battle_king);
QTX_SCRIPT_INDEX(rule_battle_royale);

QTX_SCRIPT(rule_get_from_byte) {
  const V rules[] = {rule_battle_survival_index, rule_battle_paint_index, rule_battle_dodge_index,
                     rule_battle_hyper_index,    rule_battle_king_index,  rule_battle_royale_index};
  return rules[rule_row(arg(0), true)];
}
