#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// One fixed simulation step of a battle, with the match controller as
// self: input, movement, the remote bombers' occupancy, the frame counter
// and clock, the threat grid, the three update phases, the rule's
// post-frame hook and the after-move pass.
QTX_SCRIPT_FILE(game_update_frame)
QTX_SELF(connected);
QTX_SELF(online_game_start);
QTX_SELF(can_ground);
QTX_SELF(spr);
QTX_SELF(extended_collision_disable);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(player);
QTX_SELF(time_countdown);
QTX_SELF(time_countdown_freeze);
QTX_SELF(time_countdown_seconds);
QTX_SELF(time_countdown_frames);
QTX_SELF(revenge_lock);
QTX_SELF(bomb_wrap_lock);
QTX_SELF(cocoa_zizir_aid_frames);
QTX_SELF(part_to_spawn);
QTX_SELF(dt);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(current_frame);
QTX_GLOBAL(game_active);
QTX_GLOBAL(cocoa_zizir_aid);
QTX_GLOBAL(timer_delta);
QTX_GLOBAL(seed);
QTX_GLOBAL(game_rule_clock_update);
QTX_GLOBAL(game_rule_post_frame);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

namespace {

void online_state_checks() {
  QTX_WITH(obj_online) {
    if (connected && online_game_start) {
      V b = floor(current_frame / 60) * 60;
      if (current_frame == b + 20) netpro_emit_state_sync();
      if (current_frame == b + 40) netpro_emit_state_check(V());
    }
  }
}

// A remote player's bomber marks the tiles it stands on, and with a walking
// animation the tiles up to 8 pixels ahead of it.
void remote_bomber_occupancy() {
  QTX_WITH(obj_remote_bomber) {
    if (!can_ground) continue;
    V reach = spr == 2 || spr == 18 ? 8 : 0;
    if (extended_collision_disable > 0) {
      reach = 0;
      extended_collision_disable -= 1;
      for (V d = 0; d < 4; ++d)
        bomber_grid_reset(tilesy_x(x + dir_to_dx[d] * 16), tilesy_y(y + dir_to_dy[d] * 16), player);
    }
    if (is_bomb_on_spot_unsafe(gx, gy) || accessible_bomb_unsafe(gx, gy)) bomber_grid_place(gx, gy, player);
    for (V k = 0; k <= reach; k += 4) {
      V tx = tilesy_x(x + dir_to_dx[dir] * k), ty = tilesy_y(y + dir_to_dy[dir] * k);
      if (accessible_bomb_unsafe(tx, ty)) bomber_grid_place(tx, ty, player);
    }
  }
}

void match_clock() {
  if (!(time_countdown && !time_countdown_freeze && game_active && time_countdown_seconds > 0)) return;
  time_countdown_frames -= 1;
  if (time_countdown_frames > 0) return;
  time_countdown_frames += 60;
  time_countdown_seconds = max(time_countdown_seconds - 1, 0);
  revenge_lock = max(revenge_lock - 1, 0);
  bomb_wrap_lock = max(bomb_wrap_lock - 1, 0);
  if (time_countdown_seconds % 30 == 20) {
    QTX_WITH(obj_confetti_launcher) part_to_spawn = max(part_to_spawn, 200);
  }
  script_execute(game_rule_clock_update);
}

void cocoa_digit() {
  if (time_countdown) {
    cocoa_zizir_aid = time_countdown_seconds % 10;
  } else if (!time_countdown_freeze && game_active) {
    cocoa_zizir_aid_frames -= 1;
    if (cocoa_zizir_aid_frames <= 0) {
      cocoa_zizir_aid = (cocoa_zizir_aid + 9) % 10;
      cocoa_zizir_aid_frames = 60;
    }
  }
}

// Online every phase starts its deterministic draws from a seed of its own.
void update_phases() {
  if (is_online_play()) {
    V s = seed.Get();
    for (int p = 0; p < 3; ++p) {
      seed = s + 32 * (p + 1);
      game_execute_object_update(p);
    }
    seed = s + 128;
    return;
  }
  for (int p = 0; p < 3; ++p) game_execute_object_update(p);
}

}  // namespace

QTX_SCRIPT(game_update_frame) {
  online_state_checks();
  game_update_frame_ex_begin_step();
  game_update_frame_ex_step();
  remote_bomber_occupancy();
  current_frame = current_frame + 1;
  match_clock();
  cocoa_digit();
  dt = timer_delta;
  game_update_threat_grid();
  update_phases();
  script_execute(game_rule_post_frame);
  game_update_frame_ex_end_step();
  return V();
}
