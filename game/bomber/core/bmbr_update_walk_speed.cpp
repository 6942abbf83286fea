#include "game/bomber/Bomber.h"
#include "game/core/Assets.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"

// The bomber's walking speed in pixels per step, from its mount, floor,
// protection, speed steps, speed level and the match's speed settings.
// Speed diseases write it themselves every step and are left alone here.
QTX_SCRIPT_FILE(bmbr_update_walk_speed)

QTX_GLOBAL(speed_scaling);
QTX_GLOBAL(time_flux);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_param0);
QTX_SELF(steed);
QTX_SELF(zizir_countdown);
QTX_SELF(disease);
QTX_SELF(pr_speed);
QTX_SELF(pr_speed_cycle);
QTX_SELF(invincible_bomb);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(state);
QTX_SELF(walk_speed);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(room);
QTX_SCRIPT_INDEX(bmbr_state_zizir_violet_throw);

namespace {

// Case 7: a positive level by the speed-scaling setting, then the time flux.
V level_speed(const V& p) {
  V speed;
  if (speed_scaling == 2) {
    speed = 1.5;
  } else {
    V raw;
    if (speed_scaling == 3)
      raw = min(4.2, 1.2 + 0.2 * (p - 1));
    else if (speed_scaling == 1)
      raw = min(4.2, 1.35 + 0.15 * (p - 1));
    else
      raw = min(3.2, 1 + 0.08 * (p - 1) + 0.04 * V(p > 1 ? 1 : 0));
    speed = max(0.5, min(6, raw));
  }
  if (time_flux == 0) speed = clamp(speed * 0.5, 0.75, 6);
  if (time_flux == 2) speed = clamp(speed * 2, 0.75, 6);
  return speed;
}

V base_speed() {
  if (steed == 10) return pr_speed <= 0 ? V(0.6) : V(0.82);
  if (tile_map_kind0[gx][gy] == 263 && tile_map_param0[gx][gy] == 1) return 0.75;
  if (invincible_bomb > 0) return 0.75;
  if (pr_speed_cycle >= 0 && pr_speed_cycle < 5) {
    pr_speed_cycle = floor(pr_speed_cycle);
    return array(0.5, 0.75, 1.25, 2.0, 3.0)[pr_speed_cycle];
  }
  if (instance_exists(obj_speed_stage)) return lerp(1, 4, clamp(1 + (pr_speed - 1) / 8, 0, 1));
  if (pr_speed <= 0) return 0.75 + 0.1 * speed_scaling;
  return level_speed(pr_speed);
}

}  // namespace

QTX_SCRIPT(bmbr_update_walk_speed) {
  const V prev = walk_speed;
  if (steed == 8 && zizir_countdown > 0) {
    walk_speed = 0.5;
    return V();
  }
  if (disease[2] || disease[1] || disease[3]) return V();
  walk_speed = base_speed();
  if (state == bmbr_state_zizir_violet_throw_index) walk_speed = min(1, walk_speed);
  if (room == room_asset(rm_itemhelp)) {
    if (invincible_bomb > 0)
      walk_speed = 0.75;
    else if (pr_speed < 1)
      walk_speed = 0.8;
    else if (pr_speed > 2)
      walk_speed = 1.4;
    else if (pr_speed > 1)
      walk_speed = 1.1;
    else
      walk_speed = 1.0;
    return V();
  }
  if (prev < 0.75 && walk_speed > prev) {
    x = round(x);
    y = round(y);
  }
  return V();
}
