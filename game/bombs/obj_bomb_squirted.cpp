#include "game/core/Assets.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"

// A bomb put out by a squirt: six small copies drift apart, spin and fade
// with the simulation's time.

QTX_SELF(push_on_grid);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(dis);
QTX_SELF(dir);
QTX_SELF(sprite);
QTX_SELF(sindex);
QTX_SELF(alpha);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(timer_delta);
QTX_GLOBAL(snd_defuse);

QTX_EVENT(obj_bomb_squirted, Create_0) {
  event_inherited();
  push_on_grid = 1;
  timer = 0;
  time = 28;
  dis = 0;
  dir = fx_random(360);
  sprite = sprite_asset(1357);
  sindex = 0;
  alpha = 0.5;
  sfx_play_ex(snd_defuse);
  return V();
}

QTX_EVENT(obj_bomb_squirted, Step_2) {
  set_depth(x, y, -8);
  get_zone_push(x, y);
  timer += timer_delta;
  const V t = min(1, timer / time);
  dir += timer_delta * ease_out_sine(4, 0.5, t);
  dis = ease_out_sine(0, 4, t);
  alpha = ease_in_sine(0.6, 0, t);
  if (timer >= time) instance_destroy();
  return V();
}

QTX_EVENT(obj_bomb_squirted, Draw_0) {
  for (V a = 0; a < 360; a += 60) {
    V px = round(x + lengthdir_x(dis, dir + a)) + 8, py = round(y + lengthdir_y(dis, dir + a)) + 8;
    draw_sprite_ext(sprite, sindex, px, py, alpha, alpha, 0, 16777215, alpha);
  }
  return V();
}
