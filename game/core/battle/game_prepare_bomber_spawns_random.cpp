#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

// Random start tiles: 24 attempts of placing the players as far apart as
// the start distance allows, the best-scored attempt realised with an open
// corner cleared of soft blocks at each start.
QTX_SCRIPT_FILE(game_prepare_bomber_spawns_random)
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(room);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(col_list);

namespace {

// Start distance by the number of active players.
constexpr int kStartDistance[] = {5, 6, 5, 5, 5, 5, 4, 4, 4, 3, 3, 2, 2};

bool unplaced(const V& t) { return t[0] == 0 && t[1] == 0; }

bool inside(const V& gx, const V& gy) { return gx >= 0 && gy >= 0 && gx < active_map_w && gy < active_map_h; }

V allowed_tiles(bool restricted) {
  V allowed = array();
  V w = active_map_w, h = active_map_h;
  for (V gx = 0.0; gx < w; ++gx) {
    allowed[gx] = array_create(h, 0);
    for (V gy = 0.0; gy < h; ++gy) {
      V cx = gx * 16 + 8, cy = gy * 16 + 8;
      bool a = static_cast<bool>(accessible_bomber_spawn(gx, gy));
      if (restricted && a) a = static_cast<bool>(instance_exists(collision_point(cx, cy, obj_random_shuffle_spawn_here, false, true)));
      V floor_kind = tile_map_kind0[gx][gy];
      if (floor_kind == 256 || floor_kind == 260 || floor_kind == 264 || position_meeting(cx, cy, obj_md_no_spawn)) a = false;
      allowed[gx][gy] = a ? 1 : 0;
    }
  }
  // No start next to an explosion reflector.
  QTX_WITH(obj_explosion_reflector) {
    for (V dx = -1.0; dx <= 1; ++dx)
      for (V dy = -1.0; dy <= 1; ++dy)
        if (inside(gx + dx, gy + dy)) allowed[gx + dx][gy + dy] = 0;
  }
  return allowed;
}

// Tiles with an allowed neighbour across each axis.
V two_axes_tiles(const V& allowed) {
  V open = array();
  V w = active_map_w, h = active_map_h;
  for (V gx = 0.0; gx < w; ++gx) {
    open[gx] = array_create(h, 0);
    for (V gy = 0.0; gy < h; ++gy) {
      bool marked[4] = {false, false, false, false};
      int count = 0;
      for (int dir = 0; dir < 4; ++dir) {
        if (marked[dir]) continue;
        V nb = tneighd(array(gx, gy), dir);
        if (inside(nb[0], nb[1]) && allowed[nb[0]][nb[1]] == 1) {
          ++count;
          marked[dir] = marked[(dir + 2) % 4] = true;
        }
      }
      open[gx][gy] = count >= 2 ? 1 : 0;
    }
  }
  return open;
}

V attempt(const V& allowed, const V& open, bool restricted, const V& distance, const V& grid) {
  V w = active_map_w, h = active_map_h;
  V set = array();
  ds_grid_clear(grid, 0);
  for (V i = 0.0; i < 32; ++i) {
    if (!bomber_active[i]) continue;
    bool placed = false;
    for (V d = distance; d >= 0 && !placed; --d) {
      ds_list_clear(col_list);
      for (V gx = 0.0; gx < w - 1; ++gx) {
        for (V gy = 0.0; gy < h - 1; ++gy) {
          if (allowed[gx][gy] != 1) continue;
          if (ds_grid_get_max(grid, max(0, gx - d), max(0, gy - d), min(w - 1, gx + d), min(h - 1, gy + d)) != 0)
            continue;
          if (!restricted && open[gx][gy] != 1) continue;
          ds_list_add(col_list, array(gx, gy));
        }
      }
      if (!ds_list_empty(col_list)) {
        ds_list_shuffle(col_list);
        V t = ds_list_find_value(col_list, 0);
        ds_grid_set(grid, t[0], t[1], 1);
        array_push(set, t);
        placed = true;
      }
      ds_list_clear(col_list);
    }
    if (!placed) array_push(set, array(0, 0));
  }
  QTX_WITH(obj_egg_target) instance_destroy();
  return set;
}

V score(const V& set) {
  V total = 0.0;
  V n = array_length(set);
  for (V a = 0.0; a < n; ++a) {
    V pa = set[a];
    if (unplaced(pa)) continue;
    V v = 50.0;
    for (V b = 0.0; b < n; ++b) {
      V pb = set[b];
      if (b == a || unplaced(pb)) continue;
      V ax = pa[0], ay = pa[1], bx = pb[0], by = pb[1];
      if (by == ay || bx == ax) v -= 1;
      if (by == ay && bx == ax) v *= 0.5;
      if (by == ay - 2 || bx == ax - 2 || by == ay + 2 || bx == ax + 2) v *= 0.5;
    }
    total += v;
  }
  return total;
}

void remove_soft(const V& tx, const V& ty) {
  if (!is_soft_on_spot(tx, ty)) return;
  tilesy_set_layer1(tx, ty, 0);
  tilesy_soft_render(tx, ty);
}

void realise(const V& best, bool restricted) {
  V next = 0.0;
  for (V i = 0.0; i < 32; ++i) {
    if (!bomber_active[i]) continue;
    V t = best[next];
    ++next;
    V tx = t[0], ty = t[1];
    if (unplaced(t)) {
      if (instance_number(obj_bomber) == 0) continue;
      V o = instance_find(obj_bomber, irandom_range(0, instance_number(obj_bomber) - 1));
      game_spawn_bomber(tilesy_x(V(dot(o, x))), tilesy_y(V(dot(o, y))), i);
      continue;
    }
    if (!restricted) {
      bool open[4];
      for (int dir = 0; dir < 4; ++dir) {
        V nb = tneighd(array(tx, ty), dir);
        open[dir] = static_cast<bool>(accessible_bomber_spawn(nb[0], nb[1]));
      }
      V corners = array();
      for (int dir = 0; dir < 4; ++dir)
        if (open[dir] && open[(dir + 1) % 4]) array_push(corners, dir);
      if (array_length(corners) > 0) {
        V c = irandom_range(0, array_length(corners) - 1);
        remove_soft(tx, ty);
        for (int k = 0; k < 2; ++k) {
          V nb = tneighd(array(tx, ty), (corners[c] + k) % 4);
          remove_soft(nb[0], nb[1]);
        }
      }
    }
    game_spawn_bomber(tx, ty, i);
  }
}

}  // namespace

