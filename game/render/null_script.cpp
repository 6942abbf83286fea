#include "game/render/Render.h"

// The empty script of every rule hook that a rule leaves unused.
QTX_SCRIPT_FILE(null_script)

QTX_SCRIPT(null_script) { return V(); }
