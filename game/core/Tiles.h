// The tile layers of the stage grid: the scripts that fill the tile
// property maps (tprop_*), the layer writers and resets, the arena set-up at
// room start, the Soft tilemap layers, soft-block destruction, threat
// marking, detonation, tile queries and random tile pickers.
#pragma once
#include "game/core/TileKinds.h"
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(tilekind_set_solid)
QTX_DECLARE_SCRIPT(tilekind_set_solid_special)
QTX_DECLARE_SCRIPT(tilekind_set_solid_explosion)
QTX_DECLARE_SCRIPT(tilekind_set_solid_bomber)
QTX_DECLARE_SCRIPT(tilekind_set_explode_special)
QTX_DECLARE_SCRIPT(tilekind_set_no_shadow)
QTX_DECLARE_SCRIPT(tilekind_set_solid_pressure)
QTX_DECLARE_SCRIPT(tilekind_set_solid_linebomb)
QTX_DECLARE_SCRIPT(tilekind_set_solid_bombconjure)
QTX_DECLARE_SCRIPT(tilekind_set_drillable)
QTX_DECLARE_SCRIPT(tile_cache_define)

// Layer writers and the bomb on a tile.
QTX_DECLARE_SCRIPT(tilesy_set_layer0_ex)
QTX_DECLARE_SCRIPT(tilesy_set_layer1_ex)
QTX_DECLARE_SCRIPT(tilesy_set_layer2_ex)
QTX_DECLARE_SCRIPT(tilesy_set_layer0)
QTX_DECLARE_SCRIPT(tilesy_set_layer1)
QTX_DECLARE_SCRIPT(tilesy_set_layer2)
QTX_DECLARE_SCRIPT(tilesy_get_bomb)
// Resets.
QTX_DECLARE_SCRIPT(tilesy_reset)
QTX_DECLARE_SCRIPT(tilesy_set)
QTX_DECLARE_SCRIPT(tilesy_hard_reset)
// The arena at room start.
QTX_DECLARE_SCRIPT(tilesy_standardize_arena)
QTX_DECLARE_SCRIPT(tilesy_spawn_clear)
QTX_DECLARE_SCRIPT(tilesy_prevent_soft)
// The Soft tilemap layers.
QTX_DECLARE_SCRIPT(tilesy_soft_prepare_layers)
QTX_DECLARE_SCRIPT(tilesy_soft_render)
QTX_DECLARE_SCRIPT(tilesy_soft_render_all)
QTX_DECLARE_SCRIPT(tilesy_soft_render_blownup)
QTX_DECLARE_SCRIPT(tilesy_soft_erase_all)
// Soft-block destruction.
QTX_DECLARE_SCRIPT(tilesy_soft_blow_up)
QTX_DECLARE_SCRIPT(tilesy_assure_no_solid)
// Threat marking.
QTX_DECLARE_SCRIPT(tilesy_set_threat)
QTX_DECLARE_SCRIPT(tilesy_set_threat_lasting)
QTX_DECLARE_SCRIPT(tilesy_set_threat_unsafe)
QTX_DECLARE_SCRIPT(tilesy_set_threat_lite)
QTX_DECLARE_SCRIPT(tilesy_set_threat_lite_dependency)
QTX_DECLARE_SCRIPT(tilesy_set_threat_lite_corridorlock)
// Flames on tiles.
QTX_DECLARE_SCRIPT(tilesy_detonate)
QTX_DECLARE_SCRIPT(tilesy_get_damage_dir)
QTX_DECLARE_SCRIPT(tilesy_get_explosion_damage)
QTX_DECLARE_SCRIPT(tribal_vine_cut)
// Tile queries.
QTX_DECLARE_SCRIPT(tilesy_is_ceiling_tile)
QTX_DECLARE_SCRIPT(tilesy_is_pipe_tile)
QTX_DECLARE_SCRIPT(tilesy_is_conveyor_tile)
QTX_DECLARE_SCRIPT(tilesy_is_view_obscured)
QTX_DECLARE_SCRIPT(tilesy_get_margin)
QTX_DECLARE_SCRIPT(tilesy_is_near_wrap_passage)
QTX_DECLARE_SCRIPT(tilesy_is_part_of_border)
// Random tiles.
QTX_DECLARE_SCRIPT(tilesy_get_random_viable_tile)
QTX_DECLARE_SCRIPT(tilesy_get_random_soft)
QTX_DECLARE_SCRIPT(tilesy_get_random_soft_far_from_bomber)
// Respawn tiles and neo grass.
QTX_DECLARE_SCRIPT(tilesy_get_new_respawn_position)
QTX_DECLARE_SCRIPT(tilesy_shake_neo_grass)

// Shared steps of the layer writers, expanded in place.
// Full write of layer 0, 1 or 2 of the tile nearest (x, y) in the arena.
void tile_write_layer(int layer, const V& x, const V& y, const V& kind, const V& param, const V& dir,
                      const V& object);
// Kind-only write; a wrap-passage tile keeps its kind.
void tile_write_layer_kind(int layer, const V& x, const V& y, const V& kind);
// The tile's cell in the NPC path-finding fields, from its three kinds.
void tile_refresh_pathfinding(const V& gx, const V& gy);
// The common core of the threat writers on tile (gx, gy): keeps the sooner
// time (or, with lite, replaces the caller's own mark) and takes the mark
// over when this call's time is in effect.
void tile_mark_threat(const V& gx, const V& gy, const V& time, const V& dir, bool lite);
// Tells bomb b on a tile, unless it is the caller, that a blast reaches it
// in c frames; the expectation holds for `passes` of its threat passes.
void tile_notify_bomb(const V& b, const V& c, int passes);
// One of the arena's soft blocks picked with the engine's generator from
// the tiles inside the outer ring that `accept` takes, or -1.
V tile_pick_soft(bool (*accept)(const V& gx, const V& gy));
// Layer writes, tile tests, soft blocks, gimmick reactions and the threat
// grid.
QTX_DECLARE_SCRIPT(tilesy_set_online_block)
QTX_DECLARE_SCRIPT(tilesy_clear_my_online_block)
QTX_DECLARE_SCRIPT(tilesy_switch_surprise_floor)
QTX_DECLARE_SCRIPT(tilesy_panel_paint)
QTX_DECLARE_SCRIPT(tilesy_burn_neo_grass)
QTX_DECLARE_SCRIPT(tilesy_absorb_objects)
