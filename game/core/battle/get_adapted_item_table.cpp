#include "game/core/Battle.h"

// The item counts of the match: the stage's counts with the number of
// mount eggs drawn from the stage's range, the hyper targets of the hyper
// rule and no speed items when speed scaling is 2.
QTX_SCRIPT_FILE(get_adapted_item_table)
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(item_zizir_in_egg);
QTX_GLOBAL(db_zizir_list);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(hyper_target);
QTX_GLOBAL(speed_scaling);
QTX_SCRIPT_INDEX(rule_battle_hyper);

namespace {
V whole(const V& v) { return v >= 0 ? floor(v) : ceil(v); }
}  // namespace

QTX_SCRIPT(get_adapted_item_table) {
  V eggs = irandom_range(whole(item_zizir_min), whole(item_zizir_max));
  V weight = 0.0;
  for (V i = 0.0; i < ds_list_size(db_zizir_list); ++i) {
    V w = whole(item_zizir_in_egg[ds_list_find_value(db_zizir_list, i)]);
    if (w > 0) weight += w;
  }
  if (weight == 0) eggs = 0.0;
  V table = array_create(128, 0);
  for (V n = 0.0; n < 128; ++n) table[n] = item_spawn_setting[n];
  table[113] = eggs;
  if (game_rule == rule_battle_hyper_index) table[126] = hyper_target;
  if (speed_scaling == 2) {
    table[3] = 0.0;
    table[9] = 0.0;
    table[6] = 0.0;
  }
  return table;
}
