#include "game/render/Render.h"

// Creates an effect where the caller draws the point (x, y) at height z,
// moved by the push of the zone under the caller.
QTX_SCRIPT_FILE(gfx_create)
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);

QTX_SCRIPT(gfx_create) {
  V x = arg(0), y = arg(1), z = arg(2);
  V px = push_x, py = push_y, pz = push_z;
  return instance_create_depth(x + px, ((y - z) + py) - pz, arg(3), arg(4));
}
