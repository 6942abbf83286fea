#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/render/Render.h"

// Salt grains sinking on a tile: two copies of the animation, the second
// half a frame behind.

QTX_SELF(push_on_grid);
QTX_SELF(frame);
QTX_SELF(frames);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(image_angle);

namespace {
constexpr int kSalt = 2929;
}

QTX_EVENT(obj_bomb_salt, Create_0) {
  event_inherited();
  push_on_grid = 1;
  frame = array(0, -0.5);
  frames = sprite_get_number(sprite_asset(kSalt));
  image_angle = fx_random(360);
  return V();
}

QTX_EVENT(obj_bomb_salt, Step_2) {
  set_depth(x, y, -1);
  get_zone_push(x, y);
  frame[0] = frame[0] + 0.5;
  frame[1] = frame[1] + 0.5;
  if (min(frame[0], frame[1]) >= frames) instance_destroy();
  return V();
}

QTX_EVENT(obj_bomb_salt, Draw_0) {
  for (V i = 0; i <= 1; i += 1) {
    V f = clamp(frame[i], 0, frames - 1);
    if (frame[i] < frames)
      draw_sprite_ext(sprite_asset(kSalt), floor(f), x + 8, y + 8 + floor(f), 1, 1, image_angle, 16777215, 1);
  }
  return V();
}
