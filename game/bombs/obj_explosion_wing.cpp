#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/render/Render.h"

// The wing of an explosion: from the centre tile it walks one way, one
// tile each spread interval, asks for a flame on every tile it enters,
// turns at pipes, reflectors and redirects, shapes the flame it left
// behind, and ends at blocks, shields, items and the end of its range.
// Each run it first marks the threat along the path still ahead.

QTX_GLOBAL(nes_mode);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_explosion_type);
QTX_GLOBAL(col_list);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_dir1);
QTX_GLOBAL(tile_map_explosion_redirect_src);
QTX_GLOBAL(tile_map_explosion_redirect_des);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dt);
QTX_SELF(ev_priority);
QTX_SELF(dir);
QTX_SELF(dx);
QTX_SELF(dy);
QTX_SELF(fire_range);
QTX_SELF(spread_time);
QTX_SELF(spread_timer);
QTX_SELF(still_time);
QTX_SELF(still_delta);
QTX_SELF(disappear_time);
QTX_SELF(first_explosion_timing_patch);
QTX_SELF(last_explosion);
QTX_SELF(base_frame);
QTX_SELF(just_turned);
QTX_SELF(saturn_cornering);
QTX_SELF(player);
QTX_SELF(damage_multiplier);
QTX_SELF(pr_pene);
QTX_SELF(pr_cherry);
QTX_SELF(pr_revenge);
QTX_SELF(score_chain);
QTX_SELF(nonlethal_to_player);
QTX_SELF(can_paint);
QTX_SELF(coverup);
QTX_SELF(coverup_visible);
QTX_SELF(explosion_break_spr);
QTX_SELF(detonate_gx);
QTX_SELF(detonate_gy);
QTX_SELF(create_dir);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(image_index);

