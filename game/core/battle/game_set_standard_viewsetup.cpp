#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"
#include "game/render/Render.h"

// Frames the battle room in view 0: wide (640 x 360), tall (320 x 256,
// stages laid out for that screen) or standard (320 x 224), with the
// camera's rest position and the matching internal resolution.
QTX_SCRIPT_FILE(game_set_standard_viewsetup)
QTX_BUILTIN_VAR(view_enabled);
QTX_BUILTIN_VAR(view_visible);
QTX_BUILTIN_VAR(view_xport);
QTX_BUILTIN_VAR(view_yport);
QTX_BUILTIN_VAR(view_wport);
QTX_BUILTIN_VAR(view_hport);
QTX_BUILTIN_VAR(room);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(wide_arena);
QTX_GLOBAL(camera_cling_x);
QTX_GLOBAL(camera_cling_y);

namespace {

void view_port(int w, int h) {
  view_enabled = true;
  view_visible[0] = 1;
  view_xport[0] = 0;
  view_yport[0] = 0;
  view_wport[0] = w;
  view_hport[0] = h;
}

// The camera height of the tall and standard framings: the last test that
// applies wins.
void place_camera(const V& cam) {
  V x = round(room_width * 0.5 - 160);
  camera_set_view_pos(cam, x, 30);
  if (room_height == 240) camera_set_view_pos(cam, x, -2);
  if (room_height == 368 && !instance_exists(obj_tall_room_view_marker)) camera_set_view_pos(cam, x, 62);
  if (room == rm_itemhelp) camera_set_view_pos(cam, x, 22);
}

void cling(const V& cam) {
  camera_cling_x = camera_get_view_x(cam);
  camera_cling_y = camera_get_view_y(cam);
}

}  // namespace

QTX_SCRIPT(game_set_standard_viewsetup) {
  if (wide_arena) {
    view_port(640, 360);
    V cam = view_get_camera(0);
    V h = room_height;
    if (instance_exists(obj_field_height_marker)) h = V(dot(instance_find(obj_field_height_marker, 0), y));
    camera_set_view_pos(cam, round(room_width * 0.5 - 320), h * 0.5 - 180 - 24);
    camera_set_view_size(cam, 640, 360);
    cling(cam);
    switch_internal_resolution(640, 360);
  } else if (instance_exists(obj_onlinepc_marker)) {
    view_port(320, 256);
    V cam = view_get_camera(0);
    place_camera(cam);
    camera_set_view_size(cam, 320, 256);
    cling(cam);
    switch_internal_resolution(320, 256);
  } else {
    view_port(320, 224);
    switch_internal_resolution(320, 224);
    V cam = view_get_camera(0);
    place_camera(cam);
    camera_set_view_size(cam, 320, 224);
    cling(cam);
  }
  return V();
}
