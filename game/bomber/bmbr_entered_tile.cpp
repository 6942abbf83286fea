#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// What a stage does to a bomber that arrives on a tile: the block layer
// first (pits, hops, springs, warps, grass, hoops), then the floor (boost,
// speed and pause panels, the surprise floor, trapdoors, the sb1 spring,
// the nutcracker hop and the train's launch tiles).

QTX_SCRIPT_FILE(bmbr_entered_tile)
QTX_SELF(state);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(midair_mode);
QTX_SELF(last_warp_gx);
QTX_SELF(last_warp_gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(walk_update_next);
QTX_SELF(pr_speed_cycle);
QTX_SELF(push_force_x);
QTX_SELF(push_force_y);
QTX_SELF(push_type);
QTX_SELF(freeze);
QTX_SELF(disease);
QTX_SELF(disease_lock);
QTX_SELF(disease_countdown);
QTX_SELF(can_walk);
QTX_SELF(spr);
QTX_SELF(cling_x);
QTX_SELF(target_x);
QTX_SELF(target_y);
QTX_SELF(target_object);
QTX_SELF(animation);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(image_index);

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_object0);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_GLOBAL(snd_spring);
QTX_GLOBAL(snd_sarvik_stone);
QTX_GLOBAL(snd_current);
QTX_GLOBAL(snd_skull);
QTX_GLOBAL(snd_seesaw2);

QTX_SCRIPT_INDEX(bmbr_state_ko);
QTX_SCRIPT_INDEX(bmbr_state_fountain_spring);
QTX_SCRIPT_INDEX(bmbr_state_sb1_spring);
QTX_SCRIPT_INDEX(bmbr_entered_tile_train_landing);

