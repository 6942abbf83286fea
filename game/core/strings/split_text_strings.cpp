#include "game/core/Strings.h"

// Greedy word wrap to a pixel width over the boundaries between words and
// runs of spaces (and colour tags, and newlines in newline mode); in colour
// mode each line starts with the last colour tag of the line before.
QTX_SCRIPT_FILE(split_text_strings)

QTX_SCRIPT(split_text_strings) {
  V text = arg(0), width = arg(1), newlines = arg(2), colours = arg(3);
  if (is_undefined(newlines)) newlines = false;
  if (is_undefined(colours)) colours = false;
  V out = text + " ";
  V scan;
  if (string_char_at(text, string_length(text)) == " ")
    scan = text + "a";
  else
    scan = text + " ";
  V length = string_length(scan);

  V breaks = array();
  V count = 0;
  V s = 1;
  V total = 0;
  for (V i = 1; i <= length + 1; ++i) {
    V prev;
    if (i == 1)
      prev = string_char_at(scan, 1);
    else
      prev = string_char_at(scan, i - 1);
    V cur = string_char_at(scan, i);
    bool boundary = (cur == " " && prev != " ") || (prev == " " && cur != " ") || (cur == "\v" && prev != "\\") ||
                    (newlines && cur == "\n");
    if (boundary) {
      if (newlines && cur == "\n") {
        s = i;
        breaks[count] = i;
        ++count;
        total = 0;
      } else {
        V w = string_width(string_copy(scan, s, i - s));
        total += w;
        if (total >= width || w >= width) {
          breaks[count] = s;
          ++count;
          total = 0;
        } else {
          s = i;
        }
      }
    }
    if (cur == "\v") i += 3;
  }

  if (count == 0) return array(out);
  breaks[count] = length;
  V lines = array();
  V k = 0;
  s = 1;
  for (V j = 0; j <= count; ++j) {
    V b = breaks[j];
    V line = string_copy(out, s, b - s);
    if (newlines) line = string_replace(line, "\n", "");
    lines[k] = line;
    s = b;
    if (string_count(" ", line) != string_length(line)) ++k;
  }

  if (colours) {
    V tag = "";
    for (V j = 0; j < array_length(lines); ++j) {
      lines[j] = tag + lines[j];
      V line = lines[j];
      if (string_pos("\v", line) > 0) tag = string_copy(line, string_last_pos("\v", line), 4);
    }
  }
  return lines;
}
