#include "game/bombs/Bombs.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"
#include "game/render/Render.h"

QTX_SCRIPT_FILE(explosion_create_core)
QTX_SELF(can_paint);
QTX_SELF(coverup);
QTX_SELF(coverup_visible);
QTX_SELF(player);
QTX_SELF(dir);
QTX_SELF(base_frame);
QTX_SELF(pr_pene);
QTX_SELF(pr_cherry);
QTX_SELF(still_countdown);
QTX_SELF(disappear_countdown);
QTX_SELF(disappear_time);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(id);

// The flame instance on tile (gx, gy) (already clamped) with the
// explosion's properties, its tile marked with kind 513 in the object
// layer, or in the online reservation layer for a cover-up flame.
QTX_SCRIPT(explosion_create_core) {
  const V gx = arg(0), gy = arg(1), owner = arg(4);
  const V covered = arg(9).IsUndefined() ? V(false) : arg(9);
  const V shown = arg(10).IsUndefined() ? V(true) : arg(10);
  tilesy_soft_render(gx, gy);
  if (!covered && owner >= 0 && owner < 16 && (object_index == obj_bomb || object_index == obj_explosion_wing) &&
      can_paint)
    tilesy_panel_paint(gx, gy, owner);
  const V flame = instance_create_guo(gx * 16, gy * 16, obj_explosion);
  QTX_WITH(flame) {
    coverup = covered;
    coverup_visible = shown;
    visible = shown;
    player = owner;
    dir = arg(3);
    base_frame = arg(2);
    pr_pene = arg(5);
    pr_cherry = arg(6);
    still_countdown = arg(7);
    disappear_countdown = arg(8);
    disappear_time = arg(8);
    sprite_index = explosion_get_sprite(id);
  }
  if (covered)
    tilesy_set_online_block(gx, gy, 513, flame);
  else
    tilesy_set_layer2_ex(gx, gy, 513, owner, arg(3), flame);
  return flame;
}
