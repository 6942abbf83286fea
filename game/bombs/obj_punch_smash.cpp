#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/render/Render.h"

// The smash effect: a burst of up to 14 particles thrown out and falling
// back, and a main sprite; the bombs' blow-up burst builds on it.

QTX_SELF(push_on_grid);
QTX_SELF(scale);
QTX_SELF(timer);
QTX_SELF(time);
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
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);
QTX_BUILTIN_VAR(image_angle);
QTX_BUILTIN_VAR(image_alpha);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_smash_animation);

QTX_EVENT(obj_punch_smash, Create_0) {
  event_inherited();
  push_on_grid = 1;
  scale = 0.5;
  timer = 0;
  time = 8;
  image_xscale = fx_choose({V(-1), V(1)}) * 0.25;
  image_yscale = fx_choose({V(-1), V(1)}) * 0.25;
  image_angle = fx_choose({V(0), V(90), V(180), V(270)});
  image_alpha = 0.8;
  base_scale = 1.5;
  main_draw = 1;
  p_grav = 0.12;
  p_fric = 0.96;
  for (V i = 0; i <= 13; i += 1) {
    part_i[i] = 1;
    part_x[i] = 0;
    part_y[i] = 0;
    V xs = fx_random_range(-4, 0);
    part_xs[i] = i % 2 == 1 ? -xs : xs;
    part_ys[i] = fx_random_range(-4, 0);
    part_frame[i] = 0;
    part_frame_speed[i] = fx_random_range(0.25, 0.5);
    part_sprite[i] = sprite_asset(2870);
  }
  active_part = 6;
  if (!fxquality) {
    instance_destroy();
  } else if (object_index != obj_bomb_blowup_gfx && ds_map_find_value(gfx_aesthetic_smash_animation, gfx_aesthetic) == 0) {
    instance_destroy();
  }
  return V();
}

// The particles move, fall and animate; without its main sprite the effect
// ends once no particle is alive, with it once its time has run.
QTX_EVENT(obj_punch_smash, Step_2) {
  set_depth(x - 8, y + 2, -8);
  get_zone_push(x - 8, y - 8);
  bool any_alive = false;
  const V count = min(active_part, array_length(part_x));
  for (V i = 0; i < count; i += 1) {
    if (!part_i[i]) continue;
    any_alive = true;
    part_x[i] = part_x[i] + part_xs[i];
    part_y[i] = part_y[i] + part_ys[i];
    part_ys[i] = part_ys[i] + p_grav;
    part_xs[i] = part_xs[i] * p_fric;
    part_frame[i] = part_frame[i] + part_frame_speed[i];
    if (part_frame[i] >= sprite_get_number(part_sprite[i])) part_i[i] = 0;
  }
  if (main_draw == 0) {
    if (!any_alive) instance_destroy();
  } else {
    timer += 1;
    if (timer >= time) instance_destroy();
  }
  return V();
}
