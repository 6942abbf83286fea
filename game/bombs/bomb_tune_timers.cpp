#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_tune_timers)
QTX_GLOBAL(explosion_type);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(wide_arena);
QTX_SELF(fire_range);
QTX_SELF(pr_lighting);
QTX_SELF(pr_danger);
QTX_SELF(pr_cherry);
QTX_SELF(pr_power);
QTX_SELF(pile_power);
QTX_SELF(still_time);
QTX_SELF(disappear_time);
QTX_SELF(spread_timer);
QTX_SELF(still_delta);

namespace {
void set_timers(const V& still, const V& disappear, const V& spread, const V& delta) {
  still_time = still;
  disappear_time = disappear;
  spread_timer = spread;
  still_delta = delta;
}
}  // namespace

// The explosion timing of the running bomb from the battle's explosion
// style, the bomb's kind and its range. Ranges beyond 40 are timed as 40,
// in the spread products too.
QTX_SCRIPT(bomb_tune_timers) {
  const V range = min(fire_range, 40);
  const V t = clamp((fire_range - 1) / 39.0, 0, 1);
  const bool powered = pr_power || pile_power > 0;
  if (pr_lighting) {
    set_timers(4, 4, 10, 10);
  } else if (explosion_type == 2) {
    if (pr_danger) {
      set_timers(28, 24, 0, 0);
    } else {
      const V base = pr_cherry ? round(lerp(30, 40, t)) : powered ? round(lerp(20, 30, t)) : round(lerp(5, 20, t));
      set_timers(base + range * 2, 24, 2, 2);
    }
  } else if (nes_mode || explosion_type != 0) {
    set_timers(pr_cherry ? 48 : powered ? 26 : 14, 16, 0, 0);
  } else if (pr_danger) {
    set_timers(28, 24, 0, 0);
  } else {
    const V k = wide_arena ? 2 : 1;
    V x = 0;
    if (pr_cherry)
      x = 28 + range * k;
    else if (powered)
      x = round(lerp(10, 28, t)) + clamp(fire_range - 1, 0, 4) * 2;
    else
      x = 10 + range * k;
    set_timers(x + 8, 8, k, k);
  }
  return V();
}
