#include "game/rules/Rules.h"

QTX_SCRIPT_FILE(rule_set_from_byte)
QTX_GLOBAL(game_rule);

QTX_SCRIPT(rule_set_from_byte) {
  game_rule = rule_get_from_byte(arg(0));
  return V();
}
