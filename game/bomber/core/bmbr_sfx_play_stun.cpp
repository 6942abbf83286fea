#include "game/bomber/Bomber.h"
#include "game/core/Random.h"
#include "game/sound/Sound.h"

// One of the stun voices, chosen by the presentation generator: the choice
// changes nothing in the match, and peers that play it or not must keep
// the engine generator in step.
QTX_SCRIPT_FILE(bmbr_sfx_play_stun)

QTX_GLOBAL(vc_stun);

QTX_SCRIPT(bmbr_sfx_play_stun) {
  V voices = vc_stun;
  sfx_play_ex(voices[fx_irandom_range(0, array_length(voices) - 1)]);
  return V();
}
