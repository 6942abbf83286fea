#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(explosion_create)
QTX_GLOBAL(bomb_chain_fuse);
QTX_GLOBAL(fxquality);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_SELF(pr_revenge);
QTX_SELF(pr_danger);
QTX_SELF(pr_cherry);
QTX_SELF(can_paint);
QTX_SELF(score_chain);
QTX_SELF(countdown);
QTX_SELF(kicked);
QTX_SELF(skip_wing);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(sprite_index);

namespace {

constexpr int kNoone = -4;
constexpr int kCherryDebrisSprite = 1047;

bool creator_is(int object) { return object_index == object; }
bool bomb_or_wing() { return creator_is(obj_bomb) || creator_is(obj_explosion_wing); }

// A flame travelling in dir sets off the bomb: its fuse shortens to the
// chain fuse, it stops, and its explosion sends no wing back.
void set_off(const V& bomb, const V& dir) {
  QTX_WITH(bomb) {
    countdown = min(bomb_chain_fuse, countdown);
    kicked = -1;
    skip_wing = dir >= 0 ? (dir + 2) % 4 : V(-1);
  }
}

}  // namespace

// What an explosion does on one tile: sets off a bomb, burns a soft block,
// hits a solid block, or makes a flame. Returns the instance that now
// stands for the tile, or noone. A cover-up explosion touches only
// cover-up bombs and the online reservation layer.
QTX_SCRIPT(explosion_create) {
  const V gx = tilesy_gx(arg(0)), gy = tilesy_gy(arg(1));
  const V base_frame = arg(2), dir = arg(3), pene = arg(5), cherry = arg(6), still = arg(7), disappear = arg(8);
  const V coverup = arg(9).IsUndefined() ? V(false) : arg(9);
  const V visible = arg(10).IsUndefined() ? V(true) : arg(10);
  V player = arg(4);
  if (bomb_or_wing() && pr_revenge) player = player + 0.1;
  const bool danger = creator_is(obj_bomb) && pr_danger;
  const bool covered = static_cast<bool>(coverup);
  auto core = [&] {
    return explosion_create_core(gx, gy, base_frame, dir, player, pene, cherry, still, disappear, coverup, visible);
  };

  if (!covered && tile_map_kind0[gx][gy] == 263) tilesy_switch_surprise_floor(gx, gy);
  if (tile_map_kind0[gx][gy] == 768 || tile_map_kind1[gx][gy] == 768 || tile_map_kind2[gx][gy] == 768)
    return V(kNoone);
  if (!covered && tile_map_kind2[gx][gy] == 518) tribal_vine_cut(gx, gy);

  if (covered ? tile_online_block[gx][gy] == 512 : tile_map_kind2[gx][gy] == 512) {
    if (covered) {
      const V bomb = tile_online_block_object[gx][gy];
      if (instance_exists(bomb) &&
          (dot(bomb, object_index) == obj_bomb || dot(bomb, object_index) == obj_coverup_bomb))
        set_off(bomb, dir);
    } else {
      const V bomb = tilesy_get_bomb(gx, gy);
      if (instance_exists(bomb)) {
        if (bomb_or_wing() || creator_is(obj_explosion) || creator_is(obj_lighting_orb))
          dot(bomb, score_chain) = score_chain;
        set_off(bomb, dir);
      }
    }
    return danger ? core() : V(kNoone);
  }

  if (is_soft_on_spot(gx, gy)) {
    if (covered) return instance_create_depth(0, 0, 0, obj_explosion_dummy);
    if (player >= 0 && player < 16 && bomb_or_wing() && can_paint) tilesy_panel_paint(gx, gy, player);
    if (fxquality && !instance_exists(obj_darkness)) {
      const V debris = instance_create_depth(gx * 16, gy * 16, 0, obj_softblock_break_gfx);
      if (instance_exists(debris) && bomb_or_wing() && pr_cherry)
        QTX_WITH(debris) sprite_index = V(qtx::Asset{1, kCherryDebrisSprite});
    }
    if (tile_map_kind2[gx][gy] != 513) tile_map_param2[gx][gy] = player;
    return tilesy_soft_blow_up(gx, gy, still + disappear, player);
  }

  if (accessible_explosion_unsafe(gx, gy, pene)) return core();
  if (!covered) tilesy_detonate(gx, gy, dir);
  return V(kNoone);
}
