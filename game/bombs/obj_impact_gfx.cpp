#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

// The flash where an airborne object lands, drawn additively at the zone
// push of its tile, one frame a step until its own frames are shown.

QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_landing_animation);
QTX_SELF(push_on_grid);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(depth_yoffset);
QTX_SELF(depth_type);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_speed);

QTX_EVENT(obj_impact_gfx, Create_0) {
  event_inherited();
  push_on_grid = 1;
  image_speed = 0;
  image_index = 0;
  timer = 0;
  time = sprite_get_number(sprite_index);
  depth_yoffset = -12;
  depth_type = -8;
  gx = grid_gx(x / 16.0);
  gy = grid_gy(y / 16.0);
  x = round(x) + 8;
  y = round(y) + 8;
  if (nes_mode || ds_map_find_value(gfx_aesthetic_landing_animation, gfx_aesthetic) == 0) visible = false;
  return V();
}

QTX_EVENT(obj_impact_gfx, Step_1) {
  timer += 1;
  if (timer >= time) instance_destroy();
  image_index += 1;
  return V();
}

QTX_EVENT(obj_impact_gfx, Step_2) {
  set_depth(x, y + depth_yoffset, depth_type);
  get_zone_push(x, y);
  return V();
}

QTX_EVENT(obj_impact_gfx, Draw_0) {
  gpu_set_blendmode(1);
  draw_self();
  gpu_set_blendmode(0);
  return V();
}
