#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_sine)

QTX_SCRIPT(ease_out_sine) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  // The quintic ease-out, as the game has always drawn it.
  return (c * (power(t - 1, 5) + 1)) + s;
}
