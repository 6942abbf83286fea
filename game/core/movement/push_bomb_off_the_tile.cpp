#include "game/core/Movement.h"
#include "game/core/Random.h"

QTX_SCRIPT_FILE(push_bomb_off_the_tile)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_SELF(pr_heavy);
QTX_SELF(midair_last_dir);
QTX_SELF(midair_throw_type);

// Launches the bomb on tile (argument0, argument1) with launch script
// argument3 in direction argument2 (negative: its last direction, or a
// drawn one). argument4 spares a heavy bomb, argument5 is the launch of a
// heavy bomb (-1: the same), argument6 marks the bomb as thrown.
QTX_SCRIPT(push_bomb_off_the_tile) {
  V dir = arg(2), launch = arg(3), spare_heavy = arg(4), heavy_launch = arg(5), mark_thrown = arg(6);
  if (spare_heavy.IsUndefined()) spare_heavy = false;
  if (heavy_launch.IsUndefined()) heavy_launch = -1;
  if (mark_thrown.IsUndefined()) mark_thrown = false;
  if (tile_map_kind2[arg(0)][arg(1)] != 512) return V();
  V b = tile_map_object2[arg(0)][arg(1)];
  if (!instance_exists(b)) return V();
  QTX_WITH(b) {
    if (spare_heavy && pr_heavy) return V();
    V s = launch;
    if (pr_heavy && heavy_launch != -1) s = heavy_launch;
    V d = dir;
    if (dir < 0) d = midair_last_dir >= 0 ? V(midair_last_dir) : dirandom_range(0, 3);
    script_execute(s, d);
    if (mark_thrown) midair_throw_type = 1;
  }
  return V();
}
