#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

// The number of players taking part: the active online slots, or the
// active local slots.
QTX_SCRIPT_FILE(battle_get_player_number)
QTX_SELF(rom_player_active);
QTX_GLOBAL(bomber_active);

QTX_SCRIPT(battle_get_player_number) {
  V n = 0.0;
  if (is_online_play()) {
    V active = dot(obj_online, rom_player_active);
    for (V i = 0.0; i < 12; ++i)
      if (active[i]) ++n;
    return n;
  }
  for (V i = 0.0; i < 32; ++i)
    if (bomber_active[i]) ++n;
  return n;
}
