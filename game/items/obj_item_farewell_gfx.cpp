#include "game/core/Assets.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/items/FieldItems.h"
#include "game/render/Render.h"

// The farewell of a burnt item: its icon rises, narrows and fades out over
// 48 frames over a faint dark backing.

QTX_SELF(push_on_grid);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(item_icon_spr);
QTX_SELF(item_frame_spr);
QTX_SELF(item_icon_frame);
QTX_SELF(base_y);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_EVENT(obj_item_farewell_gfx, Create_0) {
  event_inherited();
  push_on_grid = 1;
  timer = 0;
  time = 48;
  item_icon_spr = sprite_asset(SPR_ITEM_SHEET);
  item_frame_spr = sprite_asset(SPR_ITEM_FRAME);
  item_icon_frame = 0;
  base_y = 0;
  return V();
}

QTX_EVENT(obj_item_farewell_gfx, Step_1) {
  timer += 1;
  if (timer >= time) instance_destroy();
  return V();
}

QTX_EVENT(obj_item_farewell_gfx, Step_2) {
  set_depth(x, y, -8);
  get_zone_push(x, y);
  return V();
}

QTX_EVENT(obj_item_farewell_gfx, Draw_0) {
  const V t = min(timer / time, 1);
  const V px = x + 8, py = y + base_y + ease_out_sine(0, -6, t);
  const V narrow = ease_inout_sine(1, 0.75, t);
  const V xscale = ease_in_sine(1, 0, max(0, 5 * t - 4)) * narrow;
  const V fade = max(0, 2 * t - 1);
  if (item_frame_spr != -1) {
    draw_sprite_ext(item_frame_spr, 0, px, py, xscale, narrow, 0, 0, ease_in_sine(0.25, 0, fade));
  }
  draw_sprite_ext(item_icon_spr, item_icon_frame, px, py, xscale, narrow, 0, 16777215, ease_in_sine(1, 0, fade));
  return V();
}
