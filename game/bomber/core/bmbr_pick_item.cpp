#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Commentary.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Rooms.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/modes/Modes.h"
#include "game/online/Online.h"
#include "game/roster/Roster.h"
#include "game/sound/Sound.h"

// Applies one item to the bomber and removes the item from the field: the
// kind's effect on the powers, the counts, and (unless silent) the voice,
// sounds, commentary, statistics and the item-get effect.
QTX_SCRIPT_FILE(bmbr_pick_item)

QTX_GLOBAL(max_bombs);
QTX_GLOBAL(max_fire_range);
QTX_GLOBAL(max_speed);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(healthbar_emergency);
QTX_GLOBAL(healthbar_default);
QTX_GLOBAL(skull_type);
QTX_GLOBAL(game_active);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(bomber_online_control);
QTX_GLOBAL(bomberstat_item_pick);
QTX_GLOBAL(db_character_unlock_list);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_character);
QTX_GLOBAL(bomber_palette);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_GLOBAL(snd_item);
QTX_GLOBAL(snd_skull);
QTX_GLOBAL(snd_nes_item);
QTX_GLOBAL(snd_plonder);
QTX_GLOBAL(vc_get);
QTX_GLOBAL(vc_kick);
QTX_GLOBAL(vc_special);
QTX_GLOBAL(vc_glove);
QTX_GLOBAL(vc_skull);
QTX_SELF(item);
QTX_SELF(hard_item);
QTX_SELF(destroyed);
QTX_SELF(target);
QTX_SELF(z);
QTX_SELF(pr_bombs);
QTX_SELF(pr_max_bombs);
QTX_SELF(pr_fire);
QTX_SELF(pr_speed);
QTX_SELF(pr_speed_cycle);
QTX_SELF(pr_bomb_pass);
QTX_SELF(pr_wall_pass);
QTX_SELF(pr_bomb_kick);
QTX_SELF(pr_line_bomb);
QTX_SELF(pr_bomb_punch);
QTX_SELF(pr_power_glove);
QTX_SELF(pr_juggle_glove);
QTX_SELF(pr_marble);
QTX_SELF(pr_push);
QTX_SELF(pr_detonator);
QTX_SELF(pr_drill);
QTX_SELF(pr_full_fire);
QTX_SELF(pr_fireproof);
QTX_SELF(pr_repel);
QTX_SELF(pr_view_fire_range);
QTX_SELF(can_bomb_pass);
QTX_SELF(can_wall_pass);
QTX_SELF(item_count);
QTX_SELF(hard_item_count);
QTX_SELF(items_total);
QTX_SELF(prediction_range);
QTX_SELF(com_level);
QTX_SELF(healthbar);
QTX_SELF(hp);
QTX_SELF(disease);
QTX_SELF(disease_countdown);
QTX_SELF(disease_lock);
QTX_SELF(disease_hard_item);
QTX_SELF(skull_buffered);
QTX_SELF(vest_buffered);
QTX_SELF(invincible);
QTX_SELF(invincible_bomb);
QTX_SELF(invisible);
QTX_SELF(merger_countdown);
QTX_SELF(cosplay);
QTX_SELF(cosplay_hard_item);
QTX_SELF(cosplay_original_sheet);
QTX_SELF(cosplay_original_palette_sheet);
QTX_SELF(cosplay_original_palette);
QTX_SELF(cosplay_original_walk_type);
QTX_SELF(sheet);
QTX_SELF(palette_sheet);
QTX_SELF(palette);
QTX_SELF(walk_type);
QTX_SELF(cha);
QTX_SELF(p);
QTX_SELF(draw_partner);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(player);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(room);

namespace {

// What one pickup knows besides the bomber.
struct Pickup {
  V kind;
  V hard;
  bool silent;
  bool voice;  // voice clips play
  bool good = false;
  bool bad = false;

