#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"

// Repairs the round's bombers: one per active player, teams, two bombers
// on one tile moved apart, start positions, tiles and handicaps.
QTX_SCRIPT_FILE(game_prepare_bomber_spawns_finalize)
QTX_SELF(player);
QTX_SELF(team);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(respawn_x);
QTX_SELF(respawn_y);
QTX_SELF(control_lock);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(team_battle);

namespace {

void one_bomber_per_player() {
  for (V p = 0.0; p < 32; ++p) {
    if (!bomber_active[p]) continue;
    bool kept = false;
    QTX_WITH(obj_bomber) {
      if (player != p) continue;
      if (kept)
        instance_destroy();
      else
        kept = true;
    }
    if (kept) continue;
    // With no bomber at all (random placement found no start) there is no
    // tile to share: the slot starts the round without a bomber.
    if (instance_number(obj_bomber) == 0) {
      show_debug_message(V("game_prepare_bomber_spawns_finalize: no bomber to place player ") + string(p) + " beside");
      continue;
    }
    V b = instance_find(obj_bomber, irandom_range(0, instance_number(obj_bomber) - 1));
    game_spawn_bomber(V(dot(b, gx)), V(dot(b, gy)), p);
  }
}

void drop_placeholders_and_set_teams() {
  QTX_WITH(obj_bomber) {
    if (player < 0 || !bomber_active[player]) {
      instance_destroy();
      continue;
    }
    team = bomber_team[player];
    if (!team_battle) team = -1.0;
  }
}

void separate_overlaps() {
  QTX_WITH(obj_bomber) {
    V o = collision_point(x + 7.5, y + 7.5, obj_bomber, false, true);
    if (!instance_exists(o)) continue;
    if (V(dot(o, player)) < player) {
      x += 3;
      y += 3;
    } else {
      x -= 3;
      y -= 3;
    }
  }
}

void start_positions(int object) {
  QTX_WITH(object) {
    respawn_x = x;
    respawn_y = y;
    control_lock = -1.0;
    gx = tilesy_x(x);
    gy = tilesy_y(y);
    bmbr_item_inherit_handicap(true, player, true, true, true);
  }
}

}  // namespace

QTX_SCRIPT(game_prepare_bomber_spawns_finalize) {
  one_bomber_per_player();
  drop_placeholders_and_set_teams();
  separate_overlaps();
  start_positions(obj_bomber);
  start_positions(obj_remote_bomber);
  return V();
}
