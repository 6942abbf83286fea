#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_has_registered_action)
QTX_SELF(action_list);

namespace {
V length_of(const V& v) { return is_array(v) ? array_length(v) : V(0); }
}  // namespace

// Whether some record of the running bomb's history and the pattern agree
// over the shorter of the two.
QTX_SCRIPT(bomb_has_registered_action) {
  if (!(action_list > -1) || !ds_exists(action_list, 2)) return V(false);
  const V pattern = arg(0);
  const V n = length_of(pattern);
  const V size = ds_list_size(action_list);
  for (V k = 0; k < size; ++k) {
    const V e = ds_list_find_value(action_list, k);
    const V m = min(n, length_of(e));
    V j = 0;
    while (j < m && e[j] == pattern[j]) ++j;
    if (j == m) return V(true);
  }
  return V(false);
}
