#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(push_player_off_the_tile)
QTX_GLOBAL(player_auto_respawn);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(state);
QTX_SELF(impervious);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(can_ground);
QTX_SELF(can_wall_pass);
QTX_SELF(z);
QTX_SELF(timer);
QTX_SELF(dir);
QTX_SELF(buffered_push_off_tile);
QTX_SELF(launch_script);
QTX_SELF(violent);
QTX_SCRIPT_INDEX(bmbr_state_ko);
QTX_SCRIPT_INDEX(bmbr_state_filler);
QTX_SCRIPT_INDEX(bmbr_state_rocket);
QTX_SCRIPT_INDEX(bmbr_state_get_zizir);
QTX_SCRIPT_INDEX(bmbr_state_zizir_robo_launch);
QTX_SCRIPT_INDEX(bmbr_state_detonator);
QTX_SCRIPT_INDEX(bmbr_state_online_get_zizir);
QTX_SCRIPT_INDEX(midair_launch_3tilehop_arc);

namespace {
// A bomber in the middle of an action that must not be cut short.
bool Busy() {
  return (state == bmbr_state_rocket_index && z > 0) || state == bmbr_state_get_zizir_index ||
         state == bmbr_state_zizir_robo_launch_index || (state == bmbr_state_detonator_index && timer < 24) ||
         state == bmbr_state_online_get_zizir_index;
}

// The push in direction d (-1: the bomber's own; -2: its own, but none for
// a bomber that walks through soft blocks), hurting when violence > 0.
void Force(const V& d, const V& launch, const V& violence) {
  if (d == -2) {
    if (can_wall_pass) return;
    bmbr_force_off_tile(dir, launch, max(0, violence));
  } else if (d == -1) {
    bmbr_force_off_tile(dir, launch, max(0, violence));
  } else {
    bmbr_force_off_tile(d, launch, max(0, violence));
  }
}
}  // namespace

// Pushes the bombers on tile (argument0, argument1) off it with launch
// script argument3 in direction argument2; argument4 is the violence (1
// hurts, 0 does not, -1 does not and spares bombers in the air). A busy
// bomber keeps the push for later. Respawn markers there jump on at once.
QTX_SCRIPT(push_player_off_the_tile) {
  V tx = arg(0), ty = arg(1), d = arg(2), launch = arg(3), violence = arg(4);
  QTX_WITH(obj_bomber) {
    if (state == bmbr_state_ko_index && !player_auto_respawn) continue;
    if (state == bmbr_state_filler_index) continue;
    if (impervious) continue;
    if (!(gx == tx && gy == ty)) continue;
    if (violence < 0 && !can_ground) continue;
    if (Busy()) {
      V push = new_struct();
      dot(push, dir) = d;
      dot(push, launch_script) = launch;
      dot(push, violent) = violence;
      buffered_push_off_tile = push;
      continue;
    }
    Force(d, launch, violence);
  }
  QTX_WITH(obj_respawn_anticipation) {
    if (!(tilesy_x(x) == tx && tilesy_y(y) == ty)) continue;
    V step = launch == midair_launch_3tilehop_arc_index ? V(48) : V(16);
    V way = d >= 0 ? d : V(dir);
    x += dir_to_dx[way] * step;
    y += dir_to_dy[way] * step;
  }
  return V();
}

// Carries out the push kept by a busy bomber; false when none is kept.
QTX_SCRIPT(push_player_off_the_tile_buffered) {
  if (!is_struct(buffered_push_off_tile)) return V(false);
  V push = buffered_push_off_tile;
  V d = dot(push, dir), v = dot(push, violent), l = dot(push, launch_script);
  if (l == -999) {
    bmbr_lerp_to_nearest_safe_tile_impl(v);
  } else {
    Force(d, l, v);
  }
  if (state == bmbr_state_ko_index) z = 0;
  buffered_push_off_tile = -1;
  return V(true);
}

// Whether a busy bomber keeps a push.
QTX_SCRIPT(push_player_off_the_tile_buffered_peek) { return is_struct(buffered_push_off_tile); }
