#include "game/bomber/Bomber.h"

// The state's run in a simulation step.
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(dt);

void bmbr_run_state() {
  if (state > -1) {
    ptimer = timer;
    timer += dt;
    script_execute(state);
  }
}
