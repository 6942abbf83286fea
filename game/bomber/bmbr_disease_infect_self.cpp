#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"

// A fresh skull disease for the bomber: its length from the skull-time
// setting, its kind drawn from the engine's generator among the kinds the
// match allows (no self-bombing in a crowd of soft blocks or while the
// starting-item roulette shows).

QTX_SCRIPT_FILE(bmbr_disease_infect_self)
QTX_SELF(disease);
QTX_SELF(disease_countdown);
QTX_SELF(disease_lock);
QTX_SELF(disease_hard_item);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_GLOBAL(skull_time);
QTX_GLOBAL(bombs_allowed);
QTX_GLOBAL(full_power_stage);
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(bmbr_disease_infect_self) {
  disease_lock = 0;
  const V st = skull_time;
  disease_countdown = 780.0 * (24.0 * st * st - 47.0 * st / 2.0 + 1.0);
  disease_hard_item = 0;
  for (V i = 0; i <= 10; ++i) disease[i] = 0;
  V n = 0;
  for (V dx = -2; dx <= 2; ++dx) {
    for (V dy = -2; dy <= 2; ++dy) {
      const V k = tile_map_kind1[tilesy_gx(gx + dx)][tilesy_gy(gy + dy)];
      if (k == 2 || k == 3) ++n;
    }
  }
  V kind;
  if (bombs_allowed) {
    const bool drop = n < 7 && (!instance_exists(obj_random_item_display) || full_power_stage);
    kind = drop ? choose(6, 5, 4, 8, 7, 1, 3, 2, 10, 9) : choose(6, 5, 4, 7, 3, 2, 1, 10, 9);
  } else {
    kind = choose(3, 2, 1, 10, 9);
  }
  disease[kind] = 1;
  return V();
}
