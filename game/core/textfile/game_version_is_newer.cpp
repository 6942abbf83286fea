#include "game/core/TextFile.h"

// Version texts such as "0.7.8b": the digits joined into one number, plus
// a tenth per letter a to h at the end.
QTX_SCRIPT_FILE(game_version_is_newer)
QTX_GLOBAL(game_version);

QTX_SCRIPT(version_code_string_into_real) {
  V text = arg(0);
  V v = real(string_digits(text));
  V c = string_char_at(text, string_length(text));
  if (c == "a") v += 0.1;
  if (c == "b") v += 0.2;
  if (c == "c") v += 0.3;
  if (c == "d") v += 0.4;
  if (c == "e") v += 0.5;
  if (c == "f") v += 0.6;
  if (c == "g") v += 0.7;
  if (c == "h") v += 0.8;
  return v;
}

QTX_SCRIPT(game_version_is_newer) {
  V a = version_code_string_into_real(arg(0));
  V g = version_code_string_into_real(game_version);
  return V(g >= a);
}
