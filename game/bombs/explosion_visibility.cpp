#include "game/bombs/Bombs.h"
#include "game/core/Live.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(explosion_visibility)
QTX_SELF(coverup_visible);
QTX_SELF(base_frame);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(image_index);

namespace {
bool set_aside(const V& aside, const V& inst) {
  const V n = array_length(aside);
  for (V i = 0; i < n; ++i)
    if (aside[i] == inst) return true;
  return false;
}
}  // namespace

// Of the shown flames covering point (px, py), only the one with the
// lowest score stays visible: centre pieces first, then pieces below
// frame 12, then the lower animation frame; the last found wins a tie.
QTX_SCRIPT(explosion_visibility) {
  if (!coverup_visible) {
    visible = false;
    return V();
  }
  const V px = arg(0), py = arg(1);
  V best_score = 6, best = -4, aside = array(), candidates = 0;
  for (;;) {
    const V inst = collision_point(px, py, obj_explosion, false, false);
    // An instance that stays found after it was set aside ends the search.
    if (!instance_exists(inst) || set_aside(aside, inst)) break;
    if (dot(inst, coverup_visible)) {
      QTX_WITH(inst) visible = false;
      const V frame = dot(inst, base_frame);
      const V score = dot(inst, image_index) % 4 + 0.6 - (frame < 12 ? 0.3 : 0.0) - (frame == 0 ? 0.3 : 0.0);
      if (score <= best_score) {
        best_score = score;
        best = inst;
      }
      ++candidates;
    }
    array_push(aside, inst);
    instance_deactivate_object_hook(inst);
  }
  for (V i = array_length(aside) - 1; i >= 0; --i) instance_activate_object(aside[i]);
  if (candidates > 0) QTX_WITH(best) visible = true;
  return V();
}
