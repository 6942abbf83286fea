#include "game/core/Passability.h"
#include "game/core/Random.h"

QTX_SCRIPT_FILE(is_item_banned_right_now)
QTX_GLOBAL(db_rules_to_item_ban_map);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(battle_speed_scaling);
QTX_GLOBAL(db_item_online_map);
QTX_GLOBAL(db_item_local_map);

// 1 when the item may not appear in this match: banned by the rule, by
// speed scaling, or replaced by another kind here.
QTX_SCRIPT(is_item_banned_right_now) {
  const V kind = arg(0);
  // A rule without a ban map bans nothing by itself.
  if (ds_map_exists(db_rules_to_item_ban_map, game_rule)) {
    V bans = ds_map_find_value(db_rules_to_item_ban_map, game_rule);
    if (ds_map_find_value(bans, kind) == 1) return 1;
  }
  if (battle_speed_scaling == 2 && (kind == 3 || kind == 9 || kind == 6)) return 1;
  V substitutes = is_online_play() ? db_item_online_map : db_item_local_map;
  return ds_map_find_value(substitutes, kind) != kind ? 1 : 0;
}
