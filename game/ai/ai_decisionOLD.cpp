#include "game/ai/Ai.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(ai_decisionOLD)
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_SELF(nai_checked);
QTX_SELF(nai_grid_accessible);
QTX_SELF(ai_iteration);

// The bomber test remembered per tile for one decision pass: a cell is
// current while its mark in nai_checked is this pass's ai_iteration.
QTX_SCRIPT(ai_qaccessible) {
  V tx = clamp(arg(0), 0, active_map_w - 1), ty = clamp(arg(1), 0, active_map_h - 1);
  if (ds_grid_get(nai_checked, tx, ty) != ai_iteration) {
    ds_grid_set(nai_checked, tx, ty, ai_iteration);
    ds_grid_set(nai_grid_accessible, tx, ty, accessible_bomber_unsafe(tx, ty));
  }
  return ds_grid_get(nai_grid_accessible, tx, ty);
}
