#include "game/core/Objects.h"
#include "game/qtx/Script.h"

// One frame of the trail behind a sliding bomb: drawn once, gone after
// the draw pass of its frame.

QTX_GLOBAL(bomb_trail_alt_blend);

QTX_EVENT(obj_bomb_kick_trail, Draw_0) {
  if (bomb_trail_alt_blend) {
    gpu_set_blendmode_ext(3, 6);
  } else {
    gpu_set_blendmode(1);
  }
  draw_self();
  gpu_set_blendmode(0);
  return V();
}

QTX_EVENT(obj_bomb_kick_trail, Draw_77) {
  instance_destroy();
  return V();
}
