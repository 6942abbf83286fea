#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

// Whether a bomber other than one player holds an item of a kind.
QTX_SCRIPT_FILE(does_anybody_have_item)
QTX_SELF(player);
QTX_SELF(item_count);
QTX_BUILTIN_VAR(object_index);

namespace {
bool scan(int object, const V& kind, const V& exclude) {
  bool found = false;
  QTX_WITH(object) {
    if (player == exclude) continue;
    if (V(item_count)[kind] > 0) {
      found = true;
      break;
    }
  }
  return found;
}
}  // namespace

QTX_SCRIPT(does_anybody_have_item) {
  V kind = arg(0), exclude = arg(1), remote_only = arg(2);
  const bool bomber = object_index == obj_bomber || object_index == obj_remote_bomber;
  if (exclude == -2) exclude = bomber ? V(player) : V(-1);
  if (remote_only == -1) remote_only = object_index == obj_remote_bomber ? 1 : 0;
  if (is_online_play()) {
    if (!remote_only && scan(obj_bomber, kind, exclude)) return V(true);
    return V(scan(obj_remote_bomber, kind, exclude));
  }
  return V(scan(obj_bomber, kind, exclude));
}
