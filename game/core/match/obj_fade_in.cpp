#include "game/core/Objects.h"
#include "game/render/Render.h"

// The fade-in: a black cover lifted over twelve steps.
QTX_SELF(time);
QTX_SELF(timer);
QTX_SELF(alpha);
QTX_BUILTIN_VAR(depth);

QTX_EVENT(obj_fade_in, Create_0) {
  depth = -10000.0;
  time = 12.0;
  timer = 0.0;
  alpha = 1.0;
  return V();
}

QTX_EVENT(obj_fade_in, Step_0) {
  timer += 1;
  alpha = clamp(1 - timer / time, 0, 1);
  if (timer >= time) instance_destroy();
  return V();
}

QTX_EVENT(obj_fade_in, Draw_0) {
  set_screen_matrix();
  draw_set_colour(0);
  draw_set_alpha(alpha);
  draw_rectangle(0, -16, 320, 240, false);
  draw_set_alpha(1);
  reset_screen_matrix();
  return V();
}
