#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_explosion_on_spot)

namespace {
// A lighting orb or god light (not the caller) covering the centre of the
// tile given unrounded.
V damage_at_centre(const V& x, const V& y) {
  V px = x * 16 + 8, py = y * 16 + 8;
  if (collision_point(px, py, obj_lighting_orb, false, true)) return V(true);
  if (collision_point(px, py, obj_god_light, false, true)) return V(true);
  return V(false);
}
}  // namespace

QTX_SCRIPT(is_explosion_on_spot) {
  if (explodible_bomb(arg(0), arg(1))) return V(true);
  return damage_at_centre(arg(0), arg(1));
}

QTX_SCRIPT(is_explosion_on_spot_unsafe) {
  if (explodible_bomb_unsafe(arg(0), arg(1))) return V(true);
  return damage_at_centre(arg(0), arg(1));
}
