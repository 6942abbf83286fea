#include "game/core/Strings.h"

// Array-sort order: longer strings first.
QTX_SCRIPT_FILE(sort_string_length)

QTX_SCRIPT(sort_string_length) { return string_length(arg(1)) - string_length(arg(0)); }
