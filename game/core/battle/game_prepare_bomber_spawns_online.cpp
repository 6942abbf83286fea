#include <initializer_list>

#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

// Online: a remote bomber for every bomber; this client keeps a simulated
// bomber only for the players it drives.
QTX_SCRIPT_FILE(game_prepare_bomber_spawns_online)
QTX_SELF(sheet);
QTX_SELF(palette);
QTX_SELF(steed_sheet);
QTX_SELF(steed);
QTX_SELF(player);
QTX_SELF(walk_type);
QTX_SELF(palette_sheet);
QTX_SELF(team);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_GLOBAL(bomber_online_remote);
QTX_GLOBAL(bomber_online_control);

QTX_SCRIPT(game_prepare_bomber_spawns_online) {
  if (!is_online_play()) return V();
  QTX_WITH(obj_bomber) {
    V r = instance_create_depth(x, y, depth, obj_remote_bomber);
    for (const qtx::SelfVar* var : {&sheet, &palette, &steed_sheet, &steed, &player, &walk_type, &palette_sheet, &team})
      dot(r, *var) = V(*var);
    bomber_online_remote[player] = r;
    QTX_WITH(r) bmbr_item_inherit_handicap(true, player, true, true, true);
    if (bomber_online_control[player] < 0) instance_destroy();
  }
  return V();
}
