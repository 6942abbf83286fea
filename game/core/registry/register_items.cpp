#include <initializer_list>

#include "game/core/Arrays.h"
#include "game/core/Items.h"
#include "game/core/Registry.h"
#include "game/core/Timelines.h"

QTX_SCRIPT_FILE(register_items)
QTX_GLOBAL(db_item_setting);
QTX_GLOBAL(db_item_help);
QTX_GLOBAL(db_item_tsa_outline);
QTX_GLOBAL(db_item_handicap);
QTX_GLOBAL(db_item_combined_handicap);
QTX_GLOBAL(db_item_ban_full_power);
QTX_GLOBAL(db_item_ban_rules_survival);
QTX_GLOBAL(db_item_ban_rules_paint);
QTX_GLOBAL(db_item_ban_rules_dodge);
QTX_GLOBAL(db_item_ban_rules_hyper);
QTX_GLOBAL(db_item_ban_rules_king);
QTX_GLOBAL(db_item_ban_rules_royale);
QTX_GLOBAL(db_rules_to_item_ban_map);
QTX_GLOBAL(db_item_local_map);
QTX_GLOBAL(db_item_online_map);
QTX_GLOBAL(db_item_singleton);
QTX_GLOBAL(db_item_bad_map);
QTX_GLOBAL(db_item_really_good_map);
QTX_SCRIPT_INDEX(rule_battle_survival);
QTX_SCRIPT_INDEX(rule_battle_paint);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(rule_battle_hyper);
QTX_SCRIPT_INDEX(rule_battle_king);
QTX_SCRIPT_INDEX(rule_battle_royale);

namespace {
// An item offered in the item settings, with its demonstration timeline.
void setting(int64_t kind, qtx::Asset timeline) {
  ds_list_add(db_item_setting, kind);
  ds_map_set(db_item_help, kind, timeline);
}
// The outline class of items drawn in the tsa style.
void outline(double outline_class, std::initializer_list<V> kinds) {
  for (const V& kind : kinds) ds_map_set(db_item_tsa_outline, kind, outline_class);
}
}  // namespace

