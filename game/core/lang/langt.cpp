#include "game/core/Lang.h"

// Optional sections <<Tk>> ... <</Tk>>: flag k true cuts section k out,
// false keeps its content without the tags.
QTX_SCRIPT_FILE(langt)

QTX_SCRIPT(langt) {
  V text = lang_text(arg(0));
  V flags = arg(1);
  for (V k = 0; k < array_length(flags); ++k) {
    V open = "<<T" + string(k) + ">>";
    V close = "<</T" + string(k) + ">>";
    if (flags[k]) {
      V a = string_pos(open, text);
      V b = string_pos(close, text);
      text = string_delete(text, a, b + string_length(close) - a);
    } else {
      text = string_replace(text, open, "");
      text = string_replace(text, close, "");
    }
  }
  return text;
}
