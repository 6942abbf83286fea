#include "game/core/TextFile.h"

QTX_SCRIPT_FILE(file_text_read_stringln)

QTX_SCRIPT(file_text_read_stringln) {
  V file = arg(0);
  V v = file_text_read_string(file);
  file_text_readln(file);
  return v;
}
