#include "game/render/Render.h"

// The view one pixel below its rest position for this frame.
QTX_SCRIPT_FILE(minor_screen_shake)
QTX_BUILTIN_VAR(view_current);
QTX_GLOBAL(camera_cling_x);
QTX_GLOBAL(camera_cling_y);

QTX_SCRIPT(minor_screen_shake) {
  camera_set_view_pos(view_get_camera(view_current), camera_cling_x, camera_cling_y + 1);
  return V();
}
