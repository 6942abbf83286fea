#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"

// The bombers of a round on their start tiles: from the room's spawn
// markers (in layout order or shuffled) or by random placement, then
// repaired and, online, mirrored.
QTX_SCRIPT_FILE(game_prepare_bomber_spawns)
QTX_SELF(player);
QTX_SELF(appearances);
QTX_SELF(desrow);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(battle_shuffle);
QTX_GLOBAL(battle_wide);
QTX_GLOBAL(wide_arena);

namespace {

void random_placement() {
  game_prepare_bomber_spawns_random();
  game_prepare_bomber_spawns_finalize();
  game_prepare_bomber_spawns_online();
}

bool listed(const V& counts, const V& p) {
  if (!is_array(counts)) return false;
  for (V k = 0.0; k < array_length(counts); ++k)
    if (counts[k] == p) return true;
  return false;
}

void place_from_markers(const V& players, const V& n, const V& p) {
  QTX_WITH(obj_bomber_spawn_type1) {
    if (player >= p) {
      instance_destroy();
      continue;
    }
    if (listed(appearances, p)) {
      V sx = round(x / 16), sy = round(y / 16);
      for (V r = 0.0; r < 3; ++r)
        for (V c = 0.0; c < 3; ++c)
          if (desrow[r][c]) tilesy_spawn_clear(sx - 1 + c, sy - 1 + r);
      if (player >= n) {
        V b = instance_create_depth(sx * 16, sy * 16, 0, obj_bomber);
        dot(b, player) = -1.0;
      } else {
        game_spawn_bomber(sx, sy, players[player]);
      }
    }
    instance_destroy();
  }
}

void swap_field(const V& a, const V& b, const qtx::SelfVar& var) {
  V t = dot(a, var);
  dot(a, var) = V(dot(b, var));
  dot(b, var) = t;
}

// Every bomber swaps its place with a random one, over and over.
void shuffle_places() {
  V k = irandom_range(1024, 2048);
  for (V i = 0.0; i < k; ++i) {
    QTX_WITH(obj_bomber) {
      V o = instance_find(obj_bomber, floor(random(instance_number(obj_bomber))));
      V me = self();
      swap_field(me, o, x);
      swap_field(me, o, y);
    }
  }
}

}  // namespace

QTX_SCRIPT(game_prepare_bomber_spawns) {
  V players = array();
  for (V i = 0.0; i < 16; ++i)
    if (bomber_active[i]) array_push(players, i);
  V n = array_length(players);
  if (battle_shuffle == 3) {
    random_placement();
    return V();
  }
  if (!wide_arena && n > 8 && !instance_exists(obj_bomber_western_spawns) &&
      !instance_exists(obj_bomber_robobomber_spawns) && !instance_exists(obj_bomber_standard_but_12_players)) {
    random_placement();
    return V();
  }
  V p = n;
  if (battle_shuffle == 2) p = battle_wide ? 12 : 8;
  place_from_markers(players, n, p);
  if (battle_shuffle == 1 || battle_shuffle == 2) shuffle_places();
  game_prepare_bomber_spawns_finalize();
  game_prepare_bomber_spawns_online();
  return V();
}
