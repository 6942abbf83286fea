#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Commentary.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// A hit that costs a life: a mount, a costume or a spare hit point absorbs
// it; otherwise the bomber is knocked out: scorer, crown and orbs dropped,
// items into the giveaway box, then online procedure 13 or offline the rule
// hook, HUD, commentary and scores, and the knock-out state.
QTX_SCRIPT_FILE(bmbr_ko)

QTX_GLOBAL(bomber_next_respawn);
QTX_GLOBAL(bomber_health);
QTX_GLOBAL(steed_bomber_ko_script);
QTX_GLOBAL(battle_mode);
QTX_GLOBAL(battle_revenge_bomber);
QTX_GLOBAL(ko_item_loss);
QTX_GLOBAL(item_scatter);
QTX_GLOBAL(game_rule_ko);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(bomber_revenge_ko);
QTX_GLOBAL(bomber_total_revenge_ko);
QTX_GLOBAL(bomber_ko1);
QTX_GLOBAL(bomber_total_ko);
QTX_GLOBAL(bomber_sd);
QTX_GLOBAL(bomber_total_sd);
QTX_SELF(state);
QTX_SELF(player);
QTX_SELF(respawn_seconds);
QTX_SELF(hp);
QTX_SELF(cosplay);
QTX_SELF(cosplay_original_sheet);
QTX_SELF(cosplay_original_palette);
QTX_SELF(cosplay_original_palette_sheet);
QTX_SELF(cosplay_original_walk_type);
QTX_SELF(sheet);
QTX_SELF(palette);
QTX_SELF(palette_sheet);
QTX_SELF(walk_type);
QTX_SELF(steed);
QTX_SELF(invincible);
QTX_SELF(invisible);
QTX_SELF(invisible_alpha);
QTX_SELF(healthbar);
QTX_SELF(ko_enforce_timer);
QTX_SELF(ko_enforce_player);
QTX_SELF(item_count);
QTX_SELF(hard_item_count);
QTX_SELF(draw_partner);
QTX_SELF(disconnected);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(_player);
QTX_SELF(hud_player_ko);
QTX_SELF(hud_player_mood);
QTX_SELF(hud_player_timer);
QTX_SELF(hud_player_shake);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);
QTX_SCRIPT_INDEX(bmbr_state_ko);
QTX_SCRIPT_INDEX(bmbr_state_lose_steed);

