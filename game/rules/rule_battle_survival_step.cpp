#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Commentary.h"
#include "game/core/Grid.h"
#include "game/core/Lang.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/menus/Menus.h"
#include "game/rules/Rules.h"
#include "game/sound/Sound.h"

// The survival rule's tick offline: the intro (2), play and the end
// judgement (3), victory (4), a draw by elimination (6) and the time-up
// (7). Online the tick is the online step's.
QTX_SCRIPT_FILE(rule_battle_survival_step)
QTX_SELF(state);
QTX_SELF(state_init);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(time);
QTX_SELF(win_animation_all);
QTX_SELF(control_lock);
QTX_SELF(player);
QTX_SELF(text);
QTX_SELF(text_y);
QTX_SELF(text_char_w);
QTX_SELF(text_font);
QTX_SELF(text_outline);
QTX_SELF(text_shadow);
QTX_SELF(intro_script);
QTX_SELF(end_script);
QTX_GLOBAL(game_active);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(battle_match);
QTX_GLOBAL(battle_match_win);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(match_finished);
QTX_GLOBAL(font_normal);
QTX_GLOBAL(font_big_red);
QTX_GLOBAL(vc_comeon);
QTX_GLOBAL(vc_good);
QTX_GLOBAL(snd_bells);
QTX_SCRIPT_INDEX(introtext_start_slidein);
QTX_SCRIPT_INDEX(introtext_end_vertvanish);

namespace {

void intro_text() {
  const V intro = instance_create_depth(160, 112, -9999, obj_intro_text);
  QTX_WITH(intro) {
    text[0] = lang(1027);
    text[1] = battle_match > 999 || battle_match < 1 ? lang(1025) : lang1(1024, string(round(battle_match)));
    text[2] = lang1(1026, clamp(round(battle_match_win), 1, 5));
    text[3] = "";
    text_y[0] = -18;
    text_y[1] = 18;
    text_y[2] = -40;
    text_char_w[2] = 8;
    text_font[2] = font_normal;
    text_outline[2] = 1;
    text_shadow[2] = 0;
    intro_script[2] = introtext_start_slidein_index;
    end_script[2] = introtext_end_vertvanish_index;
    text_font[1] = font_big_red;
    event_user(0);
  }
}

void intro() {
  if (!state_init) {
    bgm_play_once("music/battle_start.ogg");
    game_active = 0.0;
    state_init = true;
    timer = 0.0;
    ptimer = 0.0;
    time = 235.0;
    intro_text();
  }
  QTX_WITH(obj_bomber) control_lock = -1.0;
  if (teq(timer, ptimer, time - 40)) sfx_play_ex(vc_comeon);
  if (teq(timer, ptimer, 120)) player_marker_send();
  if (timer >= time) {
    bgm_play_battle();
    game_active = 1.0;
    QTX_WITH(obj_bomber) {
      control_lock = 0.0;
      bmbr_handle_game_start();
    }
    state_init = false;
    state = int64_t{3};
  }
}

void judge() {
  bool over = instance_number(obj_bomber) <= 1;
  if (team_battle && survival_one_team(obj_bomber, false)) over = true;
  if (instance_exists(obj_respawn_anticipation)) over = false;
  if (!over) return;
  win_animation_all = 1.0;
  if (game_are_blastrons_moving()) return;
  game_active = 0.0;
  hud_battle_victory_mode();
  game_battle_over_stop();
  state = instance_exists(obj_bomber) ? int64_t{4} : int64_t{6};
  state_init = false;
}

// The one-time setup of the victory and draw states: the bells, the
// state's own frame count.
void settle() {
  if (state_init) return;
  state_init = true;
  sfx_play_ex(snd_bells);
  timer = 0.0;
  ptimer = 0.0;
}

// The demonstration battle ends through its controller, a match through
// the rule's finish.
void finish_or_end_demo() {
  if (instance_exists(obj_demo_controller)) {
    QTX_WITH(obj_demo_controller) event_user(0);
  } else {
    rule_finish_battle_match();
  }
}

void victory() {
  settle();
  if (teq(timer, ptimer, 55)) {
    sfx_play_ex(V(vc_good)[0]);
    commentary_win();
  }
  if (teq(timer, ptimer, 120)) {
    match_finished = 1.0;
    QTX_WITH(obj_bomber) battle_winner = player;
    finish_or_end_demo();
  }
}

void draw_by_elimination() {
  settle();
  if (teq(timer, ptimer, 40)) commentary_draw();
  if (teq(timer, ptimer, 100)) {
    match_finished = 1.0;
    battle_winner = -1.0;
    rule_finish_battle_match();
  }
}

void time_up() {
  if (!state_init) {
    state_init = true;
    instance_create_depth(0, 0, 0, obj_time_up);
    timer = 0.0;
    ptimer = 0.0;
  }
  if (teq(timer, ptimer, 300)) {
    match_finished = 1.0;
    battle_winner = -1.0;
    finish_or_end_demo();
  }
}

}  // namespace

QTX_SCRIPT(rule_battle_survival_step) {
  if (is_online_play()) {
    rule_battle_survival_step_online();
    return V();
  }
  const V s = state;
  if (s == 2)
    intro();
  else if (s == 3)
    judge();
  else if (s == 4)
    victory();
  else if (s == 6)
    draw_by_elimination();
  else if (s == 7)
    time_up();
  return V();
}
