#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(tile_map_open_follow);
QTX_GLOBAL(db_item_bad_map);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(push_force_x);
QTX_SELF(push_force_y);
QTX_SELF(coverup_bomb);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(item);

V bomber_passage(const V& tx, const V& ty, bool noBadItem) {
  if (bomber_blocked(tile_map_kind0[tx][ty])) return 0;
  // A reservation of this machine's own bomber's pending action decides alone.
  V reserved = tile_online_block[tx][ty];
  if (reserved > -1 && object_index == obj_bomber && instance_exists(tile_online_block_object[tx][ty]))
    return bomber_blocked(reserved) ? 0 : 1;
  V k1 = tile_map_kind1[tx][ty];
  if (noBadItem && tile_map_open_follow[tx][ty] && (k1 == 26 || k1 == 1 || k1 == 45)) return 1;
  // A pushed bomber may be pushed onto a knock-out tile.
  if (object_index == obj_bomber && (push_force_x != 0 || push_force_y != 0) && (k1 == 26 || k1 == 45)) return 1;
  if (bomber_blocked(k1)) return 0;
  V k2 = tile_map_kind2[tx][ty];
  // A bomb whose cover-up bomb has moved on no longer holds the tile.
  if (k2 == 512 && object_index == obj_bomber) {
    V o = tile_map_object2[tx][ty];
    if (instance_exists(o)) {
      V c = dot(o, coverup_bomb);
      if (instance_exists(c) && (dot(c, gx) != tx || dot(c, gy) != ty)) return 1;
    }
  }
  if (noBadItem && k2 == 514) {
    V o = tile_map_object2[tx][ty];
    if (instance_exists(o) && ds_map_exists(db_item_bad_map, dot(o, item))) return 0;
  }
  return bomber_blocked(k2) ? 0 : 1;
}
