#include "game/rules/Rules.h"

// Row 0 is survival, the fallback; the others are tried in the order
// paint, dodge, hyper, king, royale.
QTX_SCRIPT_INDEX(rule_battle_paint);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(rule_battle_hyper);
QTX_SCRIPT_INDEX(rule_battle_king);
QTX_SCRIPT_INDEX(rule_battle_royale);

int rule_row(const V& key, bool by_byte) {
  static const int kBytes[] = {31, 119, 203, 12, 251};
  const V rules[] = {rule_battle_paint_index, rule_battle_dodge_index, rule_battle_hyper_index,
                     rule_battle_king_index, rule_battle_royale_index};
  for (int i = 0; i < 5; ++i)
    if (key == (by_byte ? V(kBytes[i]) : rules[i])) return i + 1;
  return 0;
}
