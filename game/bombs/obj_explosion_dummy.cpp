#include "game/bombs/Bombs.h"

// A placeholder that an explosion returns for a moment: gone at its first
// begin step.
QTX_EVENT(obj_explosion_dummy, Step_1) {
  instance_destroy();
  return V();
}
