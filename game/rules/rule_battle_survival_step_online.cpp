#include "game/bomber/Bomber.h"
#include "game/core/Commentary.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/online/Online.h"
#include "game/rules/Rules.h"
#include "game/sound/Sound.h"

// The survival rule's tick online: the countdown from the start signal,
// then the sequences after the post-frame judgement or the time-up; the
// result goes to the server.
QTX_SCRIPT_FILE(rule_battle_survival_step_online)
QTX_SELF(state);
QTX_SELF(state_init);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(time);
QTX_SELF(control_lock);
QTX_SELF(online_game_start);
QTX_SELF(player);
QTX_SELF(spr);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(game_active);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(match_finished);
QTX_GLOBAL(online_debug_str);
QTX_GLOBAL(vc_comeon);
QTX_GLOBAL(vc_good);
QTX_GLOBAL(snd_bells);

namespace {

void settle() {
  if (state_init) return;
  state_init = true;
  sfx_play_ex(snd_bells);
  timer = 0.0;
  ptimer = 0.0;
}

void countdown() {
  if (!state_init) {
    game_active = 0.0;
    state_init = true;
    timer = 0.0;
    ptimer = 0.0;
    time = 90000.0;
  }
  QTX_WITH(obj_bomber) control_lock = -1.0;
  if (dot(obj_online, online_game_start) && timer < time) {
    sfx_play_ex(vc_comeon);
    bgm_play_battle();
    net_announce_match_start();
    online_debug_str = "match started";
    timer = time;
    player_marker_send();
  }
  if (timer >= time + 90) {
    game_active = 1.0;
    QTX_WITH(obj_bomber) {
      control_lock = 0.0;
      bmbr_handle_game_start();
    }
    timer = 0.0;
    ptimer = 0.0;
    state_init = false;
    state = int64_t{3};
  }
}

void victory() {
  settle();
  if (teq(timer, ptimer, 55)) {
    V standing = 0;
    QTX_WITH(obj_remote_bomber) if (x > 0 && y > 0 && spr != 67) standing += 1;
    if (standing == 0) {
      state = int64_t{6};
      commentary_draw();
      return;
    }
    sfx_play_ex(V(vc_good)[0]);
    commentary_win();
  }
  if (timer >= 120 && !match_finished) {
    match_finished = 1.0;
    battle_winner = -1.0;
    QTX_WITH(obj_remote_bomber) if (x >= 0 && y >= 0) battle_winner = player;
    net_finish_match(battle_winner);
  }
}

void draw_at(const V& frame) {
  if (teq(timer, ptimer, frame)) {
    match_finished = 1.0;
    battle_winner = -1.0;
    net_finish_match(-1);
  }
}

}  // namespace

QTX_SCRIPT(rule_battle_survival_step_online) {
  const V s = state;
  if (s == 2) {
    countdown();
  } else if (s == 4) {
    victory();
  } else if (s == 6) {
    settle();
    draw_at(100);
  } else if (s == 7) {
    if (!state_init) {
      state_init = true;
      instance_create_depth(0, 0, 0, obj_time_up);
      timer = 0.0;
      ptimer = 0.0;
    }
    draw_at(300);
  }
  return V();
}
