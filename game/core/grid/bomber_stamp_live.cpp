#include "game/core/Grid.h"

QTX_GLOBAL(current_frame);

bool bomber_stamp_live(const V& stamp) { return current_frame < stamp + 4; }
