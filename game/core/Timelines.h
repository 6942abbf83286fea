// The item-help demonstration timelines of the game data file at their
// indices: the item timelines in alphabetical order, with the eighteen
// mount timelines (alphabetical too) after tl_itemh_marble_bomb, so that
// tl_itemh_blow_bomb is 0, tl_itemh_bomb_change 1 and tl_itemh_whip 81.
// tools/gamedata writes them from this list.
#pragma once
#include "game/core/Assets.h"

// X(name, index) for each timeline, in index order.
#define QTX_ITEM_HELP_TIMELINES(X) \
  X(tl_itemh_blow_bomb, 0) \
  X(tl_itemh_bomb_change, 1) \
  X(tl_itemh_bomb_conjure, 2) \
  X(tl_itemh_bomb_down, 3) \
  X(tl_itemh_bomb_kick, 4) \
  X(tl_itemh_bomb_pass, 5) \
  X(tl_itemh_bomb_punch, 6) \
  X(tl_itemh_bomb_up, 7) \
  X(tl_itemh_bowling_bomb, 8) \
  X(tl_itemh_bubble_bomb, 9) \
  X(tl_itemh_cherry_bomb, 10) \
  X(tl_itemh_cosplay, 11) \
  X(tl_itemh_crown, 12) \
  X(tl_itemh_crumble_bomb, 13) \
  X(tl_itemh_dangerous_bomb, 14) \
  X(tl_itemh_dash, 15) \
  X(tl_itemh_detonator, 16) \
  X(tl_itemh_drill, 17) \
  X(tl_itemh_fire_down, 18) \
  X(tl_itemh_fire_up, 19) \
  X(tl_itemh_full_fire, 20) \
  X(tl_itemh_geta, 21) \
  X(tl_itemh_gun, 22) \
  X(tl_itemh_heart, 23) \
  X(tl_itemh_heavy_bomb, 24) \
  X(tl_itemh_invisibility, 25) \
  X(tl_itemh_juggle_glove, 26) \
  X(tl_itemh_light_bomb, 27) \
  X(tl_itemh_lighting_bomb, 28) \
  X(tl_itemh_line_bomb, 29) \
  X(tl_itemh_magnet_bomb, 30) \
  X(tl_itemh_marble_bomb, 31) \
  X(tl_itemh_zizir_beige, 32) \
  X(tl_itemh_zizir_blue, 33) \
  X(tl_itemh_zizir_brown, 34) \
  X(tl_itemh_zizir_cocoa, 35) \
  X(tl_itemh_zizir_digi, 36) \
  X(tl_itemh_zizir_evil, 37) \
  X(tl_itemh_zizir_green, 38) \
  X(tl_itemh_zizir_maroon, 39) \
  X(tl_itemh_zizir_navy, 40) \
  X(tl_itemh_zizir_olive, 41) \
  X(tl_itemh_zizir_orange, 42) \
  X(tl_itemh_zizir_pink, 43) \
  X(tl_itemh_zizir_purple, 44) \
  X(tl_itemh_zizir_red, 45) \
  X(tl_itemh_zizir_robo, 46) \
  X(tl_itemh_zizir_template, 47) \
  X(tl_itemh_zizir_violet, 48) \
  X(tl_itemh_zizir_yellow, 49) \
  X(tl_itemh_merger, 50) \
  X(tl_itemh_mine_bomb, 51) \
  X(tl_itemh_missile_bomb, 52) \
  X(tl_itemh_orbs, 53) \
  X(tl_itemh_penetration_bomb, 54) \
  X(tl_itemh_pile_bomb, 55) \
  X(tl_itemh_power_bomb, 56) \
  X(tl_itemh_power_glove, 57) \
  X(tl_itemh_propel_bomb, 58) \
  X(tl_itemh_push, 59) \
  X(tl_itemh_rc_bomb, 60) \
  X(tl_itemh_remocon, 61) \
  X(tl_itemh_repel, 62) \
  X(tl_itemh_rocket, 63) \
  X(tl_itemh_rubber_bomb, 64) \
  X(tl_itemh_ruse, 65) \
  X(tl_itemh_salt_bomb, 66) \
  X(tl_itemh_shield, 67) \
  X(tl_itemh_skull, 68) \
  X(tl_itemh_speed_up, 69) \
  X(tl_itemh_squirtgun, 70) \
  X(tl_itemh_star_bomb, 71) \
  X(tl_itemh_super_power_glove, 72) \
  X(tl_itemh_tracing_bomb, 73) \
  X(tl_itemh_tri_bomb_up, 74) \
  X(tl_itemh_tri_fire_up, 75) \
  X(tl_itemh_tri_speed_up, 76) \
  X(tl_itemh_vacuum_bomb, 77) \
  X(tl_itemh_vest, 78) \
  X(tl_itemh_view_fire_range, 79) \
  X(tl_itemh_wall_pass, 80) \
  X(tl_itemh_whip, 81)

#define QTX_TIMELINE_CONSTANT(name, index) constexpr qtx::Asset name = timeline_asset(index);
QTX_ITEM_HELP_TIMELINES(QTX_TIMELINE_CONSTANT)
#undef QTX_TIMELINE_CONSTANT
