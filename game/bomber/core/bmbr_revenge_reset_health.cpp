#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// The health of a bomber that comes back: the revenge health and one
// heart, the handicap hearts again, online the health to every peer.
QTX_SCRIPT_FILE(bmbr_revenge_reset_health)

QTX_GLOBAL(healthbar_revenge);
QTX_GLOBAL(game_active);
QTX_GLOBAL(bomber_health);
QTX_SELF(healthbar);
QTX_SELF(hp);
QTX_SELF(player);
QTX_BUILTIN_VAR(object_index);

QTX_SCRIPT(bmbr_revenge_reset_health) {
  const V revenge = healthbar_revenge;
  const V live = game_active;
  healthbar = revenge;
  bomber_health[player] = healthbar;
  hp = 1.0;
  bmbr_gain_full_health();
  if (live && is_online_play() && object_index == obj_bomber)
    netpro_add(2001, ceil(healthbar * 100), V(), V());
  return V();
}
