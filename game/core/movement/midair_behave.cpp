#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

QTX_SCRIPT_FILE(midair_behave)
QTX_GLOBAL(midair_wrap_additional_scr);
QTX_GLOBAL(low_gravity_mode);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dt);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(midair_mode);
QTX_SELF(midair_wrapped);
QTX_SELF(midair_reflected);
QTX_SELF(midair_land_lag);
QTX_SELF(midair_force_bounce);
QTX_SELF(midair_force_end);
QTX_SELF(midair_bounces);
QTX_SELF(midair_bounces_max);
QTX_SELF(midair_juggle);
QTX_SELF(midair_1tile_hop);
QTX_SELF(midair_peak_z);
QTX_SELF(midair_last_dir);
QTX_SELF(midair_pr_bouncy);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_scr_landontop);
QTX_SELF(midair_scr_accessible);
QTX_SELF(midair_scr_land);
QTX_SELF(midair_wraps);
QTX_SELF(anime_param);
QTX_SELF(item);
QTX_SELF(bounce_counter);
QTX_SELF(soft_land);
QTX_SELF(coverup);
QTX_SELF(coverup_bomb);
QTX_SELF(state);
QTX_SELF(draw_shadow);
QTX_SELF(an_speed);
QTX_SELF(bomb_wrap_lock);
QTX_SCRIPT_INDEX(bomb_anime_land);
QTX_SCRIPT_INDEX(bomb_state_post_land);

