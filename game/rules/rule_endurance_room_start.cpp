#include "game/rules/Rules.h"

// Kept empty: nothing installs or calls it.
QTX_SCRIPT_FILE(rule_endurance_room_start)

QTX_SCRIPT(rule_endurance_room_start) { return V(); }
