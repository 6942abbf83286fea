#include "game/bomber/Bomber.h"
#include "game/core/Assets.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/sound/Sound.h"

QTX_SCRIPT_FILE(midair_land_fx)
QTX_GLOBAL(snd_bounce);
QTX_GLOBAL(fxquality);
QTX_BUILTIN_VAR(view_current);
QTX_BUILTIN_VAR(sprite_index);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(punched);
QTX_SELF(depth_yoffset);
QTX_SELF(depth_type);

namespace {
void Dust(const V& px, const V& py, qtx::Asset sprite, int yoffset, int type) {
  QTX_WITH(instance_create_new_depth(px, py, 0, obj_land_dust)) {
    sprite_index = V(sprite);
    depth_yoffset = yoffset;
    depth_type = type;
  }
}
}  // namespace

// The landing effects at (argument0, argument1): the bounce sound, and two
// dust puffs unless the point lies in the top tile's strip of the view.
QTX_SCRIPT(midair_land_fx) {
  sfx_play_ex(snd_bounce);
  if (!fxquality) return V();
  const bool punch = midair_is_bomb() && punched;
  const qtx::Asset first = sprite_asset(punch ? 964 : 962), second = sprite_asset(punch ? 965 : 963);
  V camera = view_get_camera(view_current);
  if (arg(1) + push_y - push_z > camera_get_view_y(camera) + camera_get_view_width(camera) * 16 / 320) {
    Dust(arg(0), arg(1), second, 7, -8);
    Dust(arg(0), arg(1), first, 0, -6);
  }
  return V();
}
