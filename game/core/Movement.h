// Grid movement and airborne objects: the mover record and its movement
// step (opening, moves with lane alignment, the bombers' budgeted move,
// the lite path, conveyors), the flight variables, launch arcs, the flight
// and landing step, passages through the stage edge and between zones,
// and the pushes that clear a tile of its occupants.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_behave)
QTX_DECLARE_SCRIPT(midair_launch_custom_arc)
QTX_DECLARE_SCRIPT(midair_launch_1tilehop_arc)
// Grabbing and the movement step of an object on the grid.
QTX_DECLARE_SCRIPT(grabby_prepare_receiver)
QTX_DECLARE_SCRIPT(grabby_generic_be_grabbed_by)
QTX_DECLARE_SCRIPT(midair_init)
QTX_DECLARE_SCRIPT(midair_launch_3tilehop_arc)
QTX_DECLARE_SCRIPT(tilesy_movement_init)
QTX_DECLARE_SCRIPT(tilesy_movement_clear_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_move_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_snap_to_other_axis)
QTX_DECLARE_SCRIPT(tilesy_movement_conveyor_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_step_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_post)

QTX_DECLARE_SCRIPT(tilesy_movement_clear)
QTX_DECLARE_SCRIPT(tilesy_movement_move)
QTX_DECLARE_SCRIPT(tilesy_movement_move_dyna)
QTX_DECLARE_SCRIPT(tilesy_movement_step)
QTX_DECLARE_SCRIPT(tilesy_movement_conveyor_allow_diagonal)
QTX_DECLARE_SCRIPT(midair_launch_spring_arc)

// Flight.
QTX_DECLARE_SCRIPT(midair_launch_4tilehop_arc)
QTX_DECLARE_SCRIPT(midair_launch_juggle_arc)
QTX_DECLARE_SCRIPT(midair_launch_seesaw_arc)
QTX_DECLARE_SCRIPT(midair_land_fx)
QTX_DECLARE_SCRIPT(midair_wrap_additional_no_vert_wrap)
QTX_DECLARE_SCRIPT(move_object_wrap_n_zones)
QTX_DECLARE_SCRIPT(move_revenge_boundary)

// Pushing the occupants off a tile.
QTX_DECLARE_SCRIPT(push_bomb_off_the_tile)
QTX_DECLARE_SCRIPT(push_item_off_the_tile)
QTX_DECLARE_SCRIPT(push_npc_off_the_tile)
QTX_DECLARE_SCRIPT(push_soft_off_the_tile)
QTX_DECLARE_SCRIPT(push_player_off_the_tile)
QTX_DECLARE_SCRIPT(push_player_off_the_tile_buffered)
QTX_DECLARE_SCRIPT(push_player_off_the_tile_buffered_peek)
QTX_DECLARE_SCRIPT(push_player_off_the_tile_lerp)

// Grid movement.
QTX_DECLARE_SCRIPT(tilesy_movement_get_altered_speed)
QTX_DECLARE_SCRIPT(tilesy_movement_conveyor)

// The launch arcs' shared steps, expanded in place by each arc (self is
// the launched object): the direction 0..3 of any number (round, then the
// sign-keeping remainder, then clamped), the speeds of an arc in that
// direction, and the start of a flight when none runs (reset_peak false
// leaves midair_peak_z).
V midair_arc_dir(const V& direction);
// The opening every launch shares: no forced end, the one-tile flag, low
// gravity heeded, from the floor.
void midair_arc_open(bool one_tile_hop);
void midair_arc_speeds(const V& d, const V& speed, const V& zspeed);
// Whether the flight started now (false: the object already flew).
bool midair_arc_start(bool reset_peak);
// The flyer's light cases: light (midair_pr_light), and light with the
// normal hop.
bool midair_is_light();
bool midair_is_light_normal_hop();
// Whether self is exactly an obj_bomb or an obj_coverup_bomb.
bool midair_is_bomb();

// The re-tiling of a mover after a move: its tile from its position,
// kept off the outer ring of the active arena.
void movement_retile();
// One step of a conveyor belt on the full or the lite path (the plain and
// lite conveyor scripts).
V movement_conveyor(const V& script, bool lite);
// One step of a one-shot effect of the flight (self): its picture advances
// by an_speed and the effect goes when the picture has played.
void midair_fx_animate();
