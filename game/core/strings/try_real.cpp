#include "game/core/Strings.h"

// A typed non-negative number: only spaces, full stops and digits; the
// spaces dropped. The empty string when anything else is typed, when
// nothing is left, or when what is left spells no number.
QTX_SCRIPT_FILE(try_real)

QTX_SCRIPT(try_real) {
  V text = arg(0);
  for (V i = 1; i <= string_length(text); ++i) {
    V c = ord(string_char_at(text, i));
    if (!(c == 32 || c == 46 || (c >= 48 && c <= 57))) return V("");
  }
  text = string_replace_all(text, " ", "");
  if (text == "") return V("");
  V result = "";
  Try([&] { result = real(text); }, [&](const V&) { result = ""; });
  return result;
}
