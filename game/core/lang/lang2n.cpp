#include "game/core/Lang.h"

QTX_SCRIPT_FILE(lang2n)

QTX_SCRIPT(lang2n) {
  V text = string_replace_all(lang_text(arg(0)), "[T1]", arg(1));
  text = string_replace_all(text, "[T2]", arg(2));
  return lang_breaks(text);
}
