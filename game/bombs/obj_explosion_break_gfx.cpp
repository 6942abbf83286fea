#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/render/Render.h"

// The burst where a flame line hits a wall: shown at the zone push of its
// tile when made, randomly mirrored and turned, one frame every two steps.

QTX_GLOBAL(nes_mode);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_SELF(prev_zone);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);
QTX_BUILTIN_VAR(image_angle);

QTX_EVENT(obj_explosion_break_gfx, Create_0) {
  image_speed = 0;
  image_index = 0;
  if (nes_mode) visible = false;
  prev_zone = -1;
  set_depth(x, y + 8, -8);
  gx = grid_gx(x / 16.0);
  gy = grid_gy(y / 16.0);
  const V zone = tile_map_zone[gx][gy];
  push_x = zone_push_x[zone];
  push_y = zone_push_y[zone];
  push_z = zone_push_z[zone];
  x += push_x;
  y += push_y - push_z;
  x = round(x);
  y = round(y);
  x += 8;
  y += 8;
  image_xscale = choose(-1, 1);
  image_yscale = choose(-1, 1);
  image_angle = random(360);
  return V();
}

QTX_EVENT(obj_explosion_break_gfx, Step_1) {
  if (image_index + 0.5 >= sprite_get_number(sprite_index)) instance_destroy();
  image_index += 0.5;
  return V();
}
