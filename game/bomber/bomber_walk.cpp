#include <initializer_list>

#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// Walking by the direction buttons (the first act of the move-and-act
// event), the wall contacts of each move and the steering of a remote bomb.

QTX_SELF(can_walk);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(wet_floor_mode);
QTX_SELF(wet_floor_stopped);
QTX_SELF(wet_floor_xs);
QTX_SELF(wet_floor_ys);
QTX_SELF(wet_floor_key);
QTX_SELF(wet_floor_xp);
QTX_SELF(wet_floor_yp);
QTX_SELF(wet_floor_xblock);
QTX_SELF(wet_floor_yblock);
QTX_SELF(push_force_x);
QTX_SELF(push_force_y);
QTX_SELF(kick_lag);
QTX_SELF(slide);
QTX_SELF(dt);
QTX_SELF(dir);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(walk_speed);
QTX_SELF(key);
QTX_SELF(keyp);
QTX_SELF(disease);
QTX_SELF(force_dir_change);
QTX_SELF(turn_lock_gx);
QTX_SELF(turn_lock_gy);
QTX_SELF(turn_lock_dir);
QTX_SELF(used_dir);
QTX_SELF(accessible);
QTX_SELF(key_last_locked_frame);
QTX_SELF(oshikura);
QTX_SELF(spr);
QTX_SELF(walk_sprite);
QTX_SELF(stand_sprite);
QTX_SELF(player);
QTX_SELF(collided_tile);
QTX_SELF(steed);
QTX_SELF(state);
QTX_SELF(rope_dir);
QTX_SELF(pr_bomb_kick);
QTX_SELF(pr_bomb_punch);
QTX_SELF(pr_drill);
QTX_SELF(pr_detonator);
QTX_SELF(controlled_rc_bomb);
QTX_SELF(kicked);
QTX_SELF(kicked_speed);
QTX_SELF(kicked_player);
QTX_SELF(kicked_magnet);
QTX_SELF(kicked_lock);
QTX_SELF(coverup_parent);
QTX_SELF(turn);
QTX_SELF(target_turn);
QTX_SELF(turn_charge);
QTX_SELF(coverup);
QTX_SELF(coverup_charge);
QTX_SELF(coverup_turn);
QTX_SELF(coverup_target_turn);
QTX_SELF(z);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_GLOBAL(current_frame);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(bomberstat_walk_distance);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
static const qtx::Global wet_floor_mode_global("wet_floor_mode");

QTX_SCRIPT_INDEX(accessible_bomber_unsafe);
QTX_SCRIPT_INDEX(bmbr_state_ring_rope);

