#include "game/core/TextFile.h"

QTX_SCRIPT_FILE(file_text_read_realln)

QTX_SCRIPT(file_text_read_realln) {
  V file = arg(0);
  V v = file_text_read_real(file);
  file_text_readln(file);
  return v;
}
