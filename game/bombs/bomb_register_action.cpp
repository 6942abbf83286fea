#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_register_action)
QTX_GLOBAL(zone_push_z);
QTX_SELF(action_list);
QTX_SELF(coverup_bomb);
QTX_SELF(trail_progress);
QTX_SELF(trail_angle);
QTX_SELF(prev_zone);
QTX_SELF(state);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(snap_display_x);
QTX_SELF(snap_display_y);
QTX_SELF(snap_display);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SCRIPT_INDEX(bomb_state_post_glove);

// Appends an action record to the running bomb's history (online play
// only) and compares it with the record at the same place in its
// cover-up's history; the first disagreement retires the cover-up.
QTX_SCRIPT(bomb_register_action) {
  if (!(action_list > -1) || !ds_exists(action_list, 2)) return V();
  ds_list_add(action_list, arg(0));
  const V cover = coverup_bomb;
  if (!instance_exists(cover)) return V();
  const V cover_list = dot(cover, action_list);
  if (!(cover_list > -1) || !ds_exists(cover_list, 2)) return V();
  const V i = ds_list_size(action_list) - 1;
  const V a = ds_list_find_value(action_list, i), b = ds_list_find_value(cover_list, i);
  if (is_array(b) && is_array(a) && array_equals(a, b)) return V();
  trail_progress = dot(cover, trail_progress);
  trail_angle = dot(cover, trail_angle);
  if (zone_push_z[dot(cover, prev_zone)] == zone_push_z[prev_zone] && dot(cover, state) == bomb_state_post_glove_index) {
    snap_display_x = dot(cover, x) + dot(cover, push_x);
    snap_display_y = dot(cover, y) + dot(cover, push_y) - dot(cover, push_z);
    snap_display = 6;
  }
  QTX_WITH(cover) instance_destroy();
  coverup_bomb = -4;
  return V();
}