namespace {

constexpr int noone = -4;

// The wet floor's momentum replaces the direction buttons.
void wet_floor_momentum(V& vspeed, V& hspeed) {
  const V top = min(walk_speed * 1.5, 6);
  const double acc = 0.08;
  if (key[9] && abs(wet_floor_xs) <= 0.5 && abs(wet_floor_ys) <= 0.5) {
    wet_floor_xs = approach(wet_floor_xs, 0, acc);
    wet_floor_ys = approach(wet_floor_ys, 0, acc);
  } else {
    if (key[0])
      wet_floor_ys = min(top, wet_floor_ys + acc);
    else if (key[2])
      wet_floor_ys = max(-top, wet_floor_ys - acc);
    else
      wet_floor_ys = approach(wet_floor_ys, 0, acc);
    if (key[1])
      wet_floor_xs = min(top, wet_floor_xs + acc);
    else if (key[3])
      wet_floor_xs = max(-top, wet_floor_xs - acc);
    else
      wet_floor_xs = approach(wet_floor_xs, 0, acc);
  }
  for (V i = 0; i < 4; ++i) {
    wet_floor_key[i] = key[i];
    key[i] = 0;
  }
  if (wet_floor_ys > 0) key[0] = 1;
  if (wet_floor_ys < 0) key[2] = 1;
  if (wet_floor_xs > 0) key[1] = 1;
  if (wet_floor_xs < 0) key[3] = 1;
  vspeed = abs(wet_floor_ys);
  hspeed = abs(wet_floor_xs);
  wet_floor_xp = x;
  wet_floor_yp = y;
}

// A locked direction: face it when it is the only one held, and drift
// back toward the centre line by at most 2 pixels.
void locked_direction(const V& i) {
  if (key[0] + key[1] + key[2] + key[3] == 1) dir = i;
  if (i == 0 && y > gy * 16) y = max(gy * 16, y - 2);
  if (i == 1 && x > gx * 16) x = max(gx * 16, x - 2);
  if (i == 2 && y < gy * 16) y = min(gy * 16, y + 2);
  if (i == 3 && x < gx * 16) x = min(gx * 16, x + 2);
}

void move_one(const V& i, const V& vspeed, const V& hspeed) {
  if (oshikura) {
    const V sx = x, sy = y;
    tilesy_movement_move_dyna(i, vspeed, hspeed, wet_floor_mode_global);
    bmbr_oshikura(sx, sy, i);
  } else {
    const V p = tile_map_param0[gx][gy];
    const V axis_speed = (i == 0 || i == 2) ? vspeed : hspeed;
    if (tile_map_kind0[gx][gy] == 256 && tile_map_dir0[gx][gy] != i && axis_speed <= p + 0.25)
      tilesy_movement_move_dyna(i, p + 0.25, p + 0.25, wet_floor_mode_global);
    else
      tilesy_movement_move_dyna(i, vspeed, hspeed, wet_floor_mode_global);
  }
  tilesy_movement_step();
  bomber_wall_contact(i);
}

bool blocked(const V& tx, const V& ty) { return !accessible_bomber_unsafe(tx, ty); }
bool side_pair(const V& k) { return force_dir_change[k] && accessible[k]; }

// Whether the bomber turns to another held direction after its moves.
bool turns(const V& sx, const V& sy) {
  if (!key[dir]) return true;
  if (dir == 1 || dir == 3) {
    if (x == sx && y != sy) return true;
    const V bx = dir == 3 ? gx + 1 : gx - 1;
    return (side_pair(0) || side_pair(2)) && blocked(bx, gy + 1) && blocked(bx, gy - 1);
  }
  if (y == sy && x != sx) return true;
  const V by = dir == 2 ? gy - 1 : gy + 1;
  return (side_pair(1) || side_pair(3)) && blocked(gx + 1, by) && blocked(gx - 1, by);
}

void turning(const V& sx, const V& sy) {
  bool turn_now = turns(sx, sy);
  if (turn_lock_gx == gx && turn_lock_gy == gy) turn_now = false;
  if (!turn_now) return;
  for (V i = 0; i < 4; ++i) {
    if (i != dir && key[i]) {
      dir = i;
      turn_lock_gx = gx;
      turn_lock_gy = gy;
      turn_lock_dir = dir;
      return;
    }
  }
}

void button_walking(const V& sx, const V& sy, bool& moved) {
  V vspeed = walk_speed, hspeed = walk_speed;
  if (wet_floor_mode) wet_floor_momentum(vspeed, hspeed);
  tilesy_movement_clear(accessible_bomber_unsafe_index);
  for (V i = 0; i < 4; ++i) {
    force_dir_change[i] = 0;
    if (key[i] && !keyp[i]) {
      turn_lock_gx = 0;
      turn_lock_gy = 0;
    }
    if (key[i]) {
      moved = true;
      used_dir[(i + 2) % 4] = 1;
      if (!accessible[i]) force_dir_change[i] = 1;
    }
  }
  for (V i = 0; i < 4; ++i) {
    if (!key[i]) continue;
    if (current_frame < key_last_locked_frame[i])
      locked_direction(i);
    else
      move_one(i, vspeed, hspeed);
  }
  tilesy_movement_post();
  if (moved) {
    if (spr != 37 && can_walk) {
      const bool taunting = spr >= 62 && spr <= 65;
      if (!wet_floor_mode || !(key[9] && taunting)) bmbr_set_sprite(walk_sprite);
    }
    turning(sx, sy);
  } else if (spr == walk_sprite) {
    bmbr_set_sprite(stand_sprite);
  }
  if (wet_floor_mode) {
    for (V i = 0; i < 4; ++i) key[i] = wet_floor_key[i];
    wet_floor_xblock = wet_floor_xp == x ? wet_floor_xblock + 1 : V(0);
    wet_floor_yblock = wet_floor_yp == y ? wet_floor_yblock + 1 : V(0);
    if (wet_floor_xblock >= 2 && ((wet_floor_xs > 0 && !key[1]) || (wet_floor_xs < 0 && !key[3]))) wet_floor_xs = 0;
    if (wet_floor_yblock >= 2 && ((wet_floor_ys > 0 && !key[0]) || (wet_floor_ys < 0 && !key[2]))) wet_floor_ys = 0;
  }
}

}  // namespace

void bomber_walk() {
  const bool may_walk = (can_walk || (wet_floor_mode_global && can_ground && can_interact && !wet_floor_stopped)) &&
                        abs(push_force_x) <= 0.5 && abs(push_force_y) <= 0.5;
  if (!may_walk) {
    kick_lag = 0;
    return;
  }
  bool moved = false;
  const V sx = x, sy = y;
  if (slide > 0) {
    tilesy_movement_clear(accessible_bomber_unsafe_index);
    tilesy_movement_move(dir, walk_speed * 1.5, 0, 0);
    tilesy_movement_post();
    slide = (x == sx && y == sy) ? V(0) : max(0, slide - dt * 0.5);
  }
  if (slide == 0 && kick_lag == 0 && (!key[9] || wet_floor_mode || disease[10])) button_walking(sx, sy, moved);
  kick_lag = max(kick_lag - 1, 0);
  bomberstat_walk_distance[player] += abs(x - sx) + abs(y - sy);
}

