#include "game/core/Movement.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(midair_init)
QTX_GLOBAL(timer_delta);
QTX_SELF(dt);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(midair_mode);
QTX_SELF(midair_throw_type);
QTX_SELF(midair_peak_z);
QTX_SELF(midair_1tile_hop);
QTX_SELF(midair_ignore_low_gravity);
QTX_SELF(midair_wrapped);
QTX_SELF(midair_reflected);
QTX_SELF(midair_land_lag);
QTX_SELF(midair_force_bounce);
QTX_SELF(midair_force_end);
QTX_SELF(midair_bounces);
QTX_SELF(midair_bounces_max);
QTX_SELF(midair_juggle);
QTX_SELF(midair_pr_bouncy);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_pr_light_normal_hop);
QTX_SELF(midair_scr_landontop);
QTX_SELF(midair_scr_accessible);
QTX_SELF(midair_scr_launch);
QTX_SELF(midair_scr_land);
QTX_SELF(midair_last_dir);
QTX_SCRIPT_INDEX(accessible_bomb);

// The flight variables of an object that can leave the ground, at rest.
QTX_SCRIPT(midair_init) {
  dt = timer_delta;
  xs = 0.0;
  ys = 0.0;
  zs = 0.0;
  z = 0.0;
  z_scalar = 1.0;
  midair_mode = false;
  midair_throw_type = 0;
  midair_peak_z = 1.0;
  midair_1tile_hop = false;
  midair_ignore_low_gravity = false;
  midair_wrapped = false;
  midair_reflected = 0.0;
  midair_land_lag = 0.0;
  midair_force_bounce = false;
  midair_force_end = false;
  midair_bounces = 0.0;
  midair_bounces_max = 3.0;
  midair_juggle = false;
  midair_pr_bouncy = 0.0;
  midair_pr_light = 0.0;
  midair_pr_light_normal_hop = 0.0;
  midair_scr_landontop = -1.0;
  midair_scr_accessible = accessible_bomb_index;
  midair_scr_launch = -1.0;
  midair_scr_land = -1.0;
  midair_last_dir = -1.0;
  return V();
}
