#include "game/core/Commentary.h"

// With the sound object as self: one list of lines per event, in event
// order.
QTX_SCRIPT_FILE(commentary_load)
QTX_SELF(cm);
QTX_SELF(cml);

QTX_SCRIPT(commentary_load) {
  cm[0] = commentary_fill("die");
  cm[1] = commentary_fill("powerup");
  cm[2] = commentary_fill("powered");
  cm[3] = commentary_fill("powerdown");
  cm[4] = commentary_fill("traffic");
  cm[5] = commentary_fill("win");
  cm[6] = commentary_fill("draw");
  cm[7] = commentary_fill("hurry");
  cml = 8;
  return V();
}