namespace {

constexpr int32_t kBreakSprite = 1045, kCherryBreakSprite = 1046;

// The corner piece left on a redirect tile, by new and old direction; -1
// keeps the piece.
int corner(const V& now, const V& old) {
  static const int kCorners[4][4] = {{-1, 44, -1, 56}, {52, -1, 56, -1}, {-1, 48, -1, 52}, {48, -1, 44, -1}};
  const int n = now.Int(), o = old.Int();
  return n >= 0 && n < 4 && o >= 0 && o < 4 ? kCorners[n][o] : -1;
}

// A pipe entrance that takes a flame moving in d.
bool pipe_takes(const V& kind, const V& d) {
  return (kind == 21 && d == 2) || (kind == 22 && d == 3) || (kind == 23 && d == 0) || (kind == 24 && d == 1);
}

// Through a pipe entrance at pos: d becomes its exit direction and pos its
// exit tile. False when pos is no entrance for d.
bool through_pipe(V& pos, V& d) {
  const V px = pos[0], py = pos[1];
  if (!pipe_takes(tile_map_kind1[px][py], d)) return false;
  const V exit = tile_map_param1[px][py];
  d = tile_map_dir1[px][py];
  pos = array(exit % 256, floor(exit / 256.0));
  return true;
}

// A reflector at pos turns d, or refuses it (false). A bomb lying on the
// reflector keeps d; turned tells whether d changed.
bool through_reflector(const V& pos, V& d, bool& turned) {
  turned = false;
  const V px = pos[0], py = pos[1];
  if (tile_map_kind1[px][py] != 29) return true;
  const V r = tile_map_dir1[px][py];
  if (d != r && d != (r + 1) % 4) return false;
  if (tile_map_kind2[px][py] == 512) return true;
  d = d == r ? (d + 3) % 4 : (d + 1) % 4;
  turned = true;
  return true;
}

// A redirect at pos that takes d gives its destination.
bool redirect(const V& pos, const V& d, V& to) {
  const V px = pos[0], py = pos[1];
  const V source = tile_map_explosion_redirect_src[px][py];
  if (!(tile_map_explosion_redirect_des[px][py] > -1 && (d == source || source < 0))) return false;
  to = tile_map_explosion_redirect_des[px][py];
  return true;
}

bool aesthetic_has_effects() { return static_cast<bool>(ds_map_find_value(gfx_aesthetic_explosion_type, gfx_aesthetic)); }

// The burst where the flame line was stopped, 10 pixels back towards the
// flame from the blocked tile's corner.
void wall_effect() {
  if (pr_cherry) explosion_break_spr = V(qtx::Asset{1, kCherryBreakSprite});
  const V burst = instance_create(gx * 16 - dir_to_dx[dir] * 10, gy * 16 - dir_to_dy[dir] * 10, obj_explosion_break_gfx);
  const V sprite = explosion_break_spr;
  QTX_WITH(burst) sprite_index = sprite;
}

// The threat of the flames still to come: 7 on the wing's tile and
// spread_time more on each further one.
void mark_threat() {
  V pos = array(gx, gy), t = 7, d = dir;
  const V tiles = fire_range > 0 ? floor(fire_range) : V(0);
  for (V i = 0; i < tiles; ++i) {
    tilesy_set_threat(pos[0], pos[1], t, d);
    t += spread_time;
    pos = tneigh(pos, dx[d], dy[d]);
    through_pipe(pos, d);
    bool turned = false;
    if (!through_reflector(pos, d, turned)) return;
    V to;
    if (redirect(pos, d, to)) d = to;
    if (!accessible_explosion_unsafe(pos[0], pos[1], pr_pene)) return;
  }
}

// One tile further; false when the wing has ended (it is destroyed).
bool spread() {
  V nl = nonlethal_to_player;
  bool force = false;
  V pos = tneigh(array(gx, gy), dx[dir], dy[dir]);
  V d = dir;
  if (through_pipe(pos, d)) {
    nonlethal_to_player = -1;
    nl = -1;
  }
  bool turned = false;
  if (!through_reflector(pos, d, turned)) {
    instance_destroy();
    return false;
  }
  if (turned) nl = -1;
  V to;
  if (redirect(pos, d, to)) {
    just_turned = d - 4;
    d = to;
  }
  dir = d;
  gx = pos[0];
  gy = pos[1];
  if (saturn_cornering && !accessible_explosion_unsafe(gx, gy, true) && !tilesy_detonate(gx, gy, dir, coverup)) {
    if (coverup_visible && fxquality && aesthetic_has_effects() && !instance_exists(obj_darkness) &&
        !tilesy_is_pipe_tile(gx, gy))
      wall_effect();
    instance_destroy();
    return false;
  }
  const V cx = gx * 16 + 8, cy = gy * 16 + 8;
  if (instance_exists(collision_point(cx, cy, obj_shield, false, true))) {
    ds_list_clear(col_list);
    collision_point_list(cx, cy, obj_shield, false, true, col_list, false);
    const V n = ds_list_size(col_list);
    bool stopped = false;
    for (V i = 0; i < n && !stopped; ++i)
      stopped = dot(ds_list_find_value(col_list, i), dir) == (dir + 2) % 4;
    // The shared list is left empty on either way out.
    ds_list_clear(col_list);
    if (stopped) {
      instance_destroy();
      return false;
    }
  }
  if (!pr_pene && tile_map_kind2[gx][gy] == 514) force = true;
  const V previous = last_explosion;
  if (just_turned >= 0) {
    const int piece = corner(dir, just_turned);
    QTX_WITH(previous) {
      if (piece != -1) base_frame = piece;
      image_index = base_frame;
    }
    just_turned = -5;
  } else {
    if (just_turned > -5) just_turned += 4;
    if (instance_exists(previous)) {
      const V middle = base_frame[dot(previous, create_dir)][1];
      QTX_WITH(previous) {
        base_frame = middle;
        image_index = base_frame;
      }
    }
  }
  const V fd = just_turned >= 0 ? V(just_turned) : V(dir);
  const V e = explosion_create(gx, gy, base_frame[fd][0], dir, player, pr_pene, pr_cherry,
                               still_time - first_explosion_timing_patch * spread_time, disappear_time, coverup,
                               coverup_visible);
  first_explosion_timing_patch = 0;
  if (instance_exists(e)) {
    if (dot(e, object_index) != obj_explosion) dot(e, player) = pr_revenge ? floor(player) + 0.1 : floor(player);
    dot(e, damage_multiplier) = damage_multiplier;
    dot(e, pr_revenge) = pr_revenge;
    dot(e, score_chain) = score_chain;
    dot(e, create_dir) = dir;
    dot(e, nonlethal_to_player) = nonlethal_to_player;
    dot(e, can_paint) = can_paint;
  }
  if (!instance_exists(e) || !accessible_explosion_unsafe(gx, gy, pr_pene) || force) {
    if (fxquality && aesthetic_has_effects() && coverup_visible) wall_effect();
    instance_destroy();
    return false;
  }
  still_time -= still_delta;
  last_explosion = e;
  spread_timer += spread_time;
  nonlethal_to_player = nl;
  fire_range -= 1;
  if (fire_range <= 0) {
    instance_destroy();
    return false;
  }
  return true;
}

}  // namespace

QTX_EVENT(obj_explosion_wing, Create_0) {
  event_inherited();
  ev_priority = array(-1, 66, -1);
  gx = grid_gx(x / 16.0);
  gy = grid_gy(y / 16.0);
  dir = 0;
  dx = array(0, 1, 0, -1);
  dy = array(1, 0, -1, 0);
  fire_range = 2;
  spread_time = 2;
  spread_timer = 0;
  still_time = 30;
  still_delta = 2;
  disappear_time = 16;
  first_explosion_timing_patch = 1;
  last_explosion = -4;
  base_frame = array(array(24, 8), array(12, 4), array(20, 8), array(16, 4));
  just_turned = -5;
  saturn_cornering = V(!nes_mode);
  player = -1;
  damage_multiplier = 1;
  pr_pene = false;
  pr_cherry = false;
  pr_revenge = false;
  score_chain = 0;
  nonlethal_to_player = -1;
  can_paint = 1;
  coverup = false;
  coverup_visible = true;
  explosion_break_spr = V(qtx::Asset{1, kBreakSprite});
  detonate_gx = 0;
  detonate_gy = 0;
  return V();
}

// Phase 1: the threat ahead, then as many spreading steps as the time
// step allows.
QTX_EVENT(obj_explosion_wing, Other_11) {
  mark_threat();
  spread_timer -= dt;
  while (spread_timer <= 0)
    if (!spread()) return V();
  return V();
}
