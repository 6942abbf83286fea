#include "game/core/Strings.h"

// The lines between "\n" characters; no empty last line after a final
// "\n", no element for the empty text.
QTX_SCRIPT_FILE(string_split_into_array_by_newlines)

QTX_SCRIPT(string_split_into_array_by_newlines) {
  V t = arg(0);
  V lines = array();
  V line = "";
  V n = 0;
  for (V i = 1; i <= string_length(t); ++i) {
    V c = string_char_at(t, i);
    if (c == "\n") {
      lines[n] = line;
      ++n;
      line = "";
    } else {
      line += c;
      lines[n] = line;
    }
  }
  return lines;
}
