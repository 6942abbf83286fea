#include "game/rules/Rules.h"

// The frame of the rule's icon in the rule-icon sprite.
QTX_SCRIPT_FILE(rule_get_image_index)

QTX_SCRIPT(rule_get_image_index) { return V(static_cast<double>(rule_row(arg(0), false))); }
