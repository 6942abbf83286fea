#include "game/core/Battle.h"
#include "game/core/Random.h"

// The stage's item counts moved to or dropped for the items this kind of
// play (online or local) does not offer; online no mount eggs when eggs
// are not offered there.
QTX_SCRIPT_FILE(ensure_online_item_legality)
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(db_item_online_map);
QTX_GLOBAL(db_item_local_map);

QTX_SCRIPT(ensure_online_item_legality) {
  const bool online = static_cast<bool>(is_online_play());
  V avail = online ? db_item_online_map.Get() : db_item_local_map.Get();
  for (V i = 0.0; i < 128; ++i) {
    V r = ds_map_find_value(avail, i);
    if (r == i) continue;
    if (r == -1) {
      item_spawn_setting[i] = 0.0;
      continue;
    }
    item_spawn_setting[r] = min(99, item_spawn_setting[r] + item_spawn_setting[i]);
    item_spawn_setting[i] = 0.0;
  }
  if (online && ds_map_find_value(db_item_online_map, 113) == -1) {
    item_zizir_min = 0.0;
    item_zizir_max = 0.0;
  }
  return V();
}
