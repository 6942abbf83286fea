#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/rules/Rules.h"

// Sends every marker to its player's bomber, 10 frames later for each
// counted player slot below it (online only the slots this client drives).
QTX_SCRIPT_FILE(player_marker_send)
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_online_control);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(cling_x);
QTX_SELF(cling_y);
QTX_SELF(target);
QTX_SELF(player);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_SCRIPT(player_marker_send) {
  const bool online = static_cast<bool>(is_online_play());
  QTX_WITH(obj_player_marker) {
    state = 1;
    cling_x = x;
    cling_y = y;
    const V p = player;
    V delay = 0;
    for (V j = 0; j < p; ++j)
      if (bomber_active[j] && (!online || bomber_online_control[j] >= 0)) delay += 10;
    timer = -delay;
    V bomber;
    QTX_WITH(obj_bomber) {
      if (player == p) {
        bomber = self();
        break;
      }
    }
    if (!bomber.IsUndefined()) target = bomber;
  }
  return V();
}
