#include "game/core/Grid.h"

QTX_SCRIPT_FILE(prandom_init)
QTX_GLOBAL(pseudoran);
QTX_SELF(pran_set);
QTX_SELF(pran_value);

// Starts the caller's private sequence at row n of pseudoran. A negative
// n counts back from the last row, so that every start names a row.
QTX_SCRIPT(prandom_init) {
  V rows = array_length(pseudoran);
  V set = arg(0) % rows;
  if (set < 0) set = set + rows;
  pran_set = set;
  pran_value = 0;
  return V();
}
