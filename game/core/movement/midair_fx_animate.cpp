#include "game/core/Movement.h"

QTX_BUILTIN_VAR(image_index);
QTX_BUILTIN_VAR(image_number);
QTX_SELF(an_speed);

void midair_fx_animate() {
  if (image_index + an_speed >= image_number)
    instance_destroy();
  else
    image_index += an_speed;
}
