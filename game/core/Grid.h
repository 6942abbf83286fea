// The stage grid (16-pixel tiles, the active arena): tile coordinates,
// packed positions, counter helpers, neighbours through passages, warps and
// springs, the bomber occupancy grid, the threat decay, damaging points,
// explosion exposure, zone pushes, instance and stage queries and private
// random sequences.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(tilesy_gx)
QTX_DECLARE_SCRIPT(tilesy_gy)
QTX_DECLARE_SCRIPT(tilesy_x)
QTX_DECLARE_SCRIPT(tilesy_y)
QTX_DECLARE_SCRIPT(gx_gy_to_float)
QTX_DECLARE_SCRIPT(gx_from_float)
QTX_DECLARE_SCRIPT(gy_from_float)
QTX_DECLARE_SCRIPT(float_to_gx_gy)
QTX_DECLARE_SCRIPT(teq)
QTX_DECLARE_SCRIPT(trange)
QTX_DECLARE_SCRIPT(irange)
QTX_DECLARE_SCRIPT(round_lerp)
QTX_DECLARE_SCRIPT(tneigh)
QTX_DECLARE_SCRIPT(tneighd)
QTX_DECLARE_SCRIPT(tneighd_samezone)
QTX_DECLARE_SCRIPT(tneighd_modify)
QTX_DECLARE_SCRIPT(taccessibleneigh)
QTX_DECLARE_SCRIPT(tneighu)
QTX_DECLARE_SCRIPT(tneighdu)
QTX_DECLARE_SCRIPT(tneigha)
QTX_DECLARE_SCRIPT(tneighau)
QTX_DECLARE_SCRIPT(grid_accessibility_check)
QTX_DECLARE_SCRIPT(eligible_grids_search)
QTX_DECLARE_SCRIPT(bomber_grid_place)
QTX_DECLARE_SCRIPT(bomber_grid_reset)
QTX_DECLARE_SCRIPT(bomber_grid_read)
QTX_DECLARE_SCRIPT(bomber_grid_read_any)
QTX_DECLARE_SCRIPT(bomber_grid_read_any_but)
QTX_DECLARE_SCRIPT(bomber_grid_read_any_no_overlap)
QTX_DECLARE_SCRIPT(bomber_grid_move_region)
QTX_DECLARE_SCRIPT(collision_point_bomber_remote)
QTX_DECLARE_SCRIPT(game_update_threat_grid)
QTX_DECLARE_SCRIPT(check_for_damaging_point)
QTX_DECLARE_SCRIPT(check_for_damaging_point_rectangle)
QTX_DECLARE_SCRIPT(clean_damaging_points_at_spot)
QTX_DECLARE_SCRIPT(damaging_points_exist)
QTX_DECLARE_SCRIPT(clean_up_tile)
QTX_DECLARE_SCRIPT(explodible_bomb)
QTX_DECLARE_SCRIPT(explodible_bomb_advanced)
QTX_DECLARE_SCRIPT(explodible_bomb_unsafe)
QTX_DECLARE_SCRIPT(explodible_bomber)
QTX_DECLARE_SCRIPT(explodible_bomber_unsafe)
QTX_DECLARE_SCRIPT(explodible_item)
QTX_DECLARE_SCRIPT(explodible_npc)
QTX_DECLARE_SCRIPT(get_zone_push)
QTX_DECLARE_SCRIPT(snap_zone_push)
QTX_DECLARE_SCRIPT(get_zone_push_lerp)
QTX_DECLARE_SCRIPT(get_array_of_all_instances_position_sorted)
QTX_DECLARE_SCRIPT(get_dir_from_tiles)
QTX_DECLARE_SCRIPT(get_dynamic_depth)
QTX_DECLARE_SCRIPT(get_first_index_local_bombers)
QTX_DECLARE_SCRIPT(get_rule_context_stage_filename)
QTX_DECLARE_SCRIPT(prandom_init)
QTX_DECLARE_SCRIPT(prandom_get_random_set)
QTX_DECLARE_SCRIPT(pirandom)

// The column and row clamps, expanded in place by the grid queries:
// the nearest whole column (row) inside the active arena.
V grid_gx(const V& gx);
V grid_gy(const V& gy);

// The neighbour of [x, y] by (dx, dy): clamped into the arena, then moved
// on through a passage of the floor layer and one of the block layer. With
// samezone a passage that moves more than one tile or 8 in height ends the
// search with [0, 0]. Sets nx, ny; false for [0, 0].
bool grid_step(const V& x, const V& y, const V& dx, const V& dy, bool samezone, V& nx, V& ny);
// The passages of grid_step alone, from the tile (nx, ny).
bool grid_passages(V& nx, V& ny, bool samezone);
// The neighbour of [x, y] by (dx, dy) within the whole room, unrounded:
// clamped to columns 0..stage_width and rows 0..stage_height, then through
// the passages, clamped into the room again after each one taken when
// clamp_passages.
void grid_step_room(const V& x, const V& y, const V& dx, const V& dy, bool clamp_passages, V& nx, V& ny);
// The block-layer rule of a step that ends on (gx, gy): a warp or a
// chocolate warp carries the mover to its target tile, a spring five tiles
// on in direction dir (pos then holds the array of the spring's last step).
void grid_block_rule(V& pos, const V& dir, V& gx, V& gy);

// grid[gx][gy] of a two-dimensional grid array, or fallback when the tile
// lies outside it.
V grid_cell_or(const V& grid, const V& gx, const V& gy, const V& fallback);
// The tile (gx, gy) of a pixel position clamped into the room, as the zone
// queries read it, and the zone of a tile (0 outside tile_map_zone).
void grid_zone_tile(const V& x, const V& y, V& gx, V& gy);
V grid_zone(const V& gx, const V& gy);

// Whether an occupancy stamp is live: written less than four simulation
// frames ago.
bool bomber_stamp_live(const V& stamp);

// Owner code of the first uncovered damaging instance at the point (x1, y1)
// or, for a rectangle, in (x1, y1, x2, y2); -2 when none. Leaves col_list
// empty.
V damaging_point_owner(const V& x1, const V& y1, const V& x2, const V& y2, bool rectangle);
// The three kinds of damaging point, in the order they are asked.
V damaging_point_kind(int order);
constexpr int kDamagingPointKinds = 3;

// Whether a tile kind exposes what the property map is for (its value 1),
// and whether one of the first layers (floor, block, object) of the tile
// (gx, gy) holds such a kind, the floor asked first.
bool explodible_kind(const V& map, const V& kind);
bool explodible_layers(const V& map, const V& gx, const V& gy, int layers);
// The direction number 0..3 of any direction value.
V grid_direction(const V& dir);

// Wrap-passage neighbours and the zone offsets under a point.
