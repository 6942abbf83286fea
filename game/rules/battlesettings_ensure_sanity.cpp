#include "game/rules/Rules.h"

// The live settings as whole numbers within their ranges (the upper bound
// wins when the bounds cross); the bonus is always off. The hurry-up and
// lock times, the arena, stage, room and teams are left as they are.
QTX_SCRIPT_FILE(battlesettings_ensure_sanity)
#define SETTING_GLOBAL(name) QTX_GLOBAL(name);
BATTLE_SETTINGS(SETTING_GLOBAL)
#undef SETTING_GLOBAL

namespace {

void keep(const qtx::Global& setting, const V& lo, const V& hi) { setting = clamp(round(setting), lo, hi); }

}  // namespace

QTX_SCRIPT(battlesettings_ensure_sanity) {
  keep(battle_cpu_level, 1, 4);
  keep(battle_match_win, 1, 5);
  keep(battle_time, 30, 599);
  keep(battle_sudden_death, 0, 3);
  keep(battle_shuffle, 0, 3);
  keep(battle_revenge_bomber, 0, 3);
  battle_bonus = 0.0;
  keep(battle_healthbar_mode, 0, 1);
  keep(battle_bomb_fuse, 0, 1);
  keep(battle_speed_scaling, 0, 2);
  keep(battle_player_carry, 0, 2);
  keep(battle_skull_type, 0, 1);
  keep(battle_skull_time, 0, 2);
  keep(battle_item_proof, 0, 2);
  keep(battle_item_scatter, 0, 1);
  keep(battle_revenge_type, 0, 4);
  keep(battle_special_bomb_limit, 0, 1);
  keep(battle_explosion_type, 0, 2);
  keep(battle_pressure_power, 0, 1);
  keep(battle_carry_bomb_timer, 0, 2);
  keep(battle_inv_frame_bomb, 0, 2);
  keep(battle_bomb_domino, 0, 1);
  keep(battle_bomb_knockout, 0, 3);
  keep(battle_power_glove_range, 0, 1);
  keep(battle_stun_item_loss, 0, 4);
  keep(battle_rule_type, 0, 3);
  keep(battle_ko_panel_clear, 0, 2);
  keep(battle_ko_item_loss, 0, 2);
  keep(battle_hyper_target, 1, 10);
  keep(battle_hyper_goal, 1, battle_hyper_target);
  keep(battle_smart_crown, 0, 1);
  keep(battle_crown_scatter, 0, 1);
  keep(battle_respawn_time_max, 2, 8);
  keep(battle_revenge_hp, 0, 1);
  keep(battle_max_bombs, 3, 20);
  keep(battle_max_fire_range, 3, 20);
  keep(battle_max_speed, 3, 12);
  return V();
}
