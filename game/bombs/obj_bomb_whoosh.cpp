#include "game/core/Objects.h"
#include "game/core/Random.h"

// A faint streak behind a flying bomb.

QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(image_angle);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);
QTX_BUILTIN_VAR(image_blend);

QTX_EVENT(obj_bomb_whoosh, Create_0) {
  image_speed = 1;
  image_angle = fx_random(360);
  image_xscale = fx_choose({V(-1), V(1)});
  image_yscale = fx_choose({V(-1), V(1)});
  image_blend = 4210752;
  return V();
}

QTX_EVENT(obj_bomb_whoosh, Draw_0) {
  gpu_set_blendmode(1);
  draw_self();
  gpu_set_blendmode(0);
  return V();
}

QTX_EVENT(obj_bomb_whoosh, Other_7) {
  instance_destroy();
  return V();
}