// --- wall contacts ----------------------------------------------------------------

namespace {

// The action button belongs to another action than kicking.
bool kick_refused() {
  if (!key[7]) return false;
  if (steed == 0) return pr_bomb_punch || pr_drill || pr_detonator;
  return steed == 1 || steed == 4 || steed == 14 || steed == 17;
}

bool may_kick(const V& cx, const V& cy, const V& b) {
  return bmbr_kick_is_possible(cx, cy) && pr_bomb_kick && instance_exists(b) && dot(b, kicked) < 0 && !kick_refused();
}

void kick_online(const V& cx, const V& cy, const V& i) {
  if (bmbr_kick_bomb(cx, cy, i, 1)) {
    bmbr_handle_kick_lag(cx, cy, i);
    netpro_add(21, net_axcord(cx, cy), net_aycord(cx, cy), i);
  }
}

void turn_door(const V& cx, const V& cy) {
  const V o = tile_map_object1[cx][cy];
  const V ogx = dot(o, gx), ogy = dot(o, gy);
  V r = 0;
  if (dot(o, turn) == 0) {
    if ((dir == 0 && gx > ogx) || (dir == 2 && gx < ogx)) r = 1;
    if ((dir == 0 && gx < ogx) || (dir == 2 && gx > ogx)) r = 2;
  } else {
    if ((dir == 1 && gy < ogy) || (dir == 3 && gy > ogy)) r = 1;
    if ((dir == 1 && gy > ogy) || (dir == 3 && gy < ogy)) r = 2;
  }
  if (is_online_play()) {
    netpro_add(204, net_axcord(cx, cy), net_aycord(cx, cy), r);
    QTX_WITH(o) {
      coverup_charge += V(r == 2 ? -1 : 1);
      if (coverup == 0) {
        coverup_turn = turn;
        coverup_target_turn = target_turn;
        coverup = 1;
      }
    }
  } else if (r != 0) {
    QTX_WITH(o) turn_charge += V(r == 2 ? -2 : 2);
  }
}

}  // namespace

void bomber_wall_contact(const V& i) {
  const V cx = collided_tile[0], cy = collided_tile[1];
  if (!(cx > -1 && cy > -1)) return;
  if (tile_online_block[cx][cy] == 512) {
    V b = tile_online_block_object[cx][cy];
    if (instance_exists(b)) {
      const V parent = dot(b, coverup_parent);
      const bool p = static_cast<bool>(instance_exists(parent));
      if ((!p || (dot(parent, gx) == cx && dot(parent, gy) == cy)) && may_kick(cx, cy, b)) {
        if (p) {
          b = parent;
          bomb_create_coverup(b);
        }
        bmbr_kick_fill_in(cx, cy);
        kick_online(cx, cy, i);
      }
    }
  } else if (tile_map_kind2[cx][cy] == 512) {
    const V b = tile_map_object2[cx][cy];
    if (may_kick(cx, cy, b)) {
      bmbr_kick_fill_in(cx, cy);
      if (is_online_play()) {
        bomb_create_coverup(b);
        kick_online(cx, cy, i);
      } else {
        bmbr_handle_kick_lag(cx, cy, i);
        bmbr_kick_bomb(cx, cy, i, 0);
      }
    }
  }
  if (tile_map_kind1[cx][cy] == 5) turn_door(cx, cy);
  if (tile_map_kind1[cx][cy] == 41 && state < 0) {
    rope_dir = i;
    bmbr_activate_state(bmbr_state_ring_rope_index);
  }
  if (tile_map_kind1[cx][cy] == 44) billiard_ball_kick_request(cx, cy, i);
}

// --- remote-bomb steering -----------------------------------------------------------

bool bomber_steers_rc_bomb() { return controlled_rc_bomb != noone && instance_exists(controlled_rc_bomb); }

void bomber_steer_rc_bomb() {
  bmbr_set_sprite(41);
  V d = -1;
  if (key[dir]) {
    d = dir;
  } else {
    for (const int turn_by : {1, 3, 2}) {
      if (key[(dir + turn_by) % 4]) {
        dir = (dir + turn_by) % 4;
        d = dir;
        break;
      }
    }
  }
  const V bomb = controlled_rc_bomb;
  QTX_WITH(bomb) {
    kicked_lock = 4;
    if (d >= 0) {
      V t = tneigh(array(gx, gy), dir_to_dx[d], dir_to_dy[d]);
      if (accessible_bomb_unsafe(t[0], t[1])) {
        kicked = d;
        kicked_speed = 1;
        kicked_player = -1;
        kicked_magnet = 0;
      } else {
        kicked = -1;
      }
    } else {
      kicked = -1;
    }
  }
  if (!key[5] || dot(bomb, z) > 0) {
    QTX_WITH(bomb) kicked = -1;
    bmbr_set_sprite(1);
    controlled_rc_bomb = noone;
  }
}
