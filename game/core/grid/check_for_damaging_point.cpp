#include "game/core/Grid.h"

QTX_SCRIPT_FILE(check_for_damaging_point)

QTX_SCRIPT(check_for_damaging_point) { return damaging_point_owner(arg(0), arg(1), V(), V(), false); }