  void play_voice(const V& clip) const {
    if (voice) sfx_play_ex(clip);
  }
};

// The old skull flies out in the bomber's direction (online through
// procedure 40).
void throw_old_skull() {
  if (is_online_play())
    netpro_add(40, dir, disease_hard_item, 0);
  else
    bmbr_skull_throw(dir, disease_hard_item);
}

// The fire range that the threat grid assumes for the bomber's bombs: exact
// for strong CPU players, blurred (engine generator) for the others.
void adjust_prediction_range(bool large) {
  if (com_level >= 4) {
    prediction_range = pr_fire;
    return;
  }
  V t = clamp((com_level - 1) / 2, 0, 1);
  if (pr_fire <= 5)
    prediction_range += large ? random(lerp(3, 1, t)) + 3 : random(lerp(2, 0, t)) + 1;
  else
    prediction_range += large ? random(lerp(6, 2, t)) + 6 : random(lerp(6, 3, t)) + 3;
}

void bomb_up() {
  if (pr_max_bombs < max_bombs) {
    pr_bombs += 1;
    pr_max_bombs += 1;
  }
}

void speed_up(int levels) {
  pr_speed = min(pr_speed + levels, max_speed);
  pr_speed_cycle = -1.0;
  bmbr_update_walk_speed();
}

// --- kinds with effects of their own ---------------------------------------

void heart(Pickup& k) {
  if (healthbar_mode) {
    itemhint_activate(k.kind, 3513);
    if (healthbar + 16 < healthbar_default) {
      healthbar = healthbar_default;
      bmbr_gain_health(0);
    } else {
      bmbr_gain_health(16);
    }
  } else {
    hp += 1;
    itemhint_activate(k.kind, 3512);
  }
  item_count[12] = 0;
}

void skull(Pickup& k) {
  item_count[13] = 0;
  k.bad = true;
  itemhint_activate(k.kind, 3514);
  if (!k.silent) sfx_play_ex(vc_skull);
  if (object_index == obj_bomber) {
    if (game_active) {
      if (disease_countdown > 0 && disease_lock >= 0) throw_old_skull();
      bmbr_disease_infect_self();
    } else {
      skull_buffered = true;
    }
  }
  disease_hard_item = k.hard;
}

void vest(Pickup& k) {
  itemhint_activate(k.kind, 3516);
  if (game_active) {
    if (invincible >= 0) invincible = 630.0;
    invincible_bomb = 630.0;
  } else {
    vest_buffered = true;
  }
  bmbr_update_walk_speed();
  item_count[15] = 0;
}

void invisibility(Pickup& k) {
  itemhint_activate(k.kind, 3619);
  k.play_voice(vc_special);
  item_count[118] = 0;
  if (game_active)
    invisible = 840.0;
  else if (invisible == 0)
    invisible = 840.0;
  else
    invisible += 600;
}

void merger(Pickup& k) {
  itemhint_activate(k.kind, 3605);
  k.play_voice(vc_special);
  if (merger_countdown == 0)
    merger_countdown = 1500.0;
  else
    merger_countdown = max(merger_countdown, 1200);
  item_count[104] = 0;
}

// A character and palette that no active player uses, drawn with the
// engine generator; after 8096 draws the last one stays.
void draw_disguise() {
  for (int attempt = 0; attempt < 8096; ++attempt) {
    V list = db_character_unlock_list;
    cha = ds_list_find_value(list, floor(random(ds_list_size(list))));
    p = floor(random(chara_get_palette_no(cha)));
    sheet = chara_get_sprite(cha, p);
    palette_sheet = chara_get_palette(cha);
    walk_type = chara_get_walk_type(cha);
    palette = p;
    bool taken = false;
    for (V i = 0; i < 32 && !taken; ++i)
      taken = bomber_active[i] && bomber_character[i] == cha && bomber_palette[i] == p;
    if (!taken) return;
  }
}

void cosplay_item(Pickup& k) {
  itemhint_activate(k.kind, 3604);
  k.play_voice(vc_special);
  if (cosplay) {
    V thrown = create_thrown_item(gx * 16, gy * 16, 103, dir_to_dx[dir] * 3, dir_to_dy[dir] * 3, 3.5);
    QTX_WITH(thrown) {
      z = 2.0;
      hard_item = 0.0;
    }
  } else {
    cosplay_original_sheet = sheet;
    cosplay_original_palette_sheet = palette_sheet;
    cosplay_original_palette = palette;
    cosplay_original_walk_type = walk_type;
  }
  draw_disguise();
  cosplay = 1.0;
  cosplay_hard_item = k.hard;
  item_count[103] = 0;
}

void repel(Pickup& k) {
  itemhint_activate(k.kind, 3617);
  pr_repel = 1.0;
  k.play_voice(vc_special);
  if (is_online_play() && object_index != obj_remote_bomber) return;
  bool found = false;
  const V me = id;
  QTX_WITH(obj_repel) found = found || target == me;
  if (found) return;
  const V owner = player;
  QTX_WITH(instance_create_depth(0, 0, 0, obj_repel)) {
    player = owner;
    target = me;
  }
}

void view_fire_range(Pickup& k) {
  itemhint_activate(k.kind, 3623);
  k.play_voice(vc_special);
  pr_view_fire_range = 1.0;
  if (!instance_exists(obj_dodge_floor_preview) &&
      (bomber_online_control[player] >= 0 || room == room_asset(rm_itemhelp)))
    instance_create_depth(0, 0, 0, obj_dodge_floor_preview);
}

// The display that follows the bomber (orbs or crown), made when none is.
void partner(int object) {
  if (instance_exists(draw_partner)) return;
  const V me = id;
  draw_partner = instance_create_depth(0, 0, 0, object);
  QTX_WITH(draw_partner) target = me;
}

void orbs(Pickup& k) {
  itemhint_activate(k.kind, 3626);
  k.play_voice(vc_get);
  partner(obj_hyper_ball_display);
}

void crown(Pickup& k) {
  itemhint_activate(k.kind, 3625);
  if (does_anybody_have_item(124, player, -1)) {
    item_count[124] = 0;
    hard_item_count[124] = 0;
    return;
  }
  k.play_voice(vc_get);
  partner(obj_king_display);
  item_count[124] = 1;
  hard_item_count[124] = 1;
}

// --- the effect table --------------------------------------------------------

// The hint line of a kind with a table row (heart aside).
int hint_line(int n) { return n <= 11 ? 3500 + n : 3501 + n; }

void bomb_kind(Pickup& k, int n, bool special_voice) {
  itemhint_activate(k.kind, hint_line(n));
  if (special_voice) k.play_voice(vc_special);
  bmbr_reset_bomb_type();
  bmbr_bomb_type_flag(n) = 1.0;
}

void d_item(Pickup& k, int n) {
  itemhint_activate(k.kind, hint_line(n));
  k.play_voice(vc_special);
  bmbr_clear_d_item();
  bmbr_d_item_flag(n) = 1.0;
}

// The kind's own hint line and its voice (none for nullptr).
void ability(Pickup& k, int n, const V* clip) {
  itemhint_activate(k.kind, hint_line(n));
  if (clip) k.play_voice(*clip);
}

void apply(Pickup& k, int n) {
  const V special = vc_special;
  switch (n) {
    case 1: itemhint_activate(k.kind, hint_line(n)); bomb_up(); break;
    case 2:
      itemhint_activate(k.kind, 3502);
      pr_fire = min(pr_fire + 1, max_fire_range);
      adjust_prediction_range(false);
      break;
    case 3: itemhint_activate(k.kind, 3503); speed_up(1); break;
    case 4:
      itemhint_activate(k.kind, 3504);
      for (int i = 0; i < 3; ++i) bomb_up();
      break;
    case 5:
      itemhint_activate(k.kind, 3505);
      pr_fire = min(pr_fire + 3, max_fire_range);
      adjust_prediction_range(true);
      break;
    case 6: itemhint_activate(k.kind, 3506); speed_up(3); break;
    case 7:
      itemhint_activate(k.kind, 3507);
      k.play_voice(vc_skull);
      if (pr_max_bombs > 1) {
        pr_bombs -= 1;
        pr_max_bombs -= 1;
      }
      break;
    case 8:
      itemhint_activate(k.kind, 3508);
      k.play_voice(vc_skull);
      if (pr_fire > 1) pr_fire -= 1;
      break;
    case 9: {
      itemhint_activate(k.kind, 3509);
      pr_speed_cycle = -1.0;
      k.play_voice(vc_skull);
      V lowest = instance_exists(obj_speed_stage) ? V(-7) : V(0);
      if (pr_speed > lowest) pr_speed -= 1;
      bmbr_update_walk_speed();
      break;
    }
    case 10:
      itemhint_activate(k.kind, 3510);
      pr_bomb_pass = 1.0;
      can_bomb_pass = 1.0;
      pr_bomb_kick = 0.0;
      break;
    case 11:
      itemhint_activate(k.kind, 3511);
      pr_wall_pass = 1.0;
      can_wall_pass = 1.0;
      break;
    case 12: heart(k); break;
    case 13: skull(k); break;
    case 15: vest(k); break;
    case 64: {
      const V clip = vc_kick;
      ability(k, n, &clip);
      pr_bomb_kick = 1.0;
      pr_bomb_pass = 0.0;
      can_bomb_pass = 0.0;
      break;
    }
    case 65:
      ability(k, n, &special);
      pr_line_bomb = 1.0;
      pr_power_glove = 0.0;
      pr_juggle_glove = 0.0;
      break;
    case 66: ability(k, n, &special); pr_bomb_punch = 1.0; break;
    case 67:
    case 68: {
      const V clip = vc_glove;
      ability(k, n, &clip);
      pr_line_bomb = 0.0;
      pr_power_glove = max(pr_power_glove, n == 67 ? 1 : 2);
      pr_juggle_glove = 0.0;
      break;
    }
    case 69: ability(k, n, &special); pr_marble = 1.0; break;
    case 70: ability(k, n, &special); pr_push = 1.0; break;
    case 71:
      ability(k, n, &special);
      pr_line_bomb = 0.0;
      pr_power_glove = 0.0;
      pr_juggle_glove = 1.0;
      break;
    case 72: ability(k, n, &special); pr_detonator += 1; break;
    case 73: ability(k, n, &special); pr_drill = 1.0; break;
    case 95: case 96: case 97: case 98: case 99: case 117: case 119: case 120: case 121: d_item(k, n); break;
    case 100: ability(k, n, nullptr); pr_full_fire = 1.0; break;
    case 101: ability(k, n, &special); pr_fireproof = 1.0; break;
    case 103: cosplay_item(k); break;
    case 104: merger(k); break;
    case 105:
      item_count[105] = 0;
      sfx_play_pitch(snd_plonder, max(0.5, 1.5 - 0.03 * instance_number(obj_item)));
      break;
    case 116: repel(k); break;
    case 118: invisibility(k); break;
    case 122: view_fire_range(k); break;
    case 124: crown(k); break;
    case 126: orbs(k); break;
    default:
      if (n >= 16 && n <= 41) bomb_kind(k, n, n == 16 || n == 30);
      return;
  }
}

// Kinds without a row set no mood.
void set_mood(Pickup& k, int n) {
  const bool bad = n == 7 || n == 8 || n == 9 || n == 13 || n == 36;
  const bool listed = (n >= 1 && n <= 13) || n == 15 || (n >= 16 && n <= 41) || (n >= 64 && n <= 73) ||
                      (n >= 95 && n <= 101) || (n >= 103 && n <= 105) ||
                      (n >= 116 && n <= 122) || n == 124 || n == 126;
  if (!listed) return;
  if (bad)
    k.bad = true;
  else
    k.good = true;
}

void commentary_for_good() {
  if (items_total > 6)
    commentary_powered();
  else
    commentary_powerup();
}

void closing_feedback(const Pickup& k) {
  if (nes_mode && !k.silent) {
    sfx_play_ex(snd_nes_item);
    if (instance_exists(obj_turbo_vars)) {
      bgm_play("music/turbo_power.ogg");
      turbo_neon("GOT ITEM");
      turbo_switch_background(1);
      turbo_add_score(x + 8, y + 8, 1000);
    } else if (k.good) {
      commentary_for_good();
    } else if (k.bad) {
      commentary_powerdown();
    }
    return;
  }
  if (k.silent) return;
  if (k.good) {
    sfx_play_ex(snd_item);
    commentary_for_good();
  } else if (k.bad) {
    sfx_play_ex(snd_skull);
    commentary_powerdown();
  }
}

}  // namespace

