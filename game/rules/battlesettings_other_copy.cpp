#include "game/rules/Rules.h"

QTX_GLOBAL(battle_wide);
QTX_GLOBAL(wide_arena);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(map_music);
QTX_GLOBAL(map_soft_number);
QTX_GLOBAL(generic_pressure);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(steed_item_permitted);
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(item_zizir_in_egg);
QTX_GLOBAL(max_item_on_stage);
QTX_SELF(_battle_wide_arena);
QTX_SELF(_battle_wide_arena2);
QTX_SELF(_battle_rules);
QTX_SELF(_battle_team);
QTX_SELF(_battle_stage);
QTX_SELF(_battle_room);
QTX_SELF(_item_spawn_setting);
QTX_SELF(_map_music);
QTX_SELF(_map_soft_number);
QTX_SELF(_generic_pressure);
QTX_SELF(_nes_mode);
QTX_SELF(_steed_item_permitted);
QTX_SELF(_item_zizir_min);
QTX_SELF(_item_zizir_max);
QTX_SELF(_item_zizir_in_egg);
QTX_SELF(_max_item_on_stage);

namespace {

// One value either way.
void copy(const qtx::Global& global, const qtx::SelfVar& held, bool to_target) {
  if (to_target)
    held = global;
  else
    global = held;
}

}  // namespace

void battlesettings_other_copy(const V& target, bool to_target) {
  QTX_WITH(target) {
    copy(battle_wide, _battle_wide_arena, to_target);
    copy(wide_arena, _battle_wide_arena2, to_target);
    copy(game_rule, _battle_rules, to_target);
    copy(team_battle, _battle_team, to_target);
    copy(battle_stage, _battle_stage, to_target);
    copy(battle_room, _battle_room, to_target);
    for (V i = 0; i < 128; ++i) {
      if (to_target)
        _item_spawn_setting[i] = item_spawn_setting[i];
      else
        item_spawn_setting[i] = _item_spawn_setting[i];
    }
    // The length of the live list, taken afresh at each step.
    for (V i = 0; i < array_length(map_music); ++i) {
      if (to_target)
        _map_music[i] = map_music[i];
      else
        map_music[i] = _map_music[i];
    }
    copy(map_soft_number, _map_soft_number, to_target);
    copy(generic_pressure, _generic_pressure, to_target);
    copy(nes_mode, _nes_mode, to_target);
    copy(steed_item_permitted, _steed_item_permitted, to_target);
    copy(item_zizir_min, _item_zizir_min, to_target);
    copy(item_zizir_max, _item_zizir_max, to_target);
    for (V i = 0; i < 32; ++i) {
      if (to_target)
        _item_zizir_in_egg[i] = item_zizir_in_egg[i];
      else
        item_zizir_in_egg[i] = _item_zizir_in_egg[i];
    }
    copy(max_item_on_stage, _max_item_on_stage, to_target);
  }
}
