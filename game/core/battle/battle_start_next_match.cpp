#include <initializer_list>

#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Rooms.h"
#include "game/stage/Stage.h"

// A match begins: the per-match state, the room of the match (fixed, or a
// variant room of a stage chosen by the settings) and the room change.
QTX_SCRIPT_FILE(battle_start_next_match)
QTX_SELF(start_seed);
QTX_GLOBAL(battle_match);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(game_active);
QTX_GLOBAL(match_finished);
QTX_GLOBAL(obj_priority_iter);
QTX_GLOBAL(obj_priority_iter_delta);
QTX_GLOBAL(seed);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_wide);
QTX_GLOBAL(battle_target_room);
QTX_GLOBAL(bomber_ko1);
QTX_GLOBAL(bomber_revenge_ko);
QTX_GLOBAL(bomber_sd);
QTX_GLOBAL(bomber_online_remote);
QTX_GLOBAL(bomber_online_control);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_npc_killed);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(rule_to_stage_filter);
QTX_GLOBAL(db_wide_stage_list);
QTX_GLOBAL(db_standard_stage_list);

namespace {

// Draws of a random stage before the choice gives up: far more than any
// stage list needs when some stage is acceptable.
constexpr int kStageDraws = 4096;

V random_entry(const V& list) { return ds_list_find_value(list, floor(random(ds_list_size(list)))); }

bool acceptable(const V& stage, const V& room, const V& filter) {
  if (room == -1) return bsstage_get_variant_number(stage, filter) > 0;
  if (room == -2) return static_cast<bool>(is_array(bsstage_get_saturn_variants(stage, filter)));
  return static_cast<bool>(is_array(bsstage_get_classic_variants(stage, filter)));
}

// One room drawn from the variants, or undefined when there is none.
V draw_room(const V& variants) {
  if (!is_array(variants) || array_length(variants) == 0) return V();
  return variants[floor(random(array_length(variants)))];
}

V wide_room() {
  V stage = battle_stage;
  if (stage == "random") stage = random_entry(db_wide_stage_list);
  return draw_room(bwstage_get_variants(stage));
}

V standard_room(const V& room, const V& filter) {
  V stage = battle_stage;
  if (stage == "random") {
    bool found = false;
    for (int draw = 0; draw < kStageDraws && !found; ++draw) {
      stage = random_entry(db_standard_stage_list);
      found = acceptable(stage, room, filter);
    }
    if (!found) return V();
  }
  V classic = bsstage_get_classic_variants(stage, filter);
  V saturn = bsstage_get_saturn_variants(stage, filter);
  V onlinepc = bsstage_get_onlinepc_variants(stage, filter);
  V quenmar = bsstage_get_quenmar_variants(stage, filter);
  if (room == -2) return draw_room(saturn);
  if (room == -3) return draw_room(classic);
  V variants = array();
  for (const V* family : {&classic, &saturn, &onlinepc, &quenmar}) {
    if (!is_array(*family)) continue;
    for (V i = 0.0; i < array_length(*family); ++i) array_push(variants, (*family)[i]);
  }
  return draw_room(variants);
}

}  // namespace

QTX_SCRIPT(battle_start_next_match) {
  battle_match = battle_match + 1;
  battle_winner = -1.0;
  game_active = false;
  match_finished = false;
  obj_priority_iter = 0.0;
  obj_priority_iter_delta = 0.004;
  seed = 0.0;
  V room = battle_room;
  for (V i = 0.0; i < 32; ++i) {
    for (V j = 0.0; j < 32; ++j) {
      bomber_ko1[i][j] = 0.0;
      bomber_revenge_ko[i][j] = 0.0;
    }
    bomber_sd[i] = 0.0;
    bomber_online_remote[i] = -4;
    if (bomber_online_control[i] == -2) bomber_active[i] = false;
    bomber_npc_killed[i] = 0.0;
    bomberstat_reset(i);
  }
  if (is_online_play()) random_set_seed(V(dot(obj_online, start_seed))[0]);
  V filter = array(ds_map_find_value(rule_to_stage_filter, game_rule));
  if (room < 0) {
    if (battle_wide) {
      room = wide_room();
    } else {
      room = clamp(round(room), -3, -1);
      room = standard_room(room, filter);
    }
    // No acceptable stage or no variant room: the match is played in the
    // stand-in battle room instead of drawing forever.
    if (room.IsUndefined()) {
      show_debug_message("battle_start_next_match: no stage room fits the settings; the default battle room is used");
      room = rm_battle_classic1s;
    }
    map_config(room_get_name(room), 0, 0);
  }
  battle_target_room = room;
  room_goto(battle_target_room);
  return V();
}
