#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/items/FieldItems.h"

// The powers a player starts a match or a respawn with: start values,
// health, full-power stage items, the starting mount, soft-full-power stage
// items and the handicap items, fixed or drawn. Every item is applied by a
// silent pickup; only the soft-full-power items stay counted.
QTX_SCRIPT_FILE(bmbr_item_inherit_handicap)

QTX_GLOBAL(healthbar_default);
QTX_GLOBAL(db_zizir_list);
QTX_GLOBAL(steed_bomber_step_script);
QTX_GLOBAL(item_proof);
QTX_GLOBAL(bomber_health);
QTX_GLOBAL(bomber_handicap);
QTX_GLOBAL(bomber_handicap_steed);
QTX_GLOBAL(item_spawn_setting);
QTX_SELF(item);
QTX_SELF(hard_item);
QTX_SELF(item_count);
QTX_SELF(hard_item_count);
QTX_SELF(hp);
QTX_SELF(healthbar);
QTX_SELF(steed);
QTX_SELF(RanItem_results);
QTX_SELF(game_start_item_list);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);

namespace {

// A refused singleton gives no instance; such a kind is passed over.
void pick_silently(const V& instance) {
  if (instance_exists(instance)) bmbr_pick_item(instance, true);
}

// An item of the kind made on the bomber, hard when items survive
// explosions, picked up silently.
void give_on_bomber(const V& kind, const V& proof) {
  V instance = instance_create_depth(x, y, 0, obj_item);
  const V hard = proof == 2 ? V(1) : V(0);
  QTX_WITH(instance) {
    item = kind;
    hard_item = hard;
  }
  bmbr_pick_item(instance, true);
}

void clear_counts(const V& i) {
  item_count[i] = 0;
  hard_item_count[i] = 0;
}

void starting_mount(const V& player, const V& zizirs, const V& step_scripts) {
  V v = bomber_handicap_steed[player];
  if (is_online_play()) {
    if (v > 1)
      steed = ds_list_find_value(zizirs, v - 2);
    else if (v == 1)
      game_prepare_determine_RanZizir_outcome(1);
    else
      steed = int64_t{0};
  } else if (v == -1) {
    game_prepare_determine_RanZizir_outcome(0);
  } else {
    steed = v;
  }
  if (steed != 0 && ds_map_exists(step_scripts, steed)) {
    bmbr_spriteset_nzizir();
    script_execute(ds_map_find_value(step_scripts, steed));
  }
}

// The player's random handicap items, drawn at match preparation: its
// entries of the controller's results from its first one on. Entries that
// the results do not hold are not given.
void random_items(const V& player, const V& proof) {
  V results = -1.0;
  QTX_WITH(obj_control) results = RanItem_results;
  if (!is_array(results)) return;
  const V length = array_length(results);
  V start = 0;
  for (V j = 0; j < length; ++j) {
    if (results[j][0] == player) {
      start = j;
      break;
    }
  }
  for (V k = 0; k < bomber_handicap[player][123]; ++k) {
    if (start + k >= length) break;
    V kind = results[start + k][2];
    if (kind == 13 && instance_exists(obj_respawn_anticipation)) continue;
    V c = item_count[kind], h = hard_item_count[kind];
    give_on_bomber(kind, proof);
    item_count[kind] = c;
    hard_item_count[kind] = h;
    if (instance_exists(obj_random_item_display) && kind == 15) {
      const V pair = array(id, kind);
      QTX_WITH(obj_random_item_display) array_push(game_start_item_list, pair);
    }
  }
}

}  // namespace

QTX_SCRIPT(bmbr_item_inherit_handicap) {
  const bool reset_powers = static_cast<bool>(arg(0));
  const V player = arg(1);
  const bool give_extras = static_cast<bool>(arg(2));
  const bool reset_health = static_cast<bool>(arg(3));
  const bool give_stage_items = static_cast<bool>(arg(4));
  const V full_health = healthbar_default, zizirs = db_zizir_list, step_scripts = steed_bomber_step_script,
          proof = item_proof;

  if (reset_powers) bmbr_item_initial_state();
  if (reset_health) {
    hp = 1.0;
    healthbar = full_health;
    bomber_health[player] = healthbar;
  }
  if (instance_exists(obj_full_power)) {
    for (V i = 0; i < 128; ++i) {
      if (item_is_special(i)) continue;
      if (item_spawn_setting[i] > 0)
        for (V n = 0; n < floor(item_spawn_setting[i]); ++n) pick_silently(create_item(0, 0, i));
      clear_counts(i);
    }
  }
  if (give_extras) starting_mount(player, zizirs, step_scripts);
  if (give_stage_items && instance_exists(obj_soft_full_power)) {
    for (V i = 0; i < 128; ++i) {
      if (is_item_banned_right_now(i)) continue;
      if (i == 12 && !give_extras) continue;
      clear_counts(i);
      if (item_spawn_setting[i] > 0)
        for (V n = 0; n < floor(item_spawn_setting[i]); ++n) pick_silently(create_item(0, 0, i));
    }
  } else {
    for (V i = 0; i < 128; ++i) clear_counts(i);
  }
  for (V i = 0; i < 128; ++i) {
    V c = item_count[i], h = hard_item_count[i];
    if (is_item_banned_right_now(i)) continue;
    if (i == 12 && !give_extras) continue;
    if (i == 123) {
      if (bomber_handicap[player][123] > 0) random_items(player, proof);
      continue;
    }
    V n = bomber_handicap[player][i];
    for (V j = 0; j < floor(n); ++j) give_on_bomber(i, proof);
    item_count[i] = c;
    hard_item_count[i] = h;
  }
  return V();
}
