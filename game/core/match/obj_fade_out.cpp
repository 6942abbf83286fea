#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Easing.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"

// The fade-out of a room change: the screen darkens and the sound fades;
// twelve steps after full black the sound stops, paused instances come
// back, every instance of a non-persistent object is destroyed, and then
// the room change is asked for or the script runs.
QTX_SELF(time);
QTX_SELF(timer);
QTX_SELF(alpha);
QTX_SELF(target_room);
QTX_SELF(target_script);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(id);
QTX_GLOBAL(credits_time);

namespace {

// Every active instance but the fade itself whose object is not
// persistent; its Destroy event runs.
void destroy_non_persistent(const V& fade) {
  QTX_WITH(V(-3)) {
    if (!object_get_persistent(object_index) && id != fade) instance_destroy();
  }
}

void finish() {
  sfx_bgm_stop_all();
  instance_activate_object(obj_control);
  if (instance_exists(obj_control)) pause_deactivate();
  destroy_non_persistent(id);
  sfx_set_master_volume(1);
  if (target_room >= 0) {
    if (credits_time && target_room == rm_menu_main) {
      room_goto(rm_credits);
      credits_time = 0.0;
    } else {
      room_goto(target_room);
    }
  }
  if (target_script > 0) script_execute(target_script);
}

}  // namespace

QTX_EVENT(obj_fade_out, Create_0) {
  depth = -15500.0;
  time = 12.0;
  timer = 0.0;
  alpha = 0.0;
  target_room = -1.0;
  target_script = -1.0;
  return V();
}

QTX_EVENT(obj_fade_out, Step_0) {
  timer += get_delta_time_multiplier();
  if (time <= 0) time = 28.0;
  alpha = clamp(timer / time, 0, 1);
  sfx_set_master_volume(ease_in_quad(1, 0, clamp(timer / (time + 8), 0, 1)));
  if (timer >= time + 12) finish();
  return V();
}

QTX_EVENT(obj_fade_out, Draw_0) {
  set_screen_matrix();
  draw_set_colour(0);
  draw_set_alpha(alpha);
  draw_rectangle(0, -16, 320, 240, false);
  draw_set_alpha(1);
  reset_screen_matrix();
  return V();
}
