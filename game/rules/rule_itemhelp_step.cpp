#include "game/rules/Rules.h"

// Kept empty: nothing installs or calls it.
QTX_SCRIPT_FILE(rule_itemhelp_step)

QTX_SCRIPT(rule_itemhelp_step) { return V(); }
