#include "game/core/TextFile.h"

QTX_SCRIPT_FILE(file_text_write_line)

QTX_SCRIPT(file_text_write_line) {
  V file = arg(0), value = arg(1);
  file_text_write_string(file, string(value));
  file_text_writeln(file);
  return V();
}
