#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// Appends the match timer element; its parameter stays as it was.
QTX_SCRIPT_FILE(hud_add_timer)
QTX_SELF(hud_elem);
QTX_SELF(hud_x);
QTX_SELF(hud_w);
QTX_SELF(hud_max);

QTX_SCRIPT(hud_add_timer) {
  const V left = arg(0), width = arg(1);
  QTX_WITH(obj_hud) {
    const V i = hud_max;
    hud_elem[i] = hud_kind_timer;
    hud_x[i] = left;
    hud_w[i] = width;
    hud_max += 1;
  }
  return V();
}
