#include "game/rules/Rules.h"

QTX_GLOBAL(bomber_team);
QTX_SELF(player);
QTX_BUILTIN_VAR(x);

// Walks the instances: a second teamless one, or a team other than the
// first one seen, means more than one team is left. A teamless instance
// among team members counts as a team of its own.
bool survival_one_team(const V& object, bool skip_off_field) {
  V teamless = 0;
  V remembered = -2;
  bool one = true;
  QTX_WITH(object) {
    if (skip_off_field && x < 0) continue;
    const V team = bomber_team[player];
    if (team == -1) {
      teamless += 1;
      if (teamless == 2) {
        one = false;
        break;
      }
    }
    if (team != remembered) {
      if (remembered == -2) {
        remembered = team;
      } else {
        one = false;
        break;
      }
    }
  }
  return one;
}
