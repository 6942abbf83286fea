#include "game/bomber/Bomber.h"
#include "game/core/Random.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// Stops the bomber's running looping sound; online every peer stops its
// copy through procedure 804.
QTX_SCRIPT_FILE(bmbr_stop_interrupt_sound)

QTX_SELF(interrupt_sound);

QTX_SCRIPT(bmbr_stop_interrupt_sound) {
  if (interrupt_sound < 0) return V();
  sfx_stop(interrupt_sound);
  interrupt_sound = -1.0;
  if (is_online_play()) netpro_add(804, 0, 0, 0);
  return V();
}
