#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(midair_mode);
QTX_SELF(midair_throw_type);
QTX_SELF(midair_peak_z);
QTX_SELF(midair_scr_launch);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_pr_light_normal_hop);
QTX_SELF(z);
QTX_SELF(midair_force_end);
QTX_SELF(midair_1tile_hop);
QTX_SELF(midair_ignore_low_gravity);

V midair_arc_dir(const V& direction) { return clamp(round(direction) % 4, 0, 3); }

void midair_arc_open(bool one_tile_hop) {
  midair_force_end = -1;
  midair_1tile_hop = one_tile_hop;
  midair_ignore_low_gravity = false;
  z = 0;
}

void midair_arc_speeds(const V& d, const V& speed, const V& zspeed) {
  xs = dir_to_dx[d] * speed;
  ys = dir_to_dy[d] * speed;
  zs = zspeed;
}

bool midair_arc_start(bool reset_peak) {
  if (midair_mode) return false;
  midair_mode = true;
  midair_throw_type = 0;
  if (reset_peak) midair_peak_z = 1.0;
  if (script_exists(midair_scr_launch)) script_execute(midair_scr_launch);
  return true;
}

bool midair_is_light() { return static_cast<bool>(midair_pr_light); }
bool midair_is_light_normal_hop() { return midair_pr_light && midair_pr_light_normal_hop; }
bool midair_is_bomb() { return object_index == obj_bomb || object_index == obj_coverup_bomb; }
