#include "game/core/Lang.h"

QTX_SCRIPT_FILE(lang2)

QTX_SCRIPT(lang2) {
  V text = string_replace_all(lang_text(arg(0)), "[T1]", arg(1));
  return string_replace_all(text, "[T2]", arg(2));
}
