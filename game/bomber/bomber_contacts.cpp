#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"

// What moves a bomber besides its buttons and what it reacts to where it
// stands: push forces, the re-centring of the bomb change, sliding floors
// and conveyors, the crowd push, the stay-in-tile scripts, repellers,
// mergers, tile entry and the bomber occupancy grid.

QTX_SELF(push_force_x);
QTX_SELF(push_force_y);
QTX_SELF(push_type);
QTX_SELF(can_push);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(can_walk);
QTX_SELF(invincible);
QTX_SELF(key);
QTX_SELF(spr);
QTX_SELF(slide);
QTX_SELF(oshikura);
QTX_SELF(state);
QTX_SELF(repel_alternate);
QTX_SELF(player);
QTX_SELF(merger_countdown);
QTX_SELF(merger_bomber);
QTX_SELF(flash);
QTX_SELF(flash_light);
QTX_SELF(zizir_lock_gx);
QTX_SELF(zizir_lock_gy);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dt);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(bmbr_stay_in_tile0_map);
QTX_GLOBAL(bmbr_stay_in_tile1_map);
QTX_GLOBAL(col_list);

QTX_SCRIPT_INDEX(accessible_bomber_unsafe);
QTX_SCRIPT_INDEX(bmbr_state_zizir_green_dash);

namespace {

// The direction of the push forces, reckoned in single precision
// (right 1, up 2, left 3, down 0).
V push_dir() {
  const float a = static_cast<float>(point_direction(0, 0, push_force_x, push_force_y).Num());
  return round(V(static_cast<double>(a * 0.011111111f + 1.0f))) % 4;
}

// The forces stop against a blocked tile once the bomber is within 2
// pixels of its tile's origin on the push's axis.
bool push_stops() {
  const V d = push_dir();
  const V t = tneighd(array(gx, gy), d);
  if (accessible_bomber_unsafe(t[0], t[1])) return false;
  return (d == 1 || d == 3) ? abs(x - gx * 16) < 2 : abs(y - gy * 16) < 2;
}

void stop_pushing() {
  push_force_x = 0;
  push_force_y = 0;
}

void decay(const V& amount) {
  push_force_x = approach(push_force_x, 0, amount);
  push_force_y = approach(push_force_y, 0, amount);
}

// One move along an axis; true when it ended on the tile's origin in
// front of an electric wall.
bool push_move(const V& d, const V& force) {
  tilesy_movement_move(d, abs(force), 0, 0);
  tilesy_movement_step();
  const bool on_origin = (d == 1 || d == 3) ? x == gx * 16 : y == gy * 16;
  if (!on_origin) return false;
  const V t = tneighd(array(gx, gy), d);
  return tile_map_kind1[t[0]][t[1]] == 40;
}

}  // namespace

void bomber_push_forces() {
  if (!can_ground || !can_push) {
    push_type = 0;
    stop_pushing();
    return;
  }
  if (push_force_x == 0 && push_force_y == 0) return;
  bool wall = false;
  tilesy_movement_clear(accessible_bomber_unsafe_index);
  if (push_force_x > 0) wall = push_move(1, push_force_x) || wall;
  if (push_force_x < 0) wall = push_move(3, push_force_x) || wall;
  if (push_force_y > 0) wall = push_move(0, push_force_y) || wall;
  if (push_force_y < 0) wall = push_move(2, push_force_y) || wall;
  tilesy_movement_post();
  if (push_type == 0) {
    decay(0.25);
  } else if (push_type == 1) {
    if (key[(push_dir() + 2) % 4]) push_type = 2;
    if (push_stops()) stop_pushing();
  } else if (push_type == 2 || push_type == 3) {
    decay(push_type == 2 ? V(0.25) : V(0.22));
    if (push_stops()) stop_pushing();
  } else if (push_type == 4) {
    decay(0.125);
    if (invincible <= 2) invincible += 4;
    if (push_stops()) {
      stop_pushing();
      if (invincible < 7) invincible = 1;
    }
  }
  if (wall) {
    bmbr_electric_stun();
    stop_pushing();
  }
}

void bomber_bomb_change_recenter() {
  if (spr == 37 && can_walk && !key[0] && !key[1] && !key[2] && !key[3] && tile_map_kind0[gx][gy] != 256) {
    x = approach(x, gx * 16, 0.5);
    y = approach(y, gy * 16, 0.5);
  }
}