namespace {

// The direction the damage on the bomber's tile gives, else behind it.
V damage_dir() { return tilesy_get_damage_dir(gx, gy, (dir + 2) % 4); }

void absorbed_hit() {
  if (invincible >= 0 && steed == 0) {
    invincible = 80.0;
    sidepanel_refresh();
  }
  if (steed != 0) {
    const V scripts = steed_bomber_ko_script;
    if (ds_map_exists(scripts, steed)) {
      script_execute(ds_map_find_value(scripts, steed));
    } else {
      steed = int64_t{0};
      bmbr_lose_hyper_king(damage_dir(), 4);
      bmbr_spriteset_normal();
      bmbr_activate_state(bmbr_state_lose_steed_index);
    }
    if (is_online_play()) netpro_add(14, 2, 0, 0);
  } else if (cosplay) {
    cosplay = 0.0;
    sheet = cosplay_original_sheet;
    palette = cosplay_original_palette;
    palette_sheet = cosplay_original_palette_sheet;
    walk_type = cosplay_original_walk_type;
    bmbr_lose_hyper_king(damage_dir(), 4);
    if (is_online_play()) netpro_add(14, 1, 0, 0);
  } else {
    hp -= 1;
    bmbr_sfx_play_stun();
    commentary_powerdown();
    bmbr_lose_hyper_king(damage_dir(), 4);
    if (is_online_play()) netpro_add(14, 0, 0, 0);
  }
}

void spit(const V& kind, const V& direction) {
  if (is_online_play())
    netpro_add(51, kind, direction, 0);
  else
    bmbr_spit_item(kind, direction);
}

void partner_leaves() {
  QTX_WITH(draw_partner) disconnected = 1.0;
  draw_partner = -4.0;
}

// The crown and every orb are lost whatever the item-loss setting.
void drop_crown_and_orbs() {
  if (item_count[124] > 0) {
    if (object_index == obj_bomber) spit(124, damage_dir());
    item_count[124] = 0;
    hard_item_count[124] = 0;
    partner_leaves();
  }
  if (item_count[126] > 0) {
    if (object_index == obj_bomber) {
      const V d = damage_dir();
      const V turns = array(0, 1, 3, 2);
      const V n = item_count[126];
      for (V i = 0; i < n; ++i) spit(126, (d + turns[i % 4]) % 4);
    }
    item_count[126] = 0;
    hard_item_count[126] = 0;
    partner_leaves();
  }
}

// What the bomber gives up of a kind: all, a quarter (rounded up) of the
// power-ups under setting 1, or nothing under setting 0.
V lost_share(const V& kind, const V& count) {
  if (kind == 124 || kind == 126) return count;
  if (kind == 1 || kind == 2 || kind == 3) {
    if (ko_item_loss >= 2) return count;
    if (ko_item_loss == 1) return ceil(count * 0.25);
    return 0;
  }
  return ko_item_loss >= 1 ? count : V(0);
}

void items_into_giveaway(const V& p) {
  const bool keep = static_cast<bool>(instance_exists(obj_full_power));
  const V box = instance_create(x, y, obj_item_giveaway);
  dot(box, _player) = p;
  for (V i = 0; i < 128; ++i) {
    const V c = item_count[i], h = hard_item_count[i];
    const V lost = lost_share(i, c), lost_hard = lost_share(i, h);
    QTX_WITH(box) {
      item_count[i] = lost;
      hard_item_count[i] = lost_hard;
    }
    if (!keep)
      for (V n = 0; n < floor(lost); ++n) QTX_WITH(bmbr_lose_item(i)) instance_destroy();
    item_count[i] = c - lost;
    hard_item_count[i] = h - lost_hard;
  }
  if (!item_scatter) QTX_WITH(box) instance_destroy();
}

void hud_reactions(const V& p, const V& k, const V& r) {
  const bool hurry = static_cast<bool>(instance_exists(obj_hurry_up));
  const V revenge = battle_revenge_bomber;
  const bool teams = static_cast<bool>(team_battle);
  const V teams_of = bomber_team;
  QTX_WITH(obj_hud) {
    hud_player_ko[p] = true;
    hud_player_mood[p] = 1;
    hud_player_timer[p] = -1;
    hud_player_shake[p] = 10;
    if (r >= 0 && hud_player_mood[r] == 1) {
      if (revenge >= 2 && !hurry && r != p) hud_player_ko[r] = false;
      hud_player_mood[r] = 0;
      hud_player_timer[r] = -1;
    }
    if (k >= 0) {
      bool set = false;
      if (teams && teams_of[k] == teams_of[p] && teams_of[k] >= 0) {
        hud_player_mood[k] = 1;
        set = true;
      } else if (hud_player_mood[k] != 1) {
        hud_player_mood[k] = 2;
        set = true;
      }
      if (set) hud_player_timer[k] = (hud_player_timer[k] % 30) + 90;
    }
  }
}

void count_scores(const V& p, const V& k, const V& r) {
  if (r >= 0) {
    bomber_revenge_ko[r][p] += 1;
    bomber_total_revenge_ko[r][p] += 1;
  } else if (k >= 0) {
    bomber_ko1[k][p] += 1;
    bomber_total_ko[k][p] += 1;
  } else {
    bomber_sd[p] += 1;
    bomber_total_sd[p] += 1;
  }
}

}  // namespace

QTX_SCRIPT(bmbr_ko) {
  const V killer = arg(0);
  if (state == bmbr_state_ko_index) return V();
  const V p = player;
  if (p < 0 || p >= 16) Throw("unexpected player value");
  respawn_seconds = bomber_next_respawn[p];
  if (hp > 1 || cosplay || steed != 0) {
    absorbed_hit();
    return V();
  }

  hp = 0.0;
  invisible = 0.0;
  invisible_alpha = 1.0;
  healthbar = 0.0;
  reload_reset();
  bomber_health[p] = 0;
  sidepanel_refresh();
  V r = -1;
  if (frac(killer) >= 0.1) r = floor(killer);
  V k = killer;
  if (ko_enforce_timer > 0) k = ko_enforce_player;
  k = floor(k);

  drop_crown_and_orbs();
  if (battle_mode && (r < 0 || battle_revenge_bomber < 3)) items_into_giveaway(p);

  if (is_online_play()) {
    netpro_add(13, k < 0 ? V(500) : k * 20 + r + 1, 0, 0);
    commentary_death();
    // The revenge cart and the revenge return request come here.
    bmbr_activate_state(bmbr_state_ko_index);
    return V();
  }
  bmbr_merger_unmerge();
  bmbr_disable_painting_stuff(p);
  call_value(game_rule_ko, k);
  hud_reactions(p, k, r);
  commentary_death();
  // The revenge return and the revenge cart come here.
  count_scores(p, k, r);
  bmbr_activate_state(bmbr_state_ko_index);
  return V();
}
