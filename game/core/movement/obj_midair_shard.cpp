#include "game/core/Assets.h"
#include "game/core/Movement.h"

// A shard of a bottle that left the stage: plays its picture once.
QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(sprite_index);
QTX_SELF(an_speed);

QTX_EVENT(obj_midair_shard, Create_0) {
  image_speed = 0;
  sprite_index = V(sprite_asset(966));
  an_speed = 0.5;
  return V();
}

QTX_EVENT(obj_midair_shard, Step_0) {
  midair_fx_animate();
  return V();
}
