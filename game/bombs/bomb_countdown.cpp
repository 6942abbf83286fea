#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_countdown)
QTX_GLOBAL(battle_mode);
QTX_SELF(countdown);
QTX_SELF(original_countdown);
QTX_SELF(pr_remocon_detonated);

// The fuse of each bomb named back to the length that placing gave it; a
// detonated remote bomb gets a short fuse (50 in a battle or when asked).
QTX_SCRIPT(bomb_set_default_countdown) {
  const bool keep = static_cast<bool>(arg(1));
  QTX_WITH(arg(0)) {
    if (!pr_remocon_detonated)
      countdown = original_countdown;
    else if (battle_mode || keep)
      countdown = 50;
    else
      countdown = 1;
  }
  return V();
}

// The fuse of each detonated remote bomb named cut to at most 50 (in a
// battle or when asked) or 2.
QTX_SCRIPT(bomb_set_remocon_countdown) {
  const bool instant = static_cast<bool>(arg(1));
  QTX_WITH(arg(0)) countdown = min(countdown, battle_mode || instant ? 50 : 2);
  return V();
}