// The item tables, once at start.
QTX_SCRIPT(register_items) {
  db_item_setting = ds_list_create();
  db_item_help = ds_map_create();
  setting(ITEM_BOMB_UP, tl_itemh_bomb_up);
  setting(ITEM_FIRE_UP, tl_itemh_fire_up);
  setting(ITEM_SPEED_UP, tl_itemh_speed_up);
  setting(ITEM_BOMB_DOWN, tl_itemh_bomb_down);
  setting(ITEM_FIRE_DOWN, tl_itemh_fire_down);
  setting(ITEM_GETA, tl_itemh_geta);
  setting(ITEM_TRI_BOMB_UP, tl_itemh_tri_bomb_up);
  setting(ITEM_TRI_FIRE_UP, tl_itemh_tri_fire_up);
  setting(ITEM_TRI_SPEED_UP, tl_itemh_tri_speed_up);
  ds_list_add(db_item_setting, ITEM_SKULL);  // no demonstration
  setting(ITEM_HEART, tl_itemh_heart);
  setting(ITEM_VEST, tl_itemh_vest);
  setting(ITEM_BOMB_KICK, tl_itemh_bomb_kick);
  setting(ITEM_LINE_BOMB, tl_itemh_line_bomb);
  setting(ITEM_POWER_GLOVE, tl_itemh_power_glove);
  setting(ITEM_SUPER_POWER_GLOVE, tl_itemh_super_power_glove);
  setting(ITEM_BOMB_PUNCH, tl_itemh_bomb_punch);
  setting(ITEM_PUSH, tl_itemh_push);
  setting(ITEM_MARBLE_BOMB, tl_itemh_marble_bomb);
  setting(ITEM_JUGGLE_GLOVE, tl_itemh_juggle_glove);
  setting(ITEM_DETONATOR, tl_itemh_detonator);
  setting(ITEM_DRILL, tl_itemh_drill);
  setting(ITEM_SHIELD, tl_itemh_shield);
  setting(ITEM_ROCKET, tl_itemh_rocket);
  setting(ITEM_BOMB_CHANGE, tl_itemh_bomb_change);
  setting(ITEM_RUSE, tl_itemh_ruse);
  setting(ITEM_DASH, tl_itemh_dash);
  setting(ITEM_WHIP, tl_itemh_whip);
  setting(ITEM_GUN, tl_itemh_gun);
  setting(ITEM_SQUIRTGUN, tl_itemh_squirtgun);
  setting(ITEM_BOMB_CONJURE, tl_itemh_bomb_conjure);
  setting(ITEM_BOMB_PASS, tl_itemh_bomb_pass);
  setting(ITEM_WALL_PASS, tl_itemh_wall_pass);
  setting(ITEM_FULL_FIRE, tl_itemh_full_fire);
  setting(ITEM_REMOCON, tl_itemh_remocon);
  setting(ITEM_PENETRATION_BOMB, tl_itemh_penetration_bomb);
  setting(ITEM_POWER_BOMB, tl_itemh_power_bomb);
  setting(ITEM_RUBBER_BOMB, tl_itemh_rubber_bomb);
  setting(ITEM_MINE_BOMB, tl_itemh_mine_bomb);
  setting(ITEM_DANGEROUS_BOMB, tl_itemh_dangerous_bomb);
  setting(ITEM_TRACING_BOMB, tl_itemh_tracing_bomb);
  setting(ITEM_CHERRY_BOMB, tl_itemh_cherry_bomb);
  setting(ITEM_PILE_BOMB, tl_itemh_pile_bomb);
  setting(ITEM_BUBBLE_BOMB, tl_itemh_bubble_bomb);
  setting(ITEM_HEAVY_BOMB, tl_itemh_heavy_bomb);
  setting(ITEM_MAGNET_BOMB, tl_itemh_magnet_bomb);
  setting(ITEM_LIGHTING_BOMB, tl_itemh_lighting_bomb);
  setting(ITEM_LIGHT_BOMB, tl_itemh_light_bomb);
  setting(ITEM_RC_BOMB, tl_itemh_rc_bomb);
  setting(ITEM_BLOW_BOMB, tl_itemh_blow_bomb);
  setting(ITEM_CRUMBLE_BOMB, tl_itemh_crumble_bomb);
  setting(ITEM_MISSILE_BOMB, tl_itemh_missile_bomb);
  setting(ITEM_BOWLING_BOMB, tl_itemh_bowling_bomb);
  setting(ITEM_SALT_BOMB, tl_itemh_salt_bomb);
  setting(ITEM_STAR_BOMB, tl_itemh_star_bomb);
  setting(ITEM_VACUUM_BOMB, tl_itemh_vacuum_bomb);
  setting(ITEM_PROPEL_BOMB, tl_itemh_propel_bomb);
  setting(ITEM_REPEL, tl_itemh_repel);
  setting(ITEM_INVISIBILITY, tl_itemh_invisibility);
  setting(ITEM_COSPLAY, tl_itemh_cosplay);
  setting(ITEM_MERGER, tl_itemh_merger);
  setting(ITEM_VIEW_FIRE_RANGE, tl_itemh_view_fire_range);

  db_item_tsa_outline = ds_map_create();
  outline(0.0, {ITEM_BOMB_UP, ITEM_FIRE_UP, ITEM_SPEED_UP, ITEM_TRI_BOMB_UP, ITEM_TRI_FIRE_UP, ITEM_TRI_SPEED_UP,
            ITEM_FULL_FIRE});
  outline(1.0, {ITEM_BOMB_KICK, ITEM_BOMB_PUNCH, ITEM_JUGGLE_GLOVE, ITEM_BOMB_PASS, ITEM_WALL_PASS, ITEM_POWER_GLOVE,
            ITEM_SUPER_POWER_GLOVE, ITEM_PUSH, ITEM_LINE_BOMB, ITEM_DRILL, ITEM_DETONATOR, ITEM_MARBLE_BOMB,
            ITEM_DASH, ITEM_SHIELD, ITEM_BOMB_CHANGE, ITEM_ROCKET, ITEM_WHIP, 114, ITEM_GUN, ITEM_BOMB_CONJURE,
            ITEM_SQUIRTGUN});
  outline(2.0, {ITEM_BOMB_DOWN, ITEM_FIRE_DOWN, ITEM_GETA, ITEM_SKULL});
  outline(3.0, {ITEM_REMOCON, ITEM_PENETRATION_BOMB, ITEM_RUBBER_BOMB, ITEM_CHERRY_BOMB, ITEM_BLOW_BOMB,
            ITEM_TRACING_BOMB, ITEM_MAGNET_BOMB, ITEM_LIGHTING_BOMB, ITEM_RC_BOMB, ITEM_MAGNET_BOMB,
            ITEM_DANGEROUS_BOMB, ITEM_HEAVY_BOMB, ITEM_BUBBLE_BOMB, ITEM_MINE_BOMB, ITEM_POWER_BOMB, ITEM_PILE_BOMB,
            ITEM_CRUMBLE_BOMB, ITEM_BOWLING_BOMB, ITEM_MISSILE_BOMB, ITEM_ICE_BOMB, ITEM_LIGHT_BOMB, ITEM_SALT_BOMB,
            ITEM_GRAVITY_BOMB, ITEM_WIND_BOMB, ITEM_STAR_BOMB, ITEM_VACUUM_BOMB, ITEM_PROPEL_BOMB});
  outline(4.0, {ITEM_REPEL, ITEM_INVISIBILITY, ITEM_MERGER, ITEM_COSPLAY, ITEM_VEST, ITEM_HEART, ITEM_CROWN, ITEM_ORB,
            ITEM_RANDOM, ITEM_VIEW_FIRE_RANGE});

  db_item_handicap[0] = ds_list_create();
  ds_list_add(db_item_handicap[0], ITEM_DETONATOR, ITEM_INVISIBILITY, ITEM_RANDOM);
  db_item_handicap[1] = ds_list_create();
  ds_list_add(db_item_handicap[1], ITEM_BOMB_PUNCH, ITEM_PUSH, ITEM_MARBLE_BOMB, ITEM_DRILL, ITEM_WALL_PASS,
              ITEM_FULL_FIRE, ITEM_REPEL, ITEM_COSPLAY, ITEM_MERGER, ITEM_VIEW_FIRE_RANGE, ITEM_SKULL, ITEM_VEST);
  db_item_handicap[2] = ds_list_create();
  ds_list_add(db_item_handicap[2], ITEM_REMOCON, ITEM_PENETRATION_BOMB, ITEM_POWER_BOMB, ITEM_RUBBER_BOMB,
              ITEM_MINE_BOMB, ITEM_DANGEROUS_BOMB, ITEM_TRACING_BOMB, ITEM_CHERRY_BOMB, ITEM_PILE_BOMB,
              ITEM_BUBBLE_BOMB, ITEM_HEAVY_BOMB, ITEM_MAGNET_BOMB, ITEM_LIGHTING_BOMB, ITEM_LIGHT_BOMB, ITEM_RC_BOMB,
              ITEM_BLOW_BOMB, ITEM_CRUMBLE_BOMB, ITEM_MISSILE_BOMB, ITEM_BOWLING_BOMB, ITEM_SALT_BOMB, ITEM_STAR_BOMB,
              ITEM_VACUUM_BOMB, ITEM_PROPEL_BOMB);
  db_item_handicap[3] = ds_list_create();
  ds_list_add(db_item_handicap[3], ITEM_LINE_BOMB, ITEM_POWER_GLOVE, ITEM_SUPER_POWER_GLOVE, ITEM_JUGGLE_GLOVE);
  db_item_handicap[4] = ds_list_create();
  ds_list_add(db_item_handicap[4], ITEM_SHIELD, ITEM_ROCKET, ITEM_BOMB_CHANGE, ITEM_RUSE, ITEM_DASH, ITEM_WHIP,
              ITEM_GUN, ITEM_SQUIRTGUN, ITEM_BOMB_CONJURE);
  db_item_handicap[5] = ds_list_create();
  ds_list_add(db_item_handicap[5], ITEM_BOMB_KICK, ITEM_BOMB_PASS);

  db_item_combined_handicap = ds_list_create();
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[2]);
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[3]);
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[4]);
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[5]);
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[1]);
  ds_list_add_to_list(db_item_combined_handicap, db_item_handicap[0]);

  db_item_ban_full_power = ds_map_create();
  ds_map_add(db_item_ban_full_power, ITEM_MERGER, 1);
  ds_map_add(db_item_ban_full_power, ITEM_COSPLAY, 1);

  db_item_ban_rules_survival = ds_map_create();
  db_item_ban_rules_paint = ds_map_create();
  db_item_ban_rules_dodge = ds_map_create();
  ds_map_add(db_item_ban_rules_dodge, ITEM_BOMB_UP, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_TRI_BOMB_UP, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_BOMB_DOWN, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_FIRE_UP, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_TRI_FIRE_UP, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_FIRE_DOWN, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_FULL_FIRE, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_LINE_BOMB, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_MARBLE_BOMB, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_BOMB_CONJURE, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_WALL_PASS, 1);
  ds_map_add(db_item_ban_rules_dodge, ITEM_VIEW_FIRE_RANGE, 1);
  for (V i = 0; i < ds_list_size(db_item_handicap[2]); ++i)
    ds_map_set(db_item_ban_rules_dodge, ds_list_find_value(db_item_handicap[2], i), 1);
  db_item_ban_rules_hyper = ds_map_create();
  ds_map_add(db_item_ban_rules_hyper, ITEM_MERGER, 1);
  db_item_ban_rules_king = ds_map_create();
  ds_map_add(db_item_ban_rules_king, ITEM_MERGER, 1);
  db_item_ban_rules_royale = ds_map_create();

  db_rules_to_item_ban_map = ds_map_create();
  ds_map_add(db_rules_to_item_ban_map, rule_battle_survival_index, db_item_ban_rules_survival);
  ds_map_add(db_rules_to_item_ban_map, rule_battle_paint_index, db_item_ban_rules_paint);
  ds_map_add(db_rules_to_item_ban_map, rule_battle_dodge_index, db_item_ban_rules_dodge);
  ds_map_add(db_rules_to_item_ban_map, rule_battle_hyper_index, db_item_ban_rules_hyper);
  ds_map_add(db_rules_to_item_ban_map, rule_battle_king_index, db_item_ban_rules_king);
  ds_map_add(db_rules_to_item_ban_map, rule_battle_royale_index, db_item_ban_rules_royale);

  // Every kind stands for itself, but where a mode replaces it (another
  // kind) or lacks it (-1).
  db_item_local_map = ds_map_create();
  db_item_online_map = ds_map_create();
  for (V i = 0.0; i < 128; ++i) {
    ds_map_add(db_item_local_map, i, i);
    ds_map_add(db_item_online_map, i, i);
  }
  ds_map_set(db_item_local_map, ITEM_INVISIBILITY, -1);
  ds_map_set(db_item_local_map, ITEM_VIEW_FIRE_RANGE, -1);
  ds_map_set(db_item_online_map, ITEM_MERGER, -1);
  ds_map_set(db_item_online_map, ITEM_COSPLAY, -1);
  ds_map_set(db_item_online_map, ITEM_RC_BOMB, ITEM_MAGNET_BOMB);
  ds_map_set(db_item_online_map, ITEM_DETONATOR, ITEM_BOMB_PUNCH);

  db_item_singleton = ds_map_create();
  ds_map_add(db_item_singleton, ITEM_CROWN, 1);

  // What the CPU player avoids and what it ranks highest.
  db_item_bad_map = ds_map_create();
  ds_map_add(db_item_bad_map, ITEM_BOMB_DOWN, 1);
  ds_map_add(db_item_bad_map, ITEM_FIRE_DOWN, 1);
  ds_map_add(db_item_bad_map, ITEM_GETA, 1);
  ds_map_add(db_item_bad_map, ITEM_SKULL, 1);
  ds_map_add(db_item_bad_map, ITEM_SALT_BOMB, 1);
  db_item_really_good_map = ds_map_create();
  ds_map_add(db_item_really_good_map, ITEM_SUPER_POWER_GLOVE, 1);
  ds_map_add(db_item_really_good_map, ITEM_POWER_GLOVE, 1);
  ds_map_add(db_item_really_good_map, ITEM_BOMB_PUNCH, 1);
  ds_map_add(db_item_really_good_map, ITEM_BOMB_KICK, 1);
  ds_map_add(db_item_really_good_map, ITEM_MARBLE_BOMB, 1);
  ds_map_add(db_item_really_good_map, ITEM_SHIELD, 1);
  ds_map_add(db_item_really_good_map, ITEM_DASH, 1);
  ds_map_add(db_item_really_good_map, ITEM_WHIP, 1);
  ds_map_add(db_item_really_good_map, ITEM_ZIZIR_EGG, 1);
  ds_map_add(db_item_really_good_map, ITEM_CROWN, 1);
  ds_map_add(db_item_really_good_map, ITEM_ORB, 1);
  ds_map_add(db_item_really_good_map, ITEM_VIEW_FIRE_RANGE, 1);
  ds_map_add(db_item_really_good_map, ITEM_SQUIRTGUN, 1);
  return V();
}