namespace {
constexpr qtx::Asset kWrapFlash = sprite_asset(960);
constexpr qtx::Asset kPoof = sprite_asset(961);

bool IsHomingItem() { return object_index == obj_item && (item == 124 || item == 126); }

// Bombs may not cross the stage edge while the match controller's lock runs.
bool BombWrapLocked() {
  return midair_is_bomb() && instance_exists(obj_control) && dot(obj_control, bomb_wrap_lock) > 0;
}

// A one-shot effect of the generic effect object.
void Effect(const V& px, const V& py, const V& d, qtx::Asset sprite, const V& speed) {
  QTX_WITH(instance_create_depth(px, py, d, obj_midair_fx)) {
    sprite_index = V(sprite);
    an_speed = speed;
  }
}

// Where a blocked touchdown sends a homing item that has bounced enough:
// a step towards the nearest bomber, alternately across and along.
V HomingDirection(const V& b) {
  V t = is_online_play() ? instance_nearest(x, y, obj_remote_bomber) : instance_nearest(x, y, obj_bomber);
  if (!instance_exists(t)) return b;
  const bool odd = bounce_counter % 2 > 0.5;
  V tgx = dot(t, gx), tgy = dot(t, gy);
  V vertical = tgy < gy ? V(2) : tgy > gy ? V(0) : V(-1);
  if (tgx < gx) return odd && vertical != -1 ? vertical : V(3);
  if (tgx > gx) return odd && vertical != -1 ? vertical : V(1);
  return vertical != -1 ? vertical : b;
}

// The sub-tile part of a zone's offset.
V SubTile(const Global& table, const V& zone) {
  V p = table[zone];
  return p - round(p / 16) * 16;
}

// Ends the flight on the tile and runs the land hook.
void EndFlight() {
  midair_mode = false;
  midair_reflected = 0;
  midair_bounces = midair_bounces_max;
  midair_wrapped = false;
  midair_juggle = false;
  z_scalar = 1;
  if (script_exists(midair_scr_land)) script_execute(midair_scr_land);
}

// The touchdown: through a landing passage, onto the tile (the land-on-top
// hook first), bouncing on, or thrown back from a tile it may not hold.
V Land() {
  if (move_object_wrap_n_zones() && BombWrapLocked()) {
    instance_destroy();
    return V(false);
  }
  gx = tilesy_gx(round(x / 16));
  gy = tilesy_gy(round(y / 16));
  midair_force_bounce = false;
  midair_force_end = false;
  if (tile_map_kind1[gx][gy] == 47) {
    V p = tile_map_param1[gx][gy], z0 = tile_map_zone[gx][gy];
    x += passage_dx[p];
    y += passage_dy[p];
    z += passage_dz[p] / (z_scalar <= 0 ? V(1) : V(z_scalar));
    gx = tilesy_gx(round(x / 16));
    gy = tilesy_gy(round(y / 16));
    V z1 = tile_map_zone[gx][gy];
    x += SubTile(zone_push_x, z0) - SubTile(zone_push_x, z1);
    y += SubTile(zone_push_y, z0) - SubTile(zone_push_y, z1);
    z += SubTile(zone_push_z, z0) - SubTile(zone_push_z, z1);
    return V(false);
  }
  z = 0;
  const bool soft = midair_is_bomb() && soft_land;
  if ((soft || !tilesy_is_ceiling_tile(gx, gy)) && script_exists(midair_scr_landontop))
    script_execute(midair_scr_landontop, gx, gy);
  if (midair_force_end == 1) {
    EndFlight();
    return V(true);
  }
  if (midair_force_end == -1) {
    midair_force_end = 0;
    return V(false);
  }
  const bool open = static_cast<bool>(script_execute(midair_scr_accessible, gx, gy));
  if (open && (soft || !tilesy_is_ceiling_tile(gx, gy)) && !midair_force_bounce) {
    if (!(midair_pr_bouncy && midair_bounces > 0)) {
      move_object_wrap_n_zones();
      xs = 0;
      ys = 0;
      zs = 0;
      midair_mode = false;
      midair_reflected = 0;
      midair_bounces = midair_bounces_max;
      midair_wrapped = false;
      z_scalar = 1;
      if (script_exists(midair_scr_land)) script_execute(midair_scr_land);
      midair_juggle = false;
      return V(true);
    }
    midair_bounces -= 1;
    midair_wrapped = false;
    midair_land_lag = 4;
    midair_juggle = false;
    midair_launch_1tilehop_arc(object_index == obj_bomber ? irandom_range(0, 3) : dirandom_range(0, 3));
    z_scalar = 2;
    x = gx * 16;
    y = gy * 16;
    if (midair_is_bomb()) {
      if (coverup) {
        midair_land_fx(x, y);
        bomb_activate_anime(bomb_anime_land_index, 0);
        state = bomb_state_post_land_index;
        midair_mode = 0;
        return V();
      }
      bomb_register_action(array(3, xs, ys, zs));
      if (!instance_exists(coverup_bomb)) midair_land_fx(x, y);
    }
    return V(false);
  }
  // Blocked: thrown back by one tile the way it came.
  x = gx * 16;
  y = gy * 16;
  if (!nes_mode && visible && !(object_index == obj_bomb && instance_exists(coverup_bomb)) &&
      !(object_index == obj_item && !midair_pr_light)) {
    midair_land_fx(x, y);
    if (object_index == obj_bomber && is_online_play()) netpro_add(800, 0, 0, 0);
  }
  V b = (round(point_direction(0, 0, xs, ys) / 90) + 5) % 4;
  midair_land_lag = 1;
  if (midair_juggle) {
    midair_launch_juggle_arc(b);
    midair_land_lag = 1;
    return V(false);
  }
  if (IsHomingItem()) {
    bounce_counter += 1;
    if (bounce_counter >= min(room_width / 16, room_height / 16)) b = HomingDirection(b);
  }
  midair_launch_1tilehop_arc(b);
  if (midair_is_bomb()) draw_shadow = 0;
  if (!midair_pr_light) {
    z_scalar = 3;
    midair_land_lag = 2;
    if (object_index == obj_item) {
      midair_land_lag = 0;
      z_scalar = low_gravity_mode ? 3 : 0;
    }
  } else {
    z_scalar = 2;
  }
  if (object_index == obj_bomber) z_scalar = 1;
  return V(false);
}
}  // namespace

