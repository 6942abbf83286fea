#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_read_any)
QTX_GLOBAL(bomber_grid_any);

QTX_SCRIPT(bomber_grid_read_any) { return V(bomber_stamp_live(bomber_grid_any[arg(0)][arg(1)])); }
