#include "game/core/Assets.h"
#include "game/core/Draw.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/items/FieldItems.h"
#include "game/render/Render.h"

// The plate of an item taken off the field: it shrinks away over 10
// frames (saturn look) or 20 (the others), on its shrinking shadow.

QTX_SELF(push_on_grid);
QTX_SELF(xs);
QTX_SELF(z);
QTX_SELF(angle);
QTX_SELF(item);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(item_aesthetic);

QTX_EVENT(obj_item_vanish, Create_0) {
  event_inherited();
  push_on_grid = 1;
  z = 16 / 3.0;
  if (item_aesthetic == 0) z = 0;
  xs = 1;
  angle = 0;
  item = 1;
  set_depth(x, y, -8);
  get_zone_push(x, y);
  return V();
}

QTX_EVENT(obj_item_vanish, Step_0) {
  xs -= item_aesthetic == 1 ? V(0.1) : V(0.05);
  if (xs <= 0) instance_destroy();
  return V();
}

QTX_EVENT(obj_item_vanish, Step_2) {
  get_zone_push(x, y);
  return V();
}

QTX_EVENT(obj_item_vanish, Draw_0) {
  draw_sprite_ext(sprite_asset(SPR_SHADOW), 0, x + 8 - 8 * xs, y + 12 - 12 * xs, xs, xs, 0, 16777215, 1);
  draw_item_ext(item, x + 8, y + 8 - 1.5 * z, xs, xs, angle, 16777215, 1);
  return V();
}
