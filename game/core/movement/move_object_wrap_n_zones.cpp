#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

QTX_SCRIPT_FILE(move_object_wrap_n_zones)
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);
QTX_GLOBAL(passage_wrap);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(state);
QTX_SELF(midair_juggle);
QTX_SELF(midair_last_dir);

namespace {
// A number below 0: a state script (or any other value) never is.
bool NumberBelowZero(const V& v) {
  const uint32_t k = v.Kind();
  return (k == 0 || k == 7 || k == 10 || k == 13) && v < 0;
}

// Falls from one pixel higher, drifting a hundredth of a pixel a step in
// the last direction.
void Drop() {
  V a = dir_to_dx[midair_last_dir] * 0.01, b = dir_to_dy[midair_last_dir] * 0.01;
  midair_launch_custom_arc(z + 1, a, b, 0, a, b, 0);
}
}  // namespace

// Carries self through the passages of the three layers on its tile (the
// place reached after the floor and block layers is the one tested next);
// true when one led through the stage edge. An object left above the floor
// without a state falls.
QTX_SCRIPT(move_object_wrap_n_zones) {
  V gx = clamp(round(x / 16), 0, active_map_w - 1);
  V gy = clamp(round(y / 16), 0, active_map_h - 1);
  bool wrapped = false;
  const Global* kinds[] = {&tile_map_kind0, &tile_map_kind1, &tile_map_kind2};
  const Global* params[] = {&tile_map_param0, &tile_map_param1, &tile_map_param2};
  for (int k = 0; k < 3; ++k) {
    if ((*kinds[k])[gx][gy] != 768) continue;
    V p = (*params[k])[gx][gy];
    x += passage_dx[p];
    y += passage_dy[p];
    z += passage_dz[p] / (z_scalar <= 0 ? V(1) : V(z_scalar));
    if (passage_wrap[p]) {
      wrapped = true;
      if (object_index == obj_bomb && midair_juggle) {
        x += 16 * dir_to_dx[midair_last_dir];
        y += 16 * dir_to_dy[midair_last_dir];
      }
    }
    if (k < 2) {
      gx = tilesy_x(x);
      gy = tilesy_y(y);
    }
  }
  if ((object_index == obj_bomb || object_index == obj_bomber) && z > 0 && NumberBelowZero(state)) {
    if (midair_last_dir < 0) midair_last_dir = object_index == obj_bomber ? irandom_range(0, 3) : dirandom_range(0, 3);
    Drop();
  }
  if (object_index == obj_item && z > 0 && state == 1) {
    if (midair_last_dir < 0) midair_last_dir = dirandom_range(0, 3);
    Drop();
  }
  return V(wrapped);
}
