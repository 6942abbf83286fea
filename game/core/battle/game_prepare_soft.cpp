#include <initializer_list>

#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"

// The arena's soft blocks thinned to the stage's count, then the match's
// items laid on treasure spots or hidden in soft blocks by zone (near the
// bombers' start areas, next to those, far), and in the hyper rule enough
// hyper targets.
QTX_SCRIPT_FILE(game_prepare_soft)
QTX_SELF(state);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(room);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_GLOBAL(col_list);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(map_soft_number);
QTX_GLOBAL(treasury_mode);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(hyper_target);
QTX_SCRIPT_INDEX(rule_battle_hyper);

namespace {

bool soft(const V& gx, const V& gy) {
  V k = tile_map_kind1[gx][gy];
  return k == 2 || k == 3;
}

// The positions [gx, gy] of the active map, column by column, that pass.
template <class Test>
void collect(const V& list, Test test) {
  for (V gx = 0.0; gx < active_map_w; ++gx)
    for (V gy = 0.0; gy < active_map_h; ++gy)
      if (test(gx, gy)) ds_list_add(list, array(gx, gy));
}

V take_first(const V& list) {
  V t = ds_list_find_value(list, 0);
  ds_list_delete(list, 0);
  return t;
}

void thin_soft_blocks() {
  ds_list_clear(col_list);
  collect(col_list, soft);
  ds_list_shuffle(col_list);
  while (ds_list_size(col_list) > map_soft_number) {
    V t = take_first(col_list);
    tile_map_kind1[t[0]][t[1]] = 0.0;
  }
  ds_list_clear(col_list);
}

void treasure_mode() {
  ds_list_clear(col_list);
  collect(col_list, [](const V& gx, const V& gy) { return tile_map_kind1[gx][gy] == 28; });
  ds_list_shuffle(col_list);
  V table = get_adapted_item_table();
  for (int pass = 0; pass < 4096; ++pass) {
    bool more = false;
    for (V n = 0.0; n < 128; ++n) {
      if (table[n] > 0 && !ds_list_empty(col_list)) {
        table[n] -= 1;
        if (table[n] > 0) more = true;
        V t = take_first(col_list);
        tilesy_set_layer1(t[0], t[1], 0);
        V item = create_item(t[0], t[1], n);
        QTX_WITH(item) state = 1.0;
      }
      if (ds_list_empty(col_list)) break;
    }
    if (!more || ds_list_empty(col_list)) break;
  }
  while (!ds_list_empty(col_list)) {
    V t = take_first(col_list);
    tilesy_set_layer1(t[0], t[1], 0);
  }
  ds_list_clear(col_list);
}

bool in_zone_grid(const V& p) { return p[0] >= 0 && p[1] >= 0 && p[0] < active_map_w && p[1] < active_map_h; }

V zone_grid() {
  V zone = array();
  V w = active_map_w, h = active_map_h;
  for (V gx = 0.0; gx < w; ++gx) {
    zone[gx] = array_create(h, 0);
    for (V gy = 0.0; gy < h; ++gy) {
      V cell = soft(gx, gy) ? V(3) : accessible_bomber(gx, gy) ? V(-1) : V(0);
      if (gx == 0 || gy == 0 || gx == w - 1 || gy == h - 1) cell = 0;
      zone[gx][gy] = cell;
    }
  }
  return zone;
}

void push_neighbours(const V& stack, const V& p) {
  ds_stack_push(stack, tneigh(p, -1, 0));
  ds_stack_push(stack, tneigh(p, 1, 0));
  ds_stack_push(stack, tneigh(p, 0, -1));
  ds_stack_push(stack, tneigh(p, 0, 1));
}

// From each bomber's start tile through the open tiles: the soft blocks
// met become near, their soft neighbours middle.
void fill_from_bombers(V& zone) {
  QTX_WITH(is_online_play() ? obj_remote_bomber : obj_bomber) {
    V stack = ds_stack_create();
    V p = array(gx, gy);
    push_neighbours(stack, p);
    if (in_zone_grid(p)) zone[gx][gy] = 0;
    while (!ds_stack_empty(stack)) {
      V q = ds_stack_pop(stack);
      if (!in_zone_grid(q)) continue;
      V c = zone[q[0]][q[1]];
      if (c < 0) {
        zone[q[0]][q[1]] = 0;
        push_neighbours(stack, q);
      } else if (c > 0) {
        zone[q[0]][q[1]] = 1;
        for (const V& r : {tneigh(q, -1, 0), tneigh(q, 1, 0), tneigh(q, 0, -1), tneigh(q, 0, 1)})
          if (in_zone_grid(r)) zone[r[0]][r[1]] = min(zone[r[0]][r[1]], 2);
      }
    }
    ds_stack_destroy(stack);
  }
}

bool far_first(const V& n) {
  for (int k : {3, 6, 67, 68, 71, 17, 11, 66, 119, 41, 113, 126})
    if (n == k) return true;
  return false;
}

// The zone list (0 near, 1 middle, 2 far) that item n goes to.
V choose_list(const V& n, const V lists[3]) {
  const bool near = !ds_list_empty(lists[0]), middle = !ds_list_empty(lists[1]), far = !ds_list_empty(lists[2]);
  if (far_first(n)) return far ? 2 : middle ? 1 : 0;
  const bool start_items = n == 1 || n == 2;
  if (near && middle && far) return start_items ? choose(0, 0, 0, 0, 0, 1, 1, 1, 2) : choose(0, 0, 1, 1, 1, 2);
  if (near && middle) return start_items ? choose(0, 0, 1) : choose(0, 1);
  return near ? 0 : middle ? 1 : 2;
}

bool all_empty(const V lists[3]) {
  return ds_list_empty(lists[0]) && ds_list_empty(lists[1]) && ds_list_empty(lists[2]);
}

void hide_items(const V& zone) {
  V table = get_adapted_item_table();
  const V lists[3] = {ds_list_create(), ds_list_create(), ds_list_create()};
  for (V gx = 0.0; gx < active_map_w; ++gx)
    for (V gy = 0.0; gy < active_map_h; ++gy) {
      V c = zone[gx][gy];
      if (soft(gx, gy) && c >= 1 && c <= 3) ds_list_add(lists[(c - 1).Int()], array(gx, gy));
    }
  for (const V& list : lists) ds_list_shuffle(list);
  for (int pass = 0; pass < 4096; ++pass) {
    bool more = false;
    for (V n = 0.0; n < 128; ++n) {
      if (table[n] > 0 && !all_empty(lists)) {
        table[n] -= 1;
        if (table[n] > 0) more = true;
        V t = take_first(lists[choose_list(n, lists).Int()]);
        tile_map_param1[t[0]][t[1]] = n;
      }
      if (all_empty(lists)) break;
    }
    if (!more || all_empty(lists)) break;
  }
  for (const V& list : lists) ds_list_destroy(list);
}

// Too few soft blocks for the hyper targets: the layout goes to the debug
// log and the match starts with the targets placed (no dialog, no file).
void report_hyper_shortage() {
  V w = floor(room_width / 16), h = floor(room_height / 16);
  show_debug_message(V("room ") + string(room_get_name(room)));
  show_debug_message(V("size: ") + string(w) + "x" + string(h));
  for (V gx = 0.0; gx < w; ++gx)
    for (V gy = 0.0; gy < h; ++gy) {
      V where = string(gx) + "," + string(gy);
      if (soft(gx, gy)) {
        V param = tile_map_param1[gx][gy];
        show_debug_message(V("tile[") + where + "] - softblock - " +
                           (param == 126 ? V("HYPER TARGET") : V("param ") + string(param)));
      } else {
        show_debug_message(V("t[") + where + "] - lay1 tile " + string(tile_map_kind1[gx][gy]));
      }
    }
  show_debug_message(hyper_target > 10 ? V("couldn't create a sufficient number of hyper target panels in the stage: "
                                           "the settings ask for more than 10")
                                       : V("error: couldn't create a sufficient number of hyper target panels in "
                                           "the stage"));
}

void top_up_hyper_targets() {
  V found = 0.0;
  ds_list_clear(col_list);
  V w = floor(room_width / 16), h = floor(room_height / 16);
  for (V gx = 0.0; gx < w; ++gx)
    for (V gy = 0.0; gy < h; ++gy) {
      if (!soft(gx, gy)) continue;
      if (tile_map_param1[gx][gy] == 126)
        ++found;
      else
        ds_list_add(col_list, array(gx, gy));
    }
  if (found < hyper_target) {
    ds_list_shuffle(col_list);
    for (V k = 0.0; k < hyper_target - found; ++k) {
      if (ds_list_empty(col_list)) {
        report_hyper_shortage();
        break;
      }
      V t = take_first(col_list);
      tile_map_param1[t[0]][t[1]] = 126;
    }
  }
  ds_list_clear(col_list);
}

}  // namespace

QTX_SCRIPT(game_prepare_soft) {
  thin_soft_blocks();
  if (instance_exists(obj_full_power_marker)) return V();
  if (treasury_mode) {
    treasure_mode();
    return V();
  }
  V zone = zone_grid();
  fill_from_bombers(zone);
  hide_items(zone);
  if (game_rule == rule_battle_hyper_index) top_up_hyper_targets();
  return V();
}
