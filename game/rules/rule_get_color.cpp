#include "game/rules/Rules.h"

// The rule's colour (0xBBGGRR).
QTX_SCRIPT_FILE(rule_get_color)

QTX_SCRIPT(rule_get_color) {
  static const double kColours[] = {3706944, 12605520, 9466016, 16287808, 28840, 11940};
  return V(kColours[rule_row(arg(0), false)]);
}
