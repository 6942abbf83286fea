#include "game/core/Movement.h"

// A one-shot effect of the flight (wrap flashes, poofs): its creator sets
// its sprite and an_speed, the frames it advances a step.
QTX_BUILTIN_VAR(image_speed);
QTX_SELF(an_speed);

QTX_EVENT(obj_midair_fx, Create_0) {
  image_speed = 0;
  an_speed = 1;
  return V();
}

QTX_EVENT(obj_midair_fx, Step_0) {
  midair_fx_animate();
  return V();
}
