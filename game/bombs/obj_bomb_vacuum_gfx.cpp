#include "game/core/Easing.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

// The flickering beam of a pulling vacuum bomb, from (x1, y1) to (x2, y2),
// with a ring at each end; it darkens away over 10 frames.

QTX_SELF(x1);
QTX_SELF(y1);
QTX_SELF(x2);
QTX_SELF(y2);
QTX_SELF(timer);
QTX_SELF(time);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_EVENT(obj_bomb_vacuum_gfx, Create_0) {
  x1 = x - 8;
  y1 = y - 8;
  x2 = x + 8;
  y2 = y + 8;
  timer = 0;
  time = 10;
  return V();
}

QTX_EVENT(obj_bomb_vacuum_gfx, Step_1) {
  timer += 1;
  if (timer >= time) instance_destroy();
  return V();
}

QTX_EVENT(obj_bomb_vacuum_gfx, Draw_0) {
  const V t = timer / time;
  draw_set_colour(merge_color(16776960, 0, 0.5 + 0.5 * t));
  const V r = ease_out_sine(1, 8, t);
  gpu_set_blendmode(1);
  for (int i = 0; i < 2; ++i) {
    draw_circle(x1 + fx_random_range(-1, 1), y1 + fx_random_range(-1, 1), r, true);
    draw_circle(x2 + fx_random_range(-1, 1), y2 + fx_random_range(-1, 1), r, true);
    draw_line(x1 + fx_random_range(-2, 2), y1 + fx_random_range(-2, 2), x2 + fx_random_range(-2, 2),
              y2 + fx_random_range(-2, 2));
  }
  gpu_set_blendmode(0);
  return V();
}
