#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_map_pipe);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(tprop_solid2bomb);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(coverup_bomb);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(z);
QTX_SELF(item);
QTX_SELF(pr_bowling);
QTX_SELF(launched);
QTX_SELF(soft_land);

namespace {
// A bomb whose own cover-up bomb stands on another tile than (x, y).
bool coverup_left(const V& bomb, const V& x, const V& y) {
  if (!instance_exists(bomb)) return false;
  V c = dot(bomb, coverup_bomb);
  return instance_exists(c) && (dot(c, gx) != x || dot(c, gy) != y);
}
}  // namespace

bool special_item_on_tile(const V& k2, const V& tx, const V& ty) {
  if (k2 != 514) return false;
  V o = tile_map_object2[tx][ty];
  return instance_exists(o) && dot(o, item) == 113;
}

bool bomb_passage(const V& tx, const V& ty, BombTest test) {
  const V me = object_index;
  // The bomber's own bomb whose cover-up has moved away or risen above it.
  if (test == BombTest::kOnlineBomber && tile_map_kind2[tx][ty] == 512) {
    V o = tile_map_object2[tx][ty];
    if (instance_exists(o) && dot(o, object_index) == obj_bomb) {
      V c = dot(o, coverup_bomb);
      if (instance_exists(c) && (dot(c, gx) != dot(o, gx) || dot(c, gy) != dot(o, gy) || dot(c, z) > dot(o, z)))
        return true;
    }
  }
  if (explodible_kind(tprop_solid2bomb, tile_map_kind0[tx][ty])) return false;
  // A pending online action's reservation decides alone.
  V reserved = tile_online_block[tx][ty];
  if (reserved > -1 && (test == BombTest::kOnlineBomber || me == obj_bomber || me == obj_coverup_bomb) &&
      instance_exists(tile_online_block_object[tx][ty]))
    return !explodible_kind(tprop_solid2bomb, reserved);
  if (explodible_kind(tprop_solid2bomb, tile_map_kind1[tx][ty])) return false;
  V k2 = tile_map_kind2[tx][ty];
  if (k2 == 512 && me == obj_coverup_bomb && coverup_left(tile_map_object2[tx][ty], tx, ty)) return true;
  if (explodible_kind(tprop_solid2bomb, k2)) return false;
  if (special_item_on_tile(k2, tx, ty)) return false;
  // Bowling bombs rolling on the floor and softly landing bombs pass bombers.
  const bool ground = test == BombTest::kGround;
  const bool bomb = ground || me == obj_bomb || me == obj_coverup_bomb;
  const bool passes = bomb && ((pr_bowling && !tile_map_pipe[tx][ty] && !launched) || soft_land);
  if (!passes) {
    if (ground ? static_cast<bool>(bomber_grid_read_any_no_overlap(tx, ty, gx, gy))
               : static_cast<bool>(is_bomber_on_spot(tx, ty)))
      return false;
  }
  if (is_npc_on_spot(tx, ty)) return false;
  // The one-way floor refuses who comes from the row above.
  if (tile_map_kind0[tx][ty] == 279 && (ground || me == obj_bomb || me == obj_coverup_bomb || me == obj_bomber) &&
      gy < ty)
    return false;
  return true;
}

bool bomb_layers_passage(const V& tx, const V& ty) {
  if (explodible_layers(tprop_solid2bomb, tx, ty, 3)) return false;
  return !special_item_on_tile(tile_map_kind2[tx][ty], tx, ty);
}
