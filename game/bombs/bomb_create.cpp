#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(bomb_create)
QTX_SELF(sprite);
QTX_BUILTIN_VAR(id);

// A bomb on the tile (clamped into the arena), entered into the object
// layer with the sprite of its kind; noone where no bomb may lie.
QTX_SCRIPT(bomb_create) {
  const V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  if (!accessible_bomb(gx, gy)) return V(-4);
  const V bomb = instance_create_depth(gx * 16, gy * 16, 0, obj_bomb);
  if (!instance_exists(bomb)) return V(-4);
  QTX_WITH(bomb) {
    tilesy_set_layer2_ex(gx, gy, V(int64_t{512}), -1, -1, id);
    sprite = bomb_get_sprite(id);
  }
  return bomb;
}
