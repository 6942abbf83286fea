#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Strings.h"

// What each random-item handicap of each player turns into, stored in the
// match controller's RanItem_results; online computed from the match's
// start seeds, offline drawn.
QTX_SCRIPT_FILE(game_prepare_determine_RanItem_outcome)
QTX_SELF(RanItem_results);
QTX_SELF(start_seed);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(random_item_possibility);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_handicap);
QTX_GLOBAL(db_item_handicap);
QTX_GLOBAL(debugging);

namespace {

V whole(const V& v) { return v >= 0 ? floor(v) : ceil(v); }

void print_list(const V& list) {
  V text = "";
  for (V i = 0.0; i < ds_list_size(list); ++i) text = text + string(ds_list_find_value(list, i)) + " ";
  show_debug_message(text);
}

// Removes the drawn item's group (or the item alone for group 1, every
// skull for a skull) from the player's list.
void remove_drawn(const V& list, const V& item) {
  if (item == 13) {
    remove_ds_list_element(list, item);
    return;
  }
  for (V k = 1.0; k <= 5; ++k) {
    V group = db_item_handicap[k];
    if (ds_list_find_index(group, item) < 0) continue;
    if (k == 1) {
      remove_ds_list_element(list, item);
    } else {
      for (V g = 0.0; g < ds_list_size(group); ++g) remove_ds_list_element(list, ds_list_find_value(group, g));
    }
    return;
  }
}

}  // namespace

QTX_SCRIPT(game_prepare_determine_RanItem_outcome) {
  V pool = ds_list_create();
  for (V i = 0.0; i < 128; ++i) {
    if (is_item_banned_right_now(i) && i != 13) continue;
    if (i == 123) continue;
    V w = whole(random_item_possibility[i]);
    for (V k = 0.0; k < w; ++k) ds_list_add(pool, i);
  }
  if (debugging) print_list(pool);
  if (ds_list_empty(pool)) ds_list_add(pool, 0);
  for (V p = 0.0; p < 32; ++p) {
    if (!bomber_active[p]) continue;
    V list = ds_list_create();
    ds_list_copy(list, pool);
    for (V j = 0.0; j < V(bomber_handicap[p])[123]; ++j) {
      V n = ds_list_size(list);
      V idx;
      if (is_online_play()) {
        V seeds = dot(obj_online, start_seed);
        idx = floor(seeds[(p + 7 * j) % 5] + x * j + floor(y * 0.5) + 11 * p) % n;
      } else {
        idx = floor(random(n));
      }
      V item = ds_list_find_value(list, idx);
      remove_drawn(list, item);
      if (ds_list_empty(list)) ds_list_add(list, 0);
      array_push(RanItem_results, array(p, j, item));
      if (debugging) print_list(list);
    }
    ds_list_destroy(list);
  }
  ds_list_destroy(pool);
  show_debug_message(string(RanItem_results));
  if (array_length(RanItem_results) > 0) {
    instance_create_depth(32, 11, -9999, obj_random_item_display);
    return V(true);
  }
  return V(false);
}
