#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/rules/Rules.h"
#include "game/sound/Sound.h"

// Each clock second: the hurry-up at its second, and at 0 the time-up, a
// draw.
QTX_SCRIPT_FILE(rule_battle_survival_clock_update)
QTX_SELF(time_countdown_seconds);
QTX_SELF(time_countdown_hurry_start);
QTX_SELF(time_countdown_hurry_end);
QTX_SELF(lose_animation_all);
QTX_SELF(state);
QTX_SELF(state_init);
QTX_SELF(time);
QTX_GLOBAL(game_active);
QTX_GLOBAL(snd_hurry);

QTX_SCRIPT(rule_battle_survival_clock_update) {
  if (time_countdown_seconds == time_countdown_hurry_start && !instance_exists(obj_hurry_up)) {
    sfx_play_ex(snd_hurry);
    const V hurry = instance_create_depth(0, 0, 0, obj_hurry_up);
    dot(hurry, time) = abs(time_countdown_hurry_end - time_countdown_hurry_start) * 60;
  }
  if (time_countdown_seconds == 0) {
    game_active = 0.0;
    game_battle_over_stop();
    hud_battle_draw_mode();
    lose_animation_all = 1.0;
    state = int64_t{7};
    state_init = false;
  }
  return V();
}
