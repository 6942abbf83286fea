#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/menus/Menus.h"
#include "game/sound/Sound.h"

// A knocked-out bomber: its fall or knock-out with voice and death sound,
// the body pulled onto its tile, then the respawn countdown and the reset
// (rules with automatic respawn) or the end of the instance.
QTX_SCRIPT_FILE(bmbr_state_ko)

QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(vc_fall);
QTX_GLOBAL(vc_death);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(snd_nes_death);
QTX_GLOBAL(snd_death);
QTX_GLOBAL(player_auto_respawn);
QTX_GLOBAL(respawn_time_max);
QTX_GLOBAL(respawn_time_increase);
QTX_GLOBAL(bomber_next_respawn);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_interact);
QTX_SELF(can_ground);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(time);
QTX_SELF(spr);
QTX_SELF(frame);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(player);
QTX_SELF(respawn_seconds);
QTX_SELF(disease);
QTX_SELF(disease_countdown);
QTX_SELF(react_to_bomber_ko);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SCRIPT_INDEX(accessible_respawn);

namespace {

void fall(int64_t animation) {
  sfx_play_ex(vc_fall);
  bmbr_set_sprite(animation);
  time = 60.0;
}

void entry() {
  const V k = tile_map_kind1[gx][gy];
  if (k == 26 || k == 45) {
    fall(55);
  } else if (k == 34) {
    fall(56);
  } else if (collision_point(x + 8, y + 8, obj_bomber_catcher_void, false, true) != -4) {
    fall(56);
  } else {
    const V voices = vc_death;
    sfx_play_ex(voices[fx_irandom_range(0, array_length(voices) - 1)]);
    bmbr_set_sprite(int64_t{4});
    time = 36.0;
  }
  sfx_play_ex(nes_mode ? V(snd_nes_death) : V(snd_death));
  QTX_WITH(obj_musicpuzzle) call_value(react_to_bomber_ko);
}

// The body slides 30 % of the way to its tile, or beside a pit side.
void pull_to_tile() {
  V tx = gx * 16, ty = gy * 16;
  if (collision_point(tx + 8, ty + 8, obj_pit_side_l, false, true) != -4)
    tx -= 20;
  else if (collision_point(tx + 8, ty + 8, obj_pit_side_r, false, true) != -4)
    tx += 20;
  x = lerp(x, tx, 0.3);
  y = lerp(y, ty, 0.3);
}

void place_for_respawn() {
  respawn_seconds = bomber_next_respawn[player];
  bomber_next_respawn[player] = min(respawn_time_max, bomber_next_respawn[player] + respawn_time_increase);
  V pos = tilesy_get_new_respawn_position(gx, gy, dir, accessible_respawn_index);
  x = pos[0] * 16;
  y = pos[1] * 16;
  gx = clamp(round(x / 16), 0, active_map_w_minus_1);
  gy = clamp(round(y / 16), 0, active_map_h_minus_1);
  disease_countdown = 0.0;
  for (V i = 0; i <= 10; ++i) disease[i] = 0.0;
}

}  // namespace

QTX_SCRIPT(bmbr_state_ko) {
  can_walk = 0.0;
  can_bomb = 0.0;
  can_interact = 0.0;
  can_ground = 0.0;
  if (timer == 0) entry();
  if (spr != 55) pull_to_tile();
  if (player_auto_respawn) {
    if (teq(timer, ptimer, time)) place_for_respawn();
    if (timer >= time + 2) {
      bmbr_set_sprite(int64_t{66});
      frame = respawn_seconds;
    }
    if (timer >= time + 62) {
      timer -= 60;
      if (respawn_seconds > 1) {
        respawn_seconds -= 1;
      } else {
        bmbr_reset_me();
        bmbr_set_sprite(int64_t{51});
        sidepanel_refresh();
      }
    }
  } else if (timer >= time) {
    sidepanel_refresh();
    instance_destroy();
  }
  return V();
}
