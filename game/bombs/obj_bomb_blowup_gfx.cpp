#include "game/core/Assets.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

// The blow-up burst of an exploding bomb: the smash effect's particles
// without its main sprite, set up by its creator through user event 0.

QTX_SELF(base_scale);
QTX_SELF(main_draw);
QTX_SELF(p_grav);
QTX_SELF(p_fric);
QTX_SELF(part_i);
QTX_SELF(part_x);
QTX_SELF(part_y);
QTX_SELF(part_xs);
QTX_SELF(part_ys);
QTX_SELF(part_frame);
QTX_SELF(part_frame_speed);
QTX_SELF(part_sprite);
QTX_SELF(active_part);
QTX_SELF(multiplier);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(sprite_index);

QTX_EVENT(obj_bomb_blowup_gfx, Create_0) {
  event_inherited();
  base_scale = 1;
  main_draw = 0;
  for (V i = 0; i < array_length(part_x); i += 1) part_sprite[i] = sprite_asset(2869);
  active_part = 8;
  multiplier = 1;
  p_grav = 0.105;
  p_fric = 0.975;
  return V();
}

// Set-up after the creator's values: speeds by the multiplier, frames
// started at random (presentation), the creator's sprite.
QTX_EVENT(obj_bomb_blowup_gfx, Other_10) {
  for (V i = 0; i < array_length(part_x); i += 1) {
    part_xs[i] = part_xs[i] * multiplier;
    part_ys[i] = part_ys[i] * multiplier;
    part_frame_speed[i] = part_frame_speed[i] * 1.4;
    part_frame[i] = fx_random(1);
    if (multiplier < 1.1) part_frame[i] = part_frame[i] + 0.5;
    part_sprite[i] = sprite_index;
  }
  return V();
}

QTX_EVENT(obj_bomb_blowup_gfx, Draw_0) {
  const V n = sprite_get_number(part_sprite[0]);
  gpu_set_blendmode(1);
  const V count = min(active_part, array_length(part_xs));
  for (V i = 0; i < count; i += 1) {
    if (!part_i[i]) continue;
    if (part_frame[i] < n - 1.5) {
      draw_sprite(part_sprite[i], n - 2, round(x + part_x[i] - part_xs[i] * 0.5),
                  round(y + part_y[i] - part_ys[i] * 0.5));
    }
    draw_sprite(part_sprite[i], floor(part_frame[i]), round(x + part_x[i]), round(y + part_y[i]));
  }
  gpu_set_blendmode(0);
  return V();
}
