#include "game/core/Lang.h"

QTX_GLOBAL(lang_string);

V lang_text(const V& id) {
  if (!variable_global_exists("lang_string")) return V("");
  V n = clamp(round(id), 0, array_length(lang_string) - 1);
  return lang_string[n];
}

V lang_breaks(const V& text) { return string_replace_all(text, "\\n", "\n"); }

V lang_buttons(const V& text) {
  V t = string_replace_all(text, "[Bv]", chr(23));
  t = string_replace_all(t, "[B>]", chr(24));
  t = string_replace_all(t, "[B^]", chr(25));
  t = string_replace_all(t, "[B<]", chr(26));
  t = string_replace_all(t, "[BS]", chr(27));
  t = string_replace_all(t, "[BA]", chr(28));
  t = string_replace_all(t, "[BB]", chr(29));
  t = string_replace_all(t, "[BC]", chr(30));
  t = string_replace_all(t, "[BD]", chr(31));
  t = string_replace_all(t, "[BL]", chr(22));
  return string_replace_all(t, "[BR]", chr(21));
}