namespace {

void hop(const V& tx, const V& ty, const V& d) {
  x = tx * 16;
  y = ty * 16;
  midair_mode = false;
  midair_launch_1tilehop_arc(d);
}

// Every instance that a grid object slot names, told that the bomber came.
void tell_arrival(const V& target, bool set_target) {
  const V me = id;
  QTX_WITH(target) {
    if (set_target) target_object = me;
    event_user(15);
  }
}

// Block layer; true when the floor is not examined.
bool block_layer(const V& tx, const V& ty, bool changed, const V& d) {
  const V k1 = tile_map_kind1[tx][ty];
  if (k1 == 26 || k1 == 45 || k1 == 34) {
    bmbr_instant_ko(-1);
    return true;
  }
  if (k1 == 12 || k1 == 38 || k1 == 18) {
    if (k1 != 18) sfx_play_ex(k1 == 38 ? V(snd_sarvik_stone) : V(snd_spring));
    hop(tx, ty, d);
    return true;
  }
  if (k1 == 7) {
    sfx_play_ex(snd_spring);
    x = tx * 16;
    y = ty * 16;
    if (is_online_play()) netpro_add(202, net_axcord(gx, gy), net_aycord(gx, gy), dir);
    midair_mode = false;
    midair_launch_spring_arc(d);
    QTX_WITH(tile_map_object1[tx][ty]) image_index = 1;
    return true;
  }
  if (k1 == 20) {
    bmbr_activate_state(bmbr_state_fountain_spring_index);
    return true;
  }
  if (k1 == 32) {
    if (changed && !(last_warp_gx == tx && last_warp_gy == ty)) {
      last_warp_gx = tx;
      last_warp_gy = ty;
      const V o = tile_map_object1[tx][ty];
      if (instance_exists(o) && dot(o, object_index) == obj_chocolate_warp) {
        chocolate_warp_effect(tx, ty);
        if (is_online_play()) netpro_add(205, net_axcord(tx, ty), net_aycord(tx, ty), 0);
        x = dot(o, target_x);
        y = dot(o, target_y);
      }
    }
    return true;
  }
  if (k1 == 10) {
    if (changed) tilesy_shake_neo_grass(tx, ty);
  } else if (k1 == 43) {
    if (!(gx == last_warp_gx && gy == last_warp_gy)) tell_arrival(tile_map_object1[tx][ty], true);
  }
  return false;
}

void train_launch() {
  const V td = tile_map_dir0[gx][gy];
  bool found = false;
  V pos = array(gx, gy);
  const V sgn = sign(tneighd(pos, td)[0] - pos[0]);
  V count = 0, lx = 0, ly = 0;
  for (int steps = 0; steps < 16; ++steps) {
    pos = tneighd(pos, td);
    ++count;
    if (td == 3 && pos[0] < 14) break;
    if (tile_map_kind0[pos[0]][pos[1]] == 278) {
      if (instance_exists(collision_point(pos[0] * 16 + 8, pos[1] * 16 + 8, obj_danger_zone, false, true))) break;
      lx = pos[0];
      ly = pos[1];
      found = true;
      break;
    }
  }
  if (sign(lx - gx) != sgn) found = false;
  if (!found) return;
  sfx_play_ex(snd_seesaw2);
  const V o = tile_map_object0[gx][gy];
  if (instance_exists(o)) QTX_WITH(o) animation = 0;
  if (is_online_play()) netpro_add(238, gx, gy, V());
  dir = tile_map_dir0[gx][gy];
  const V t = clamp((count - 4.0) / 20.0, 0, 1);
  bmbr_start_lerp_jump(x, y, 0, lx * 16, ly * 16, round(lerp(16, 100, t)), lerp(32, 128, t),
                       method(self(), bmbr_entered_tile_train_landing_index));
}

void floor_layer(const V& tx, const V& ty, const V& px, const V& py, bool changed, const V& d) {
  const V k0 = tile_map_kind0[tx][ty];
  if (k0 == 264) {
    if (!changed) return;
    const V bd = tile_map_dir0[tx][ty];
    const V back = tneighd(array(tx, ty), (bd + 2) % 4);
    sfx_play_ex(snd_current);
    if (is_online_play()) netpro_add(201, net_axcord(gx, gy), net_aycord(gx, gy), dir);
    push_force_x = dir_to_dx[bd] * 4;
    push_force_y = dir_to_dy[bd] * 4;
    push_type = V(px == back[0] && py == back[1] ? 1 : 3);
  } else if (k0 == 267) {
    if (!changed) return;
    pr_speed_cycle = tile_map_param0[tx][ty];
    bmbr_update_walk_speed();
    if (is_online_play())
      netpro_add(203, net_axcord(tx, ty), net_aycord(tx, ty), dir);
    else
      tile_map_param0[tx][ty] = irandom_range(0, 4);
  } else if (k0 == 266) {
    if (changed) freeze = 120;
  } else if (k0 == 263) {
    if (!changed) return;
    bmbr_update_walk_speed();
    walk_update_next = true;
    if (tile_map_param0[tx][ty] == 3 && disease_countdown == 0) {
      sfx_play_ex(snd_skull);
      for (V i = 0; i <= 10; ++i) disease[i] = 0;
      disease_lock = -1;
      disease_countdown = 360;
      disease[9] = 1;
    }
  } else if (k0 == 260) {
    if (can_walk && !(gx == last_warp_gx && gy == last_warp_gy)) tell_arrival(tile_map_object0[tx][ty], true);
  } else if (k0 == 274) {
    if (tile_map_kind0[last_gx][last_gy] != 274) {
      tell_arrival(tile_map_object0[tx][ty], false);
      bmbr_activate_state(bmbr_state_sb1_spring_index);
    }
  } else if (k0 == 279) {
    hop(tx, ty, d);
  } else if (k0 == 278) {
    if (changed && tile_map_kind0[last_gx][last_gy] != 278 && spr != 13 && spr != 12 && spr != 9) train_launch();
  }
}

}  // namespace

QTX_SCRIPT(bmbr_entered_tile) {
  const V tx = arg(0), ty = arg(1), px = arg(2), py = arg(3);
  if (state == bmbr_state_ko_index) return V();
  midair_mode = false;
  if (!(gx == last_warp_gx && gy == last_warp_gy)) {
    last_warp_gx = 0;
    last_warp_gy = 0;
  }
  if (walk_update_next) {
    walk_update_next = false;
    bmbr_update_walk_speed();
  }
  const bool changed = tx != px || ty != py;
  const V d = changed ? get_dir_from_tiles(px, py, tx, ty) : V(dir);
  if (block_layer(tx, ty, changed, d)) return V();
  floor_layer(tx, ty, px, py, changed, d);
  return V();
}

// The end of a train jump: land, enter the tile as if coming from the
// side of the jump, and leave the landing tile's floor as it was.
QTX_SCRIPT(bmbr_entered_tile_train_landing) {
  bmbr_set_sprite(13);
  gx = round(x / 16);
  gy = round(y / 16);
  last_gx = gx + sign(cling_x - target_x);
  last_gy = gy;
  const V k = tile_map_kind0[gx][gy];
  bmbr_entered_tile(gx, gy, last_gx, last_gy);
  tile_map_kind0[gx][gy] = k;
  last_gx = gx;
  last_gy = gy;
  return V();
}
