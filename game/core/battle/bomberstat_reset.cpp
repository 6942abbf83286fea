#include "game/core/Battle.h"

// The match statistics, health and respawn delay of one player slot.
QTX_SCRIPT_FILE(bomberstat_reset)
QTX_GLOBAL(bomberstat_bombset);
QTX_GLOBAL(bomberstat_walk_distance);
QTX_GLOBAL(bomberstat_item_pick);
QTX_GLOBAL(bomberstat_push);
QTX_GLOBAL(bomberstat_bombthrow);
QTX_GLOBAL(bomberstat_playerthrow);
QTX_GLOBAL(bomberstat_bombjuggle);
QTX_GLOBAL(bomberstat_bombpunch);
QTX_GLOBAL(bomberstat_bombdetonate);
QTX_GLOBAL(bomberstat_bombdrill);
QTX_GLOBAL(bomberstat_softdrill);
QTX_GLOBAL(bomberstat_stunned);
QTX_GLOBAL(bomberstat_graze_time);
QTX_GLOBAL(bomberstat_risk_time);
QTX_GLOBAL(bomber_health);
QTX_GLOBAL(bomber_next_respawn);
QTX_GLOBAL(bomberstat_result_text);
QTX_GLOBAL(bomberstat_result_color);
QTX_GLOBAL(healthbar_default);
QTX_GLOBAL(respawn_time_default);

QTX_SCRIPT(bomberstat_reset) {
  V i = arg(0);
  bomberstat_bombset[i] = 0.0;
  bomberstat_walk_distance[i] = 0.0;
  bomberstat_item_pick[i] = 0.0;
  bomberstat_push[i] = 0.0;
  bomberstat_bombthrow[i] = 0.0;
  bomberstat_playerthrow[i] = 0.0;
  bomberstat_bombjuggle[i] = 0.0;
  bomberstat_bombpunch[i] = 0.0;
  bomberstat_bombdetonate[i] = 0.0;
  bomberstat_bombdrill[i] = 0.0;
  bomberstat_softdrill[i] = 0.0;
  bomberstat_stunned[i] = 0.0;
  bomberstat_graze_time[i] = 0.0;
  bomberstat_risk_time[i] = 0.0;
  bomber_health[i] = healthbar_default;
  bomber_next_respawn[i] = respawn_time_default;
  bomberstat_result_text[i] = "";
  bomberstat_result_color[i] = 0.0;
  return V();
}
