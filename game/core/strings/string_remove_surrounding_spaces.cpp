#include "game/core/Strings.h"

// Leading, then trailing " " characters removed (only spaces).
QTX_SCRIPT_FILE(string_remove_surrounding_spaces)

QTX_SCRIPT(string_remove_surrounding_spaces) {
  V t = arg(0);
  V n = string_length(t);
  for (V i = 0; i < n; ++i) {
    if (string_char_at(t, 1) != " ") break;
    t = string_delete(t, 1, 1);
  }
  n = string_length(t);
  for (V i = 0; i < n; ++i) {
    if (string_char_at(t, string_length(t)) != " ") break;
    t = string_delete(t, string_length(t), 1);
  }
  return t;
}
