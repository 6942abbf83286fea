#include <initializer_list>

#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// The bombers of a finished match become static figures (remote bombers
// of no slot, player + 16) once they stand on the floor, or at once when
// forced.
QTX_SCRIPT_FILE(make_bombers_static)
QTX_SELF(player);
QTX_SELF(dir);
QTX_SELF(z);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(control_lock);
QTX_SELF(sheet);
QTX_SELF(palette_sheet);
QTX_SELF(palette);
QTX_SELF(steed);
QTX_SELF(team);
QTX_SELF(draw_partner);
QTX_SELF(target);
QTX_SELF(flash);
QTX_SELF(flash_light);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(id);
QTX_GLOBAL(is_online_mode);
QTX_GLOBAL(bomber_online_control);

namespace {

bool ready(bool force) { return (can_ground && can_interact && z < 1) || force; }

void make_static_offline(bool force) {
  QTX_WITH(obj_bomber) {
    if (!ready(force)) continue;
    V b = self();
    V s = instance_create_depth(x, y, depth, obj_remote_bomber);
    dot(s, dir) = V(dir);
    dot(s, player) = player + 16;
    for (const qtx::SelfVar* var : {&sheet, &palette_sheet, &steed, &palette, &draw_partner, &team})
      dot(s, *var) = V(*var);
    if (instance_exists(draw_partner)) dot(draw_partner, target) = s;
    V ss = bmbr_get_spriteset();
    QTX_WITH(s) {
      bmbr_set_spriteset(ss);
      bmbr_set_sprite(1);
      bmbr_update_sprite();
    }
    QTX_WITH(b) instance_destroy();
  }
}

void freeze_remote() {
  bmbr_set_sprite(1);
  z = 0;
  flash = 0;
  flash_light = 0;
  player += 16;
}

void make_static_online(bool force) {
  for (V i = 0.0; i < 16; ++i) {
    if (bomber_online_control[i] < 0) continue;
    V local = -4, remote = -4;
    bool local_ready = false, remote_ready = false;
    QTX_WITH(obj_bomber) {
      if (player != i) continue;
      local = id;
      if (control_lock == 0) control_lock = -1;
      if (ready(false)) local_ready = true;
    }
    QTX_WITH(obj_remote_bomber) {
      if (player != i) continue;
      remote = id;
      if (net_remote_is_on_ground() || force) remote_ready = true;
    }
    if (local_ready && remote_ready) {
      QTX_WITH(local) instance_destroy();
      QTX_WITH(remote) freeze_remote();
    }
  }
  QTX_WITH(obj_remote_bomber) {
    if (player >= 16 || bomber_online_control[player] >= 0) continue;
    if (net_remote_is_on_ground() || force) freeze_remote();
  }
}

}  // namespace

QTX_SCRIPT(make_bombers_static) {
  const bool force = static_cast<bool>(arg(0));
  if (is_online_mode)
    make_static_online(force);
  else
    make_static_offline(force);
  return V();
}
