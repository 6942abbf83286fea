#include "game/core/Easing.h"
#include "game/items/FieldItems.h"

QTX_SCRIPT_FILE(item_tsa_animate)
QTX_SELF(border_frame);
QTX_SELF(timer);
QTX_SELF(dt);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);

// The tsa look: the icon rises 8 pixels over 14 steps, then bobs 2 pixels
// around that height with a period of 90 steps.
QTX_SCRIPT(item_tsa_animate) {
  border_frame = (border_frame + dt * 0.25) % 5;
  timer += dt;
  shy = -8;
  scx = 1;
  scy = 1;
  if (timer < 14) {
    shy = ease_inout_sine(0, -8, timer / 14.0);
  } else {
    shy = lengthdir_y(2, (timer - 14) * 4) - 8;
  }
  return V();
}
