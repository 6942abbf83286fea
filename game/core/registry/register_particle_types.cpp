#include "game/core/Assets.h"
#include "game/core/Registry.h"

QTX_SCRIPT_FILE(register_particle_types)
QTX_GLOBAL(pt_bomb_trail2);
QTX_GLOBAL(pt_bomb_trail3h);
QTX_GLOBAL(pt_bomb_trail3v);
QTX_GLOBAL(pt_magnet);

namespace {
// What the three bomb trails share but their scale.
void bomb_trail(const V& pt) {
  part_type_size(pt, 1, 1, 0, 0);
  part_type_alpha3(pt, 0.75, 0.5, 0.1);
  part_type_life(pt, 16, 16);
}
}  // namespace

// The bomb trail and magnet particle types, once at start.
QTX_SCRIPT(register_particle_types) {
  pt_bomb_trail2 = part_type_create();
  part_type_sprite(pt_bomb_trail2, sprite_asset(1378), true, true, false);
  bomb_trail(pt_bomb_trail2);

  pt_bomb_trail3h = part_type_create();
  part_type_sprite(pt_bomb_trail3h, sprite_asset(1378), true, true, false);
  part_type_scale(pt_bomb_trail3h, 1.25, 1);
  bomb_trail(pt_bomb_trail3h);

  pt_bomb_trail3v = part_type_create();
  part_type_sprite(pt_bomb_trail3v, sprite_asset(1378), true, true, false);
  part_type_scale(pt_bomb_trail3v, 1, 1.25);
  bomb_trail(pt_bomb_trail3v);

  // One magnet type per direction: down, right, up, left.
  for (V i = 0.0; i < 4; ++i) {
    pt_magnet[i] = part_type_create();
    V pt = pt_magnet[i];
    part_type_blend(pt, true);
    part_type_sprite(pt, sprite_asset(1689), false, false, true);
    part_type_size(pt, 0.3, 0.6, 0, 0);
    part_type_life(pt, 10, 30);
    part_type_alpha2(pt, 1, 0);
    part_type_speed(pt, 0.25, 1.5, 0, 0);
    part_type_direction(pt, -90.0 + 90 * i, -90.0 + 90 * i, 0, 0);
  }
  return V();
}
