// The phases of the bomber's move-and-act event (user event 5 of
// obj_bomber), each a plain function run on the bomber as self in the
// order of the event; the values one run of the event shares between them.
#pragma once
#include "game/qtx/Script.h"

struct BomberStep {
  V start_gx;  // the tile when the event began
  V start_gy;
  bool bomb_blocked = false;  // no bomb or line bomb this step
};

// Walking by the direction buttons, or steering a remote bomb instead.
void bomber_walk();
bool bomber_steers_rc_bomb();
void bomber_steer_rc_bomb();
// What a move in direction i ran into.
void bomber_wall_contact(const V& i);

// Pushes, floors and contacts.
void bomber_push_forces();
void bomber_bomb_change_recenter();
void bomber_floor_tiles();
void bomber_online_crowd_push();
void bomber_stay_in_tile();
void bomber_repel();
void bomber_merger_contacts();
void bomber_tile_entry(const BomberStep& step);
void bomber_grid_mark();

// The bomb button and the disease that places bombs by itself.
void bomber_bomb_button(BomberStep& step);
void bomber_disease_auto_bomb();

// Damage and knock-out detection, the graze and risk statistics.
void bomber_hit_test();
void bomber_graze_stats();

// The item, action, remote, stop and taunt buttons.
void bomber_buttons(const BomberStep& step);

// A button pressed this step (held now, not in the previous step).
bool bomber_pressed(const V& i);
