#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// Appends an element (kind, x, width, parameter) to every HUD's list.
QTX_SCRIPT_FILE(hud_add_elem)
QTX_SELF(hud_elem);
QTX_SELF(hud_x);
QTX_SELF(hud_w);
QTX_SELF(hud_param);
QTX_SELF(hud_max);

QTX_SCRIPT(hud_add_elem) {
  const V kind = arg(0), left = arg(1), width = arg(2), param = arg(3);
  QTX_WITH(obj_hud) {
    const V i = hud_max;
    hud_elem[i] = kind;
    hud_x[i] = left;
    hud_w[i] = width;
    hud_param[i] = param;
    hud_max += 1;
  }
  return V();
}
