#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/menus/Menus.h"

// Takes one item of a kind from the bomber: a field item of the kind on the
// bomber's tile (returned, or -4 when none is dropped), lower counts and the
// kind's power undone, with floors where the pickup has caps.
QTX_SCRIPT_FILE(bmbr_lose_item)

QTX_GLOBAL(db_item_singleton);
QTX_GLOBAL(max_bombs);
QTX_GLOBAL(max_fire_range);
QTX_GLOBAL(max_speed);
QTX_SELF(item);
QTX_SELF(hard_item);
QTX_SELF(shutdown);
QTX_SELF(flash);
QTX_SELF(disconnected);
QTX_SELF(item_count);
QTX_SELF(hard_item_count);
QTX_SELF(items_total);
QTX_SELF(pr_bombs);
QTX_SELF(pr_max_bombs);
QTX_SELF(pr_fire);
QTX_SELF(prediction_range);
QTX_SELF(pr_speed);
QTX_SELF(pr_detonator);
QTX_SELF(can_bomb_pass);
QTX_SELF(can_wall_pass);
QTX_SELF(pr_view_fire_range);
QTX_SELF(com_level);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(player);
QTX_SELF(draw_partner);
QTX_BUILTIN_VAR(object_index);

namespace {

void bomb_up_lost() {
  if (pr_max_bombs > 1) {
    pr_bombs -= 1;
    pr_max_bombs -= 1;
  }
}

void fire_lost(int levels, const V &fraction) {
  pr_fire = max(1, pr_fire - levels);
  if (com_level >= 4)
    prediction_range = pr_fire;
  else
    prediction_range -= fraction;
}

void speed_lost(int levels) {
  V lowest = instance_exists(obj_speed_stage) ? V(-7) : V(0);
  pr_speed = max(lowest, pr_speed - levels);
  bmbr_update_walk_speed();
}

// The ability flag that each kind's pickup set.
struct FlagRow {
  int kind;
  qtx::SelfVar flag;
};
const FlagRow kAbilityFlags[] = {
    {10, qtx::SelfVar("pr_bomb_pass")},
    {11, qtx::SelfVar("pr_wall_pass")},
    {64, qtx::SelfVar("pr_bomb_kick")},
    {65, qtx::SelfVar("pr_line_bomb")},
    {66, qtx::SelfVar("pr_bomb_punch")},
    {67, qtx::SelfVar("pr_power_glove")},
    {68, qtx::SelfVar("pr_power_glove")},
    {69, qtx::SelfVar("pr_marble")},
    {70, qtx::SelfVar("pr_push")},
    {71, qtx::SelfVar("pr_juggle_glove")},
    {73, qtx::SelfVar("pr_drill")},
    {100, qtx::SelfVar("pr_full_fire")},
    {101, qtx::SelfVar("pr_fireproof")},
    {114, qtx::SelfVar("pr_grapple")},
    {116, qtx::SelfVar("pr_repel")},
    {122, qtx::SelfVar("pr_view_fire_range")},
};

void clear_ability_flag(int kind) {
  for (const FlagRow &r : kAbilityFlags)
    if (r.kind == kind)
      r.flag = 0.0;
}

// The repel aura of the player goes, offline always, online on the mirror.
void repel_lost() {
  if (is_online_play() && object_index != obj_remote_bomber)
    return;
  const V owner = player;
  QTX_WITH(obj_repel) {
    if (player == owner)
      shutdown = true;
  }
}

void view_fire_range_lost() {
  bool any = false;
  QTX_WITH(obj_bomber) {
    if (!any && pr_view_fire_range)
      any = true;
  }
  if (!any)
    QTX_WITH(obj_dodge_floor_preview) instance_destroy();
}

void partner_gone() {
  QTX_WITH(draw_partner) disconnected = true;
  draw_partner = -4.0;
}

void undo_power(int kind) {
  switch (kind) {
  case 1:
    bomb_up_lost();
    return;
  case 4:
    for (int i = 0; i < 3; ++i)
      bomb_up_lost();
    return;
  case 2:
    fire_lost(1, random(1));
    return;
  case 5:
    fire_lost(3, 2 - random(1));
    return;
  case 3:
    speed_lost(1);
    return;
  case 6:
    speed_lost(3);
    return;
  case 7:
    if (pr_max_bombs < max_bombs) {
      pr_bombs += 1;
      pr_max_bombs += 1;
    }
    return;
  case 8:
    pr_fire = min(pr_fire + 1, max_fire_range);
    if (com_level >= 4) {
      prediction_range = pr_fire;
    } else {
      V t = clamp((com_level - 1) / 2, 0, 1);
      if (pr_fire <= 5)
        prediction_range += 1 + random(lerp(2, 0, t));
      else
        prediction_range += 3 + random(lerp(6, 3, t));
    }
    return;
  case 9:
    pr_speed = min(pr_speed + 1, max_speed);
    bmbr_update_walk_speed();
    return;
  case 10:
    can_bomb_pass = 0.0;
    break;
  case 11:
    can_wall_pass = 0.0;
    break;
  case 72:
    pr_detonator = max(0, pr_detonator - 1);
    return;
  case 95:
  case 96:
  case 97:
  case 98:
  case 99:
  case 117:
  case 119:
  case 120:
  case 121:
    bmbr_d_item_flag(kind) = 0.0;
    return;
  case 124:
    partner_gone();
    item_count[124] = 0;
    hard_item_count[124] = 0;
    return;
  case 126:
    if (item_count[126] == 0)
      partner_gone();
    else
      QTX_WITH(draw_partner) flash = true;
    return;
  default:
    if (kind >= 16 && kind <= 41) {
      bmbr_bomb_type_flag(kind) = 0.0;
      return;
    }
    break;
  }
  clear_ability_flag(kind);
  if (kind == 116)
    repel_lost();
  if (kind == 122)
    view_fire_range_lost();
}

} // namespace

QTX_SCRIPT(bmbr_lose_item) {
  const V singletons = db_item_singleton;
  sidepanel_refresh();
  const V kind = arg(0);
  if (kind <= 0 || kind >= 128)
    return V(-4);
  if (item_count[kind] <= 0)
    return V(-4);
  V dropped = instance_create_depth(gx * 16, gy * 16, 0, obj_item);
  QTX_WITH(dropped) item = kind;
  if (ds_map_exists(singletons, kind) && does_anybody_have_item(kind, -2, -1)) {
    QTX_WITH(dropped) instance_destroy();
    dropped = -4.0;
  }
  item_count[kind] -= 1;
  V hard = 0.0;
  if (hard_item_count[kind] > 0) {
    hard_item_count[kind] -= 1;
    hard = 1.0;
  }
  QTX_WITH(dropped) hard_item = hard;
  items_total -= 1;
  undo_power(kind.Int());
  nuai_item_favor_update();
  QTX_WITH(dropped) event_user(12);
  return dropped;
}