void bomber_floor_tiles() {
  const V k0 = tile_map_kind0[gx][gy];
  if (k0 == 263) {
    if (tile_map_param0[gx][gy] == 2) slide = 1;
  } else if (k0 == 256) {
    if (can_push) tilesy_movement_conveyor_allow_diagonal(accessible_bomber_unsafe_index);
  }
}

void bomber_online_crowd_push() {
  if (oshikura && is_online_play()) bmbr_oshikura(x, y, -1);
}

void bomber_stay_in_tile() {
  const V k0 = tile_map_kind0[gx][gy];
  if (ds_map_exists(bmbr_stay_in_tile0_map, k0)) script_execute(ds_map_find_value(bmbr_stay_in_tile0_map, k0));
  const V k1 = tile_map_kind1[gx][gy];
  if (ds_map_exists(bmbr_stay_in_tile1_map, k1)) script_execute(ds_map_find_value(bmbr_stay_in_tile1_map, k1));
}

void bomber_repel() {
  if (!can_push || !instance_exists(obj_repel) || state == bmbr_state_zizir_green_dash_index) return;
  const V me_player = player, bx = x, by = y;
  V sx = 0, sy = 0, count = 0;
  QTX_WITH(obj_repel) {
    if (player != me_player && point_distance(x - 8, y - 8, bx, by) <= 50) {
      sx += x - 8;
      sy += y - 8;
      ++count;
    }
  }
  if (count <= 0) return;
  const V cx = sx / count, cy = sy / count;
  if (!(abs(x - cx) > 7 || abs(y - cy) > 7)) return;
  tilesy_movement_clear(accessible_bomber_unsafe_index);
  const float pd = static_cast<float>(point_direction(cx, cy, x, y).Num());
  const V a = round(V(static_cast<double>(pd * 0.022222223f))) % 8;
  const V s = lerp(0.7, 0.45, clamp(point_distance(x, y, cx, cy) / 50, 0, 1));
  V d;
  if (a % 2 == 0) {
    d = (floor(a * 0.5) + 1) % 4;
  } else {
    repel_alternate = !repel_alternate;
    d = repel_alternate ? (floor(a * 0.5) + 2) % 4 : (floor(a * 0.5) + 1) % 4;
  }
  tilesy_movement_move(d, s, 0, 0);
  tilesy_movement_post();
}

void bomber_merger_contacts() {
  if (merger_countdown <= 0) return;
  merger_countdown = max(merger_countdown - dt, 0);
  if (merger_countdown < 100) {
    if (merger_countdown % 4 < 2) flash_light = 5;
  } else if (merger_countdown % 8 < 4) {
    const V f = floor(merger_countdown % 8);
    if (f == 0 || f == 3)
      flash_light = 5;
    else
      flash = 5;
  }
  ds_list_clear(col_list);
  collision_rectangle_list(x + 5.5, y + 5.5, x + 9.5, y + 9.5, obj_bomber, false, true, col_list, false);
  for (V k = 0; k < ds_list_size(col_list); ++k) {
    const V b = ds_list_find_value(col_list, k);
    if (dot(b, can_ground) && dot(b, can_interact) && dot(b, invincible) == 0 && dot(b, merger_countdown) == 0)
      bmbr_merger_inhale(dot(b, id));
  }
  ds_list_clear(col_list);
  if (merger_countdown <= 0 || ds_list_size(merger_bomber) >= instance_number(obj_bomber) - 1) {
    bmbr_merger_unmerge();
    merger_countdown = 0;
  }
}

void bomber_tile_entry(const BomberStep& step) {
  if (gx == step.start_gx && gy == step.start_gy) return;
  bool linked = abs(gx - step.start_gx) <= 1 && abs(gy - step.start_gy) <= 1;
  for (V k = 0; !linked && k < 4; ++k) {
    const V t = tneighd(array(gx, gy), k);
    linked = t[0] == step.start_gx && t[1] == step.start_gy;
  }
  if (!linked) return;
  zizir_lock_gx = 0;
  zizir_lock_gy = 0;
  bmbr_entered_tile(gx, gy, step.start_gx, step.start_gy);
}

void bomber_grid_mark() {
  if (!is_online_play() && accessible_bomb_unsafe(gx, gy)) bomber_grid_place(gx, gy, player);
}
