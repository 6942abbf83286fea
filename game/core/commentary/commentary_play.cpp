#include "game/core/Commentary.h"
#include "game/core/Objects.h"
#include "game/sound/Sound.h"

// One line of the event at most: none when the announcer or sound is off,
// none one time in eight, else a random line of the event at a random
// pitch. A line whose file did not load is not a sound and stays silent.
QTX_SCRIPT_FILE(commentary_play)
QTX_GLOBAL(vc_type);
QTX_GLOBAL(sound_mode);
QTX_SELF(cm);

QTX_SCRIPT(commentary_play) {
  V event = arg(0);
  if (vc_type <= 0) return V();
  if (sound_mode == 0) return V();
  if (random(8) < 1) return V();
  QTX_WITH(obj_fmod) {
    V list = cm[event];
    if (ds_list_empty(list)) return V();
    V i = floor(random(ds_list_size(list)));
    V handle = ds_list_find_value(list, i);
    V pitch;
    if (vc_type >= 2)
      pitch = random_range(0.25, 2);
    else
      pitch = random_range(0.98, 1.02);
    if (is_array(handle)) sfx_play_pitch(handle, pitch);
  }
  return V();
}
