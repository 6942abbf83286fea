#include "game/core/Assets.h"
#include "game/core/Objects.h"
#include "game/items/FieldItems.h"

QTX_SCRIPT_FILE(item_vanish_effect)
QTX_SELF(item);
QTX_SELF(__depth);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(sprite_index);
QTX_GLOBAL(nes_mode);

// The item (self) shrinks away where it lies; the caller destroys it.
QTX_SCRIPT(item_vanish_effect) {
  if (nes_mode) return V();
  const V kind = item;
  V plate = instance_create_depth(x, y, __depth, V(obj_item_vanish));
  dot(plate, sprite_index) = sprite_asset(SPR_ITEM_FRAME);
  dot(plate, item) = kind;
  return V();
}
