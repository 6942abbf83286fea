#include "game/core/Buffer.h"

QTX_SCRIPT_FILE(buffer_pread)

QTX_SCRIPT(buffer_pread) { return V(); }
