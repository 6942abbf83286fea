#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/render/Render.h"

// The impact puff where a bomb lands, arrives or is stopped: centred 8
// pixels right of and below where it is made, with the push of the zone
// under it at that moment.

QTX_SELF(prev_zone);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(anim_speed);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);
QTX_BUILTIN_VAR(sprite_index);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_landing_animation);

QTX_EVENT(obj_bomb_impact_gfx, Create_0) {
  image_speed = 0;
  image_index = 0;
  prev_zone = -1;
  set_depth(x, y, -4);
  gx = clamp(round(x / 16.0), 0, active_map_w_minus_1);
  gy = clamp(round(y / 16.0), 0, active_map_h_minus_1);
  const V zone = tile_map_zone[gx][gy];
  push_x = zone_push_x[zone];
  push_y = zone_push_y[zone];
  push_z = zone_push_z[zone];
  x += push_x;
  y += push_y - push_z;
  x = round(x) + 8;
  y = round(y) + 8;
  if (nes_mode || ds_map_find_value(gfx_aesthetic_landing_animation, gfx_aesthetic) == 0) visible = false;
  image_xscale = fx_choose({V(-1), V(1)});
  image_yscale = fx_choose({V(-1), V(1)});
  anim_speed = 1;
  return V();
}

QTX_EVENT(obj_bomb_impact_gfx, Step_1) {
  if (image_index + anim_speed >= sprite_get_number(sprite_index)) instance_destroy();
  image_index += anim_speed;
  return V();
}

QTX_EVENT(obj_bomb_impact_gfx, Draw_0) {
  gpu_set_blendmode(1);
  draw_self();
  gpu_set_blendmode(0);
  return V();
}
