#include "game/core/Lang.h"

QTX_SCRIPT_FILE(lang2b)

QTX_SCRIPT(lang2b) {
  V text = lang_buttons(lang_text(arg(0)));
  text = string_replace_all(text, "[T1]", arg(1));
  text = string_replace_all(text, "[T2]", arg(2));
  return lang_breaks(text);
}
