#include "game/bomber/Bomber.h"

// Switches the bomber into a state: the old state is left (its end script
// runs), timer starts at 0 and the new state's entry run happens at once.
// The state that is already current is not restarted.
QTX_SCRIPT_FILE(bmbr_activate_state)

QTX_SELF(state);
QTX_SELF(timer);

QTX_SCRIPT(bmbr_activate_state) {
  const V new_state = arg(0);
  if (state == new_state) return V();
  bmbr_revert_state();
  state = new_state;
  timer = 0.0;
  script_execute(new_state);
  return V();
}
