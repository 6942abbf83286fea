#include "game/core/Grid.h"

QTX_SCRIPT_FILE(check_for_damaging_point_rectangle)

QTX_SCRIPT(check_for_damaging_point_rectangle) { return damaging_point_owner(arg(0), arg(1), arg(2), arg(3), true); }
