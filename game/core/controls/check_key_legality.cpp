#include "game/core/Controls.h"

// False when code is the first binding of an action of a player on the same
// device (every keyboard player shares the keyboard); for the player itself
// only the actions before this one count.
QTX_SCRIPT_FILE(check_key_legality)
QTX_GLOBAL(in_type);
QTX_GLOBAL(in_type2);
QTX_GLOBAL(in_button);

QTX_SCRIPT(check_key_legality) {
  V player = arg(0), action = arg(1), code = arg(2);
  for (V q = 0; q < 16; ++q) {
    V limit = 11;
    if (q == player) limit = action;
    if (in_type[q] != in_type[player]) continue;
    if (in_type2[q] != in_type2[player] && in_type[q] != 1) continue;
    for (V a = 0; a < limit; ++a)
      if (in_button[q][a][0] == code) return V(false);
  }
  return V(true);
}
