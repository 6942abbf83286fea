#include "game/bomber/Bomber.h"
#include "game/core/Movement.h"
#include "game/sound/Sound.h"

// The carrier swallows a bomber: it hops into the carrier and disappears.
QTX_SCRIPT_FILE(bmbr_merger_inhale)

QTX_GLOBAL(vc_merged);
QTX_SELF(merger_bomber);
QTX_BUILTIN_VAR(visible);

QTX_SCRIPT(bmbr_merger_inhale) {
  const V target = arg(0);
  sfx_play_ex(vc_merged);
  ds_list_add(merger_bomber, target);
  QTX_WITH(target) {
    midair_launch_custom_arc(1, 1, 1, 0.5, 0.5, 0.5, 0.25);
    visible = false;
  }
  return V();
}
