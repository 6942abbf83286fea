#include "game/render/Render.h"

// Creates an instance at the caller's own depth.
QTX_SCRIPT_FILE(instance_create)
QTX_BUILTIN_VAR(depth);

QTX_SCRIPT(instance_create) { return instance_create_depth(arg(0), arg(1), depth, arg(2)); }