// One flight step of self: passages through the stage edge, the move,
// deflector tiles, gravity and the steering of the touchdown onto the
// grid; at the floor the touchdown. True when the flight ended.
QTX_SCRIPT(midair_behave) {
  if (z > 9998) return V(false);
  if (midair_land_lag > 0) {
    midair_land_lag = max(midair_land_lag - dt, 0);
    return V(false);
  }
  V ox = x, oy = y;
  V ax = x + push_x, ay = y - z * z_scalar + push_y - push_z;
  V d = depth;
  if (move_object_wrap_n_zones()) {
    if (is_callable(midair_wrap_additional_scr)) call_value(midair_wrap_additional_scr, id);
    if (BombWrapLocked()) midair_wrapped = true;
    if (!midair_wrapped) {
      if (visible) {
        if (object_index == obj_bomber && is_online_play()) {
          V c = net_apixelcord(ox, oy);
          netpro_add(805, c[0], c[1], round(z * z_scalar));
          c = net_apixelcord(x, y);
          netpro_add(805, c[0], c[1], round(z * z_scalar));
        }
        if (!(object_index == obj_bomb && anime_param == 991)) Effect(ax + 8, ay + 8, d - 2, kWrapFlash, 1);
        set_depth(x, y, -8);
        get_zone_push(x, y);
        if (object_index != obj_coverup_bomb)
          Effect(x + push_x + 8, y - z * z_scalar + push_y - push_z + 8, depth - 2, kWrapFlash, 1);
      }
      midair_wrapped = true;
    } else if (IsHomingItem()) {
      midair_wrapped = false;
      midair_reflected = 0;
    } else {
      if (visible && midair_is_bomb()) Effect(ax + 8, ay + 8, d - 2, kPoof, 0.5);
      if (visible && object_index == obj_zizir_violet_bottle) {
        for (int i = 0; i < 3; ++i) {
          V r1 = random_range(-3, 3);
          V r2 = random_range(-3, 3);
          instance_create_depth(ax + 8 + r1, ay + 8 + r2, d - 2, obj_midair_shard);
        }
      }
      instance_destroy();
      return V(false);
    }
  }
  if (x != ox || y != oy) {
    set_depth(x, y, -8);
    get_zone_push(x, y);
  }
  x += xs;
  y += ys;
  if (ys == 0) y = approach(y, round(y / 16) * 16, 0.25);
  if (xs == 0) x = approach(x, round(x / 16) * 16, 0.25);
  gx = tilesy_x(x);
  gy = tilesy_y(y);
  if (tile_map_kind0[gx][gy] == 277) {
    V way = tile_map_dir0[gx][gy];
    bool deflected = false;
    if (way == -1) {
      xs = -xs;
      ys = -ys;
      deflected = true;
    } else if (way == 0 && ys < 0) {
      ys = abs(ys);
      deflected = true;
    } else if (way == 1 && xs < 0) {
      xs = abs(xs);
      deflected = true;
    } else if (way == 2 && ys > 0) {
      ys = -abs(ys);
      deflected = true;
    } else if (way == 3 && xs > 0) {
      xs = -abs(xs);
      deflected = true;
    }
    if (deflected) {
      midair_reflected += 1;
      if (midair_reflected >= 4) {
        if (IsHomingItem()) {
          midair_wrapped = false;
          midair_reflected = 0;
        } else if (object_index != obj_bomber) {
          instance_destroy();
          return V(false);
        } else {
          midair_wraps = max(midair_wraps, 4);
        }
      }
    }
  }
  if (point_distance(0, 0, xs, ys) >= 0.25) midair_last_dir = round(point_direction(0, 0, xs, ys) / 90 + 1) % 4;
  z += zs;
  midair_peak_z = max(z, midair_peak_z);
  V g = midair_get_gravity();
  zs -= g;
  if (!midair_1tile_hop && zs < 0) {
    V px = x, py = y, pz = z, pzs = zs;
    for (int n = 1; n <= 12; ++n) {
      px += xs;
      py += ys;
      pz += pzs;
      pzs -= g;
      if (pz <= 0) {
        x += (round(px / 16) * 16 - px) / n;
        y += (round(py / 16) * 16 - py) / n;
        break;
      }
    }
  }
  midair_force_end = max(midair_force_end, 0);
  if (z <= 0 && zs <= 0) return Land();
  return V(false);
}
