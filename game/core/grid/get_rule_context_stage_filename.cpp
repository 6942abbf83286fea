#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_rule_context_stage_filename)
QTX_GLOBAL(game_rule);
QTX_SCRIPT_INDEX(rule_battle_paint);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(rule_battle_hyper);
QTX_SCRIPT_INDEX(rule_battle_king);
QTX_SCRIPT_INDEX(rule_battle_royale);

// The base name of a stage's override file under the active rule: one file
// for each of five rules, one shared by every other rule.
QTX_SCRIPT(get_rule_context_stage_filename) {
  V stage = arg(0);
  V name = is_string(stage) ? stage : room_get_name(stage);
  V rule = game_rule;
  if (rule == rule_battle_paint_index) return "PAINT_" + name;
  if (rule == rule_battle_dodge_index) return "DODGE_" + name;
  if (rule == rule_battle_hyper_index) return "HYPER_" + name;
  if (rule == rule_battle_king_index) return "KING_" + name;
  if (rule == rule_battle_royale_index) return "ROYALE_" + name;
  return name;
}