QTX_SCRIPT(bmbr_pick_item) {
  const V item_instance = arg(0);
  sidepanel_refresh();
  Pickup k{dot(item_instance, item), dot(item_instance, hard_item), static_cast<bool>(arg(1)), false};
  k.voice = !k.silent && !instance_exists(obj_turbo_vars);
  const V kind = k.kind;
  const V previous = item_count[kind];
  item_count[kind] = previous + 1;

  if (kind != 12 && healthbar_mode && healthbar < healthbar_emergency) {
    healthbar = min(healthbar + 1, healthbar_emergency);
    bmbr_gain_health(0);
  }
  if (kind != 13 && disease_countdown > 0 && disease_lock >= 0 && !skull_type) {
    disease_countdown = 0.0;
    for (V i = 0; i <= 10; ++i) disease[i] = 0.0;
    bmbr_update_walk_speed();
    if (object_index == obj_bomber && !k.silent) throw_old_skull();
  }

  const int n = kind.Int();
  set_mood(k, n);
  if (kind == n) apply(k, n);

  closing_feedback(k);
  if (!k.silent) bomberstat_item_pick[player] += 1;
  if (item_count[kind] != previous) {
    items_total += 1;
    if (k.hard) hard_item_count[kind] += 1;
  }
  const bool show = !nes_mode && !k.silent;
  QTX_WITH(item_instance) {
    destroyed = 0.0;
    if (show) instance_create_depth(x, y, 0, obj_item_get_gfx);
    instance_destroy();
  }
  nuai_item_favor_update();
  return V();
}
