#include <initializer_list>

#include "game/ai/Ai.h"

// The second AI's per-bomber state: created with every bomber, its
// personality copied at a CPU spawn, its item favour following pickups and
// mounts, freed with the bomber. Its per-frame stages are not run by the
// game, but the first AI keeps its passability memo in two of its grids.

QTX_SCRIPT_FILE(neoai_core)
QTX_SELF(nai_level);
QTX_SELF(nai_delay);
QTX_SELF(nai_processing_step);
QTX_SELF(nai_state);
QTX_SELF(nai_item_favor);
QTX_SELF(nai_danger_pinch);
QTX_SELF(nai_danger_stop);
QTX_SELF(nai_force_state);
QTX_SELF(nai_c_bombsavvy);
QTX_SELF(nai_c_softblockcrush);
QTX_SELF(nai_c_itemhoard);
QTX_SELF(nai_c_fancy);
QTX_SELF(nai_c_stall);
QTX_SELF(nai_c_zone);
QTX_SELF(nai_c_friendly);
QTX_SELF(nai_checked);
QTX_SELF(nai_grid_initialdir);
QTX_SELF(nai_grid_accessible);
QTX_SELF(nai_grid_freeneighbor);
QTX_SELF(nai_grid_rating);
QTX_SELF(nai_grid_item_position);
QTX_SELF(nai_grid_soft_position);
QTX_SELF(nai_max_scan_iterations_per_frame);
QTX_SELF(nai_scan_depth);
QTX_SELF(nai_queue);
QTX_SELF(nai_scan_time);
QTX_SELF(nai_checked_list);
QTX_SELF(nai_grid_ally_distance);
QTX_SELF(nai_grid_enemy_distance);
QTX_SELF(nai_raycast_good_item);
QTX_SELF(nai_raycast_good_item_kind);
QTX_SELF(nai_raycast_bad_item);
QTX_SELF(nai_raycast_bad_item_kind);
QTX_SELF(nai_raycast_soft);
QTX_SELF(nai_raycast_hard);
QTX_SELF(nai_raycast_enemy);
QTX_SELF(nai_raycast_ally);
QTX_SELF(nai_hot_list);
QTX_SELF(nai_action_list);
QTX_SELF(nai_path);
QTX_SELF(nai_path_step_data);
QTX_SELF(nai_path_step);
QTX_SELF(nai_path_tx);
QTX_SELF(nai_path_ty);
QTX_SELF(nai_path_dir);
QTX_SELF(nai_path_calculated_ago);
QTX_SELF(nai_danger_onward);
QTX_SELF(nai_last_dir);
QTX_SELF(nai_current_turn_delay);
QTX_SELF(nai_turn_delay);
QTX_SELF(nai_turn_delay_pinch);
QTX_SELF(nai_action);
QTX_SELF(nai_timer);
QTX_SELF(nai_time);
QTX_SELF(ai_c_bombsavvy);
QTX_SELF(ai_c_softblockcrush);
QTX_SELF(ai_c_itemhoard);
QTX_SELF(ai_c_fancy);
QTX_SELF(ai_c_stall);
QTX_SELF(ai_c_zone);
QTX_SELF(ai_c_friendly);
QTX_SELF(steed);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);

namespace {

// A grid with a cell per 16-pixel tile of the room.
V room_grid() { return ds_grid_create(ceil(room_width / 16.0), ceil(room_height / 16.0)); }

// Item kind and favour, in the order they are set (the vest before the
// skull and kind 14).
constexpr int kFavour[][2] = {
    {1, 1},   {2, 1},   {3, 2},   {4, 3},   {5, 2},   {6, 3},   {7, -2},  {8, -2},  {9, -2},  {10, 1},
    {11, 1},  {12, 6},  {15, 2},  {13, -1}, {14, -2}, {16, 5},  {17, 2},  {18, 2},  {19, 4},  {20, 1},
    {21, 2},  {22, 2},  {23, 4},  {24, 3},  {25, 2},  {26, 1},  {27, 2},  {28, 2},  {29, 1},  {30, 1},
    {31, 3},  {32, 2},  {33, 3},  {34, 3},  {35, 3},  {36, -2}, {37, 3},  {38, 3},  {39, 3},  {40, 1},
    {41, 3},  {64, 5},  {65, 2},  {66, 5},  {67, 4},  {68, 4},  {69, 4},  {70, 4},  {71, 4},  {72, 3},
    {73, 3},  {74, 5},  {95, 4},  {96, 5},  {97, 2},  {98, 3},  {99, 3},  {100, 3}, {101, 7}, {103, 6},
    {104, 4}, {116, 2}, {117, 4}, {118, 2}, {124, 6}, {126, 6},
};
static_assert(sizeof(kFavour) / sizeof(kFavour[0]) == 66, "66 favour entries");

}  // namespace

