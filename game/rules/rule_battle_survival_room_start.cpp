#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/render/Render.h"
#include "game/rules/Rules.h"
#include "game/stage/Stage.h"

// The survival room: the match settings, the stage configuration unless
// the match start applied it, the arena, the random-item outcome, spawns
// and start poses, soft blocks, the HUD, the path-field markers, state 1,
// the player markers, the roulette (or the go-ahead) and the fade-in.
QTX_SCRIPT_FILE(rule_battle_survival_room_start)
QTX_GLOBAL(battle_mode);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(player_outline);
QTX_GLOBAL(ko_item_loss);
QTX_GLOBAL(map_config_called);
QTX_SELF(over_combo);
QTX_SELF(state);
QTX_SELF(start_seed);
QTX_SELF(random_item_state_proceed);
QTX_BUILTIN_VAR(room);

QTX_SCRIPT(rule_battle_survival_room_start) {
  battle_mode = 1.0;
  if (team_battle) player_outline = 1.0;
  ko_item_loss = 2.0;
  if (!map_config_called) {
    map_config(room_get_name(room), 1, 0);
    map_config_called = false;
  }
  over_combo = 0.0;
  const bool online = static_cast<bool>(is_online_play());
  if (online) random_set_seed(V(dot(obj_online, start_seed))[1]);
  game_set_standard_viewsetup();
  tilesy_standardize_arena();
  tilesy_absorb_objects();
  tilesy_soft_prepare_layers();
  const V roulette = game_prepare_determine_RanItem_outcome();
  game_prepare_bomber_spawns();
  set_up_bomber_start_sprites(roulette);
  if (online) random_set_seed(V(dot(obj_online, start_seed))[2]);
  game_prepare_soft();
  tilesy_soft_render_all();
  hud_set_battle_mode();
  hud_add_timer(12, 32);
  hud_add_battle_survival_players(48, 308);
  QTX_WITH(obj_a_star_field_to_be_made) event_perform(2, 0);
  state = int64_t{1};
  player_marker_create();
  if (roulette) {
    QTX_WITH(obj_random_item_display) state = 1.0;
  } else {
    random_item_state_proceed = true;
  }
  instance_create_depth(0, 0, 0, obj_fade_in);
  return V();
}
