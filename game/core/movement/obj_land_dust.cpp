#include "game/core/Movement.h"
#include "game/render/Render.h"

// A puff of landing dust: its creator sets its sprite and where it sorts
// among the standing objects (depth_yoffset below its point, depth_type);
// it plays its picture once.
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(image_speed);
QTX_SELF(an_speed);
QTX_SELF(depth_yoffset);
QTX_SELF(depth_type);

QTX_EVENT(obj_land_dust, Create_0) {
  image_speed = 0;
  an_speed = 0.5;
  depth_yoffset = 0;
  depth_type = -8;
  return V();
}

QTX_EVENT(obj_land_dust, Step_0) {
  set_depth(x, y + depth_yoffset, depth_type);
  midair_fx_animate();
  return V();
}
