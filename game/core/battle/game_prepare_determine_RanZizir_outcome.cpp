#include "game/core/Battle.h"
#include "game/core/Objects.h"

// The mount a bomber with a random-mount handicap starts on; online
// computed from the match's start seeds, offline drawn.
QTX_SCRIPT_FILE(game_prepare_determine_RanZizir_outcome)
QTX_SELF(steed);
QTX_SELF(player);
QTX_SELF(start_seed);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(random_zizir_possibility);
QTX_GLOBAL(db_zizir_list);

namespace {
V whole(const V& v) { return v >= 0 ? floor(v) : ceil(v); }
}  // namespace

QTX_SCRIPT(game_prepare_determine_RanZizir_outcome) {
  V pool = ds_list_create();
  V positions = min(ds_list_size(db_zizir_list), array_length(random_zizir_possibility));
  for (V i = 0.0; i < positions; ++i) {
    V w = whole(random_zizir_possibility[i]);
    for (V k = 0.0; k < w; ++k) ds_list_add(pool, i);
  }
  if (ds_list_empty(pool)) {
    steed = 0.0;
    ds_list_destroy(pool);
    return V();
  }
  V n = ds_list_size(pool);
  V idx;
  if (arg(0)) {
    V seeds = dot(obj_online, start_seed);
    idx = floor(seeds[player % 5] + x + floor(y * 0.5) + 11 * player) % n;
  } else {
    idx = floor(random(n));
  }
  V pick = ds_list_find_value(pool, idx);
  ds_list_destroy(pool);
  steed = ds_list_find_value(db_zizir_list, pick);
  return V();
}
