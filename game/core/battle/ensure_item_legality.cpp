#include "game/core/Battle.h"

// The stage's counts of the items that the active rule bans dropped.
QTX_SCRIPT_FILE(ensure_item_legality)
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(db_rules_to_item_ban_map);
QTX_GLOBAL(game_rule);

QTX_SCRIPT(ensure_item_legality) {
  if (!ds_map_exists(db_rules_to_item_ban_map, game_rule)) return V();
  V bans = ds_map_find_value(db_rules_to_item_ban_map, game_rule);
  for (V i = 0.0; i < 128; ++i)
    if (item_spawn_setting[i] > 0 && ds_map_exists(bans, i)) item_spawn_setting[i] = 0.0;
  return V();
}
