#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

// A one-shot animation: plays its sprite once at its speed in update
// phase 0, drawn at its position plus its offsets, then goes away. Its
// creator changes these values right after creating it.

QTX_SELF(ev_priority);
QTX_SELF(dt);
QTX_SELF(anime_sprite);
QTX_SELF(anime_index);
QTX_SELF(anime_speed);
QTX_SELF(anime_offx);
QTX_SELF(anime_offy);
QTX_SELF(anime_xscale);
QTX_SELF(anime_yscale);
QTX_SELF(anime_blend);
QTX_SELF(anime_angle);
QTX_SELF(anime_alpha);
QTX_SELF(anime_depth);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(sprite_index);

QTX_EVENT(obj_sprite_anime, Create_0) {
  event_inherited();
  ev_priority[0] = 10;
  anime_sprite = sprite_index;
  anime_index = 0;
  anime_speed = 0.25;
  anime_offx = 8;
  anime_offy = 8;
  anime_xscale = 1;
  anime_yscale = 1;
  anime_blend = 16777215;
  anime_angle = 0;
  anime_alpha = 1;
  anime_depth = -8;
  return V();
}

QTX_EVENT(obj_sprite_anime, Other_10) {
  anime_index += anime_speed * dt;
  if (anime_index >= sprite_get_number(anime_sprite)) instance_destroy();
  return V();
}

QTX_EVENT(obj_sprite_anime, Step_2) {
  set_depth(x, y, anime_depth);
  get_zone_push(x, y);
  return V();
}

QTX_EVENT(obj_sprite_anime, Draw_0) {
  draw_sprite_ext(anime_sprite, floor(anime_index), x + anime_offx, y + anime_offy, anime_xscale, anime_yscale,
                  anime_angle, anime_blend, anime_alpha);
  return V();
}
