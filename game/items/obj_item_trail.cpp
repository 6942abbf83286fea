#include "game/core/Objects.h"
#include "game/items/FieldItems.h"

// An after-image of a flying item: each frame of its sprite once, moving
// two depth units further back every frame.

QTX_SELF(__depth);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(image_speed);
QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(sprite_index);

QTX_EVENT(obj_item_trail, Create_0) {
  image_speed = 0;
  image_index = 0;
  return V();
}

QTX_EVENT(obj_item_trail, Step_1) {
  __depth += 2;
  if (depth != __depth) depth = __depth;
  if (image_index >= sprite_get_number(sprite_index) - 1) {
    instance_destroy();
  } else {
    image_index += 1;
  }
  return V();
}
