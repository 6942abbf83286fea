#include "game/bombs/Bombs.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_mine_bomb_burrowed_on_spot)
QTX_SCRIPT_INDEX(bomb_state_mine);
QTX_GLOBAL(col_list);
QTX_SELF(state);

// A buried mine under the tile's centre; with covers its cover-up bombs
// count too. Leaves col_list empty.
QTX_SCRIPT(is_mine_bomb_burrowed_on_spot) {
  V px = arg(0) * 16 + 8, py = arg(1) * 16 + 8;
  V found = false;
  ds_list_clear(col_list);
  collision_point_list(px, py, obj_bomb, false, false, col_list, false);
  if (arg(2)) collision_point_list(px, py, obj_coverup_bomb, false, false, col_list, false);
  if (ds_list_size(col_list) > 0) {
    V n = ds_list_size(col_list);
    for (V i = 0; i < n; ++i) {
      if (dot(ds_list_find_value(col_list, i), state) == bomb_state_mine_index) {
        found = true;
        break;
      }
    }
    ds_list_clear(col_list);
  }
  return found;
}
