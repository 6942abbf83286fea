#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

// Salt in the classic look, drawn where it is made.

QTX_SELF(push_on_grid);
QTX_SELF(frame);
QTX_SELF(frames);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

namespace {
constexpr int kSaltClassic = 2928;
}

QTX_EVENT(obj_bomb_salt_nes, Create_0) {
  event_inherited();
  push_on_grid = 1;
  frame = 0;
  frames = sprite_get_number(sprite_asset(kSaltClassic));
  return V();
}

QTX_EVENT(obj_bomb_salt_nes, Step_2) {
  set_depth(x, y, -1);
  get_zone_push(x, y);
  frame += 0.5;
  if (frame >= frames) instance_destroy();
  return V();
}

QTX_EVENT(obj_bomb_salt_nes, Draw_0) {
  draw_sprite(sprite_asset(kSaltClassic), floor(frame), x, y);
  return V();
}
