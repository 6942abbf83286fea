#include "game/bomber/Bomber.h"
#include "game/core/Random.h"
#include "game/sound/Sound.h"

// One of the throw voices, chosen by the presentation generator.
QTX_SCRIPT_FILE(bmbr_sfx_play_throw)

QTX_GLOBAL(vc_throw);

QTX_SCRIPT(bmbr_sfx_play_throw) {
  V voices = vc_throw;
  sfx_play_ex(voices[fx_irandom_range(0, array_length(voices) - 1)]);
  return V();
}
