#include "game/rules/Rules.h"

// The byte a rule travels as; survival's 60 for anything without a row.
QTX_SCRIPT_FILE(rule_get_byte)

QTX_SCRIPT(rule_get_byte) {
  static const int kBytes[] = {60, 31, 119, 203, 12, 251};
  return V(static_cast<double>(kBytes[rule_row(arg(0), false)]));
}