QTX_SCRIPT(game_prepare_bomber_spawns_random) {
  QTX_WITH(obj_bomber_spawn_type1) instance_destroy();
  V m = 0.0;
  for (V i = 0.0; i < 32; ++i)
    if (bomber_active[i]) ++m;
  V distance = m >= 0 && m <= 12 ? V(kStartDistance[m.Int()]) : V(5);
  const bool restricted = static_cast<bool>(instance_exists(obj_random_shuffle_spawn_here));
  V allowed = allowed_tiles(restricted);
  V open = two_axes_tiles(allowed);
  V grid = ds_grid_create(active_map_w, active_map_h);
  V attempts = ds_list_create();
  for (int a = 0; a < 24; ++a) ds_list_add(attempts, attempt(allowed, open, restricted, distance, grid));
  V best, best_score = 0.0;
  for (V a = 0.0; a < ds_list_size(attempts); ++a) {
    V set = ds_list_find_value(attempts, a);
    V s = score(set);
    if (s > best_score) {
      best_score = s;
      best = set;
    }
  }
  ds_grid_destroy(grid);
  if (best.IsUndefined()) {
    show_message(V("fatal error type 2 during generating spawnsets: no spawn set was generated\nplease report this "
                   "error along with the stage/variant and number of players you have used\n\nroom name: ") +
                 room_get_name(room) + "\nplayer number: " + string(m));
    ds_list_destroy(attempts);
    return V();
  }
  realise(best, restricted);
  ds_list_destroy(attempts);
  return V();
}
