#include "game/core/Grid.h"

QTX_SCRIPT_FILE(pirandom)
QTX_GLOBAL(pseudoran);
QTX_SELF(pran_set);
QTX_SELF(pran_value);

// The next number of the caller's private sequence modulo n; the sequence
// reads pseudoran row by row, wrapping from the last row to row 0. With n
// 0 (a pick from an empty list) the draw still advances and gives 0.
QTX_SCRIPT(pirandom) {
  V n = arg(0);
  V row = pseudoran[pran_set];
  V value = row[pran_value];
  V r = n == 0 ? V(0) : value % n;
  pran_value = pran_value + 1;
  if (pran_value >= array_length(row)) {
    pran_value = 0;
    pran_set = (pran_set + 1) % array_length(pseudoran);
  }
  return r;
}
