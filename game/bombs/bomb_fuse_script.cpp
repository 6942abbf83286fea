#include "game/bombs/Bombs.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(bomb_fuse_script)
QTX_SELF(countdown);
QTX_SELF(original_countdown);
QTX_SELF(dt);
QTX_SELF(ruse);
QTX_SELF(pr_remocon_detonated);
QTX_SELF(missile_dir);
QTX_SELF(kicked);
QTX_SELF(kicked_speed);
QTX_SELF(launched);
QTX_SELF(coverup_bomb);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);

// The ordinary fuse burns by the time step.
QTX_SCRIPT(bomb_fuse_script) {
  countdown -= dt;
  return V();
}

// A remote bomb's fuse burns only for a decoy, once detonated, or in its
// last 10 time units.
QTX_SCRIPT(bomb_remote_fuse_script) {
  if (ruse || pr_remocon_detonated || countdown < 10) countdown -= dt;
  return V();
}

// The fuse of a missile bomb burns and, in the step in which it passes
// below 0.66 of its length, launches the missile in missile_dir.
QTX_SCRIPT(bomb_missile_fuse_script) {
  const V old = countdown;
  countdown -= dt;
  const V threshold = original_countdown * 0.66;
  if (!(countdown < threshold && old >= threshold)) return V();
  bomb_register_action(array(15, missile_dir));
  if (coverup_bomb == -4) {
    for (int i = 0; i < 8; ++i) {
      const V r1 = irandom_range(-2, 18);
      const V r2 = irandom_range(-2, 18);
      instance_create_depth(x + r1 + push_x, y + r2 + push_y - push_z, depth - 2, obj_smoke);
    }
  }
  if (kicked < 0) {
    kicked = missile_dir;
    kicked_speed = 0.2;
  }
  launched = 1;
  return V();
}