QTX_SCRIPT(nuai_initialize) {
  nai_level = 1.0;
  nai_delay = irandom_range(2, 8);
  nai_processing_step = int64_t{0};
  nai_state = int64_t{2};
  nai_item_favor = ds_map_create();
  nuai_item_favor_init();
  nai_danger_pinch = 64.0;
  nai_danger_stop = 80.0;
  nai_force_state = int64_t{-1};
  nai_c_bombsavvy = 0.4;
  nai_c_softblockcrush = 0.4;
  nai_c_itemhoard = 0.4;
  nai_c_fancy = 0.4;
  nai_c_stall = 0.4;
  nai_c_zone = 0.4;
  nai_c_friendly = 0.4;
  nai_checked = room_grid();
  nai_grid_initialdir = room_grid();
  nai_grid_accessible = room_grid();
  nai_grid_freeneighbor = room_grid();
  nai_grid_rating = room_grid();
  nai_grid_item_position = room_grid();
  nai_grid_soft_position = room_grid();
  nai_max_scan_iterations_per_frame = 1024.0;
  nai_scan_depth = 10.0;
  nai_queue = ds_queue_create();
  nai_scan_time = 4.0;
  nai_checked_list = ds_list_create();
  nai_grid_ally_distance = room_grid();
  nai_grid_enemy_distance = room_grid();
  nuai_raycast_reset();
  nai_hot_list = ds_list_create();
  nai_action_list = ds_list_create();
  nai_path = array_create(0);
  nai_path_step_data = -1.0;
  nai_path_step = 0.0;
  nai_path_tx = 0.0;
  nai_path_ty = 0.0;
  nai_path_dir = 0.0;
  nai_path_calculated_ago = 0.0;
  nai_danger_onward = 0.0;
  nai_last_dir = 0.0;
  nai_current_turn_delay = 0.0;
  nai_turn_delay = 0.0;
  nai_turn_delay_pinch = 0.0;
  nai_action = 0.0;
  nai_timer = 0.0;
  nai_time = 0.0;
  return V();
}

namespace {

// Frees the structure a variable names and leaves it naming none (-1), so
// that no stale handle reaches a later structure given the same number
// and a second free does nothing.
void free_handle(const qtx::SelfVar& handle, V (*destroy)(const V&)) {
  if (handle == -1) return;
  destroy(handle);
  handle = -1;
}
V destroy_grid(const V& h) { return ds_grid_destroy(h); }
V destroy_map(const V& h) { return ds_map_destroy(h); }
V destroy_queue(const V& h) { return ds_queue_destroy(h); }
V destroy_list(const V& h) { return ds_list_destroy(h); }

}  // namespace

QTX_SCRIPT(nuai_free) {
  for (const qtx::SelfVar* grid : {&nai_checked, &nai_grid_initialdir, &nai_grid_accessible, &nai_grid_freeneighbor,
                                   &nai_grid_item_position, &nai_grid_soft_position, &nai_grid_rating})
    free_handle(*grid, destroy_grid);
  free_handle(nai_item_favor, destroy_map);
  free_handle(nai_queue, destroy_queue);
  free_handle(nai_checked_list, destroy_list);
  free_handle(nai_grid_ally_distance, destroy_grid);
  free_handle(nai_grid_enemy_distance, destroy_grid);
  free_handle(nai_hot_list, destroy_list);
  free_handle(nai_action_list, destroy_list);
  return V();
}

QTX_SCRIPT(nuai_post_initialize) {
  nai_c_bombsavvy = ai_c_bombsavvy / 5.0;
  nai_c_softblockcrush = ai_c_softblockcrush / 5.0;
  nai_c_itemhoard = ai_c_itemhoard / 5.0;
  nai_c_fancy = ai_c_fancy / 5.0;
  nai_c_stall = ai_c_stall / 5.0;
  nai_c_zone = ai_c_zone / 5.0;
  nai_c_friendly = ai_c_friendly / 5.0;
  return V();
}

QTX_SCRIPT(nuai_item_favor_init) {
  for (const auto& [kind, favour] : kFavour) ds_map_set(nai_item_favor, V(int64_t{kind}), V(static_cast<double>(favour)));
  return V();
}

QTX_SCRIPT(nuai_item_favor_update) {
  ds_map_set(nai_item_favor, V(int64_t{113}), steed == 0 ? V(6.0) : V(0.0));
  return V();
}

QTX_SCRIPT(nuai_raycast_reset) {
  for (const qtx::SelfVar* ray : {&nai_raycast_good_item, &nai_raycast_good_item_kind, &nai_raycast_bad_item,
                                  &nai_raycast_bad_item_kind, &nai_raycast_soft, &nai_raycast_hard, &nai_raycast_enemy,
                                  &nai_raycast_ally})
    *ray = array_create(4, -1.0);
  return V();
}
