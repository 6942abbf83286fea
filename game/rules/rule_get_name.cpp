#include "game/core/Lang.h"
#include "game/rules/Rules.h"

// The rule's name: language lines 74 (survival) to 79 (royale).
QTX_SCRIPT_FILE(rule_get_name)

QTX_SCRIPT(rule_get_name) { return lang(74 + rule_row(arg(0), false)); }
