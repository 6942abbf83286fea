#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_online_bomb_on_spot)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(bomb_chain_fuse);
QTX_GLOBAL(online_frame_ping);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(coverup_bomb);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(state);
QTX_SELF(kicked);
QTX_SELF(countdown);

// A live bomb on the tile in online play: a bomb of the object layer that
// its cover-up bomb has not left or set going, else a bomb reservation.
QTX_SCRIPT(is_online_bomb_on_spot) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_map_kind2[tx][ty] == 512 && tile_online_block[tx][ty] < 0) {
    V b = tile_map_object2[tx][ty];
    if (instance_exists(b) && dot(b, object_index) == obj_bomb) {
      V c = dot(b, coverup_bomb);
      if (instance_exists(c) && (dot(c, gx) != dot(b, gx) || dot(c, gy) != dot(b, gy) || dot(c, state) >= 0))
        return V(false);
      return V(true);
    }
  }
  return V(tile_online_block[tx][ty] == 512 && instance_exists(tile_online_block_object[tx][ty]));
}

namespace {
// Not sliding, and more of the fuse left than a chained blast or the
// online delay take.
bool still_punchable(const V& bomb) {
  V kick = dot(bomb, kicked);
  return (kick < 0 || kick >= 4) && dot(bomb, countdown) > max(bomb_chain_fuse, online_frame_ping);
}
}  // namespace

// A bomb on the tile that may still be punched in online play.
QTX_SCRIPT(is_online_punchable_bomb_on_spot) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_map_kind2[tx][ty] == 512 && tile_online_block[tx][ty] < 0) {
    V b = tile_map_object2[tx][ty];
    if (instance_exists(b) && dot(b, object_index) == obj_bomb && still_punchable(b)) {
      if (tile_map_kind0[tx][ty] == 279) return V(false);
      V c = dot(b, coverup_bomb);
      if (instance_exists(c)) {
        if (dot(b, gx) != tx || dot(b, gy) != ty) return V(false);
        if (dot(c, state) >= 0) return V(false);
        V kick = dot(c, kicked);
        if (kick >= 0 && kick < 4) return V(false);
      }
      return V(true);
    }
  }
  if (tile_online_block[tx][ty] == 512) {
    V o = tile_online_block_object[tx][ty];
    if (instance_exists(o)) return V(still_punchable(o));
  }
  return V(false);
}
