// Objects of the game data file that game code names, by their index in
// the file's object table. tools/gamedata writes them from this list.
#pragma once

// X(name, index) for each object, in index order.
#define QTX_GAME_OBJECTS(X)                        \
  X(obj_battle_map_crawler, 23)                    \
  X(obj_bomb, 61)                                  \
  X(obj_bomber, 91)                                \
  X(obj_confetti_launcher, 114)                    \
  X(obj_control, 115)                              \
  X(obj_explosion, 120)                            \
  X(obj_fade_in, 158)                              \
  X(obj_fade_out, 159)                             \
  X(obj_fmod, 166)                                 \
  X(obj_global, 175)                               \
  X(obj_kicked_soft, 225)                          \
  X(obj_online_pause, 645)                         \
  X(obj_online, 650)                               \
  X(obj_pause, 663)                                \
  X(obj_remote_bomber, 721)                        \
  X(obj_revenge_cart, 732)                         \
  X(obj_scheduled_display_reset, 750)              \
  X(obj_sidepanel_old, 757)                        \
  X(obj_sidepanel, 758)                            \
  X(par_global_update_object, 870)                 \
  X(obj_tevlive, 880)                              \
  X(obj_md_no_solid, 881)                          \
  X(obj_md_no_soft, 882)                           \
  X(obj_md_solidsoft3, 883)                        \
  X(obj_md_solidsoft4, 884)                        \
  X(obj_md_solidsoft5, 885)                        \
  X(obj_md_no_spawn, 886)                          \
  X(obj_md_solidsoft7, 887)                        \
  X(obj_md_solidsoft8, 888)                        \
  X(obj_revenge_border_u, 889)                     \
  X(obj_revenge_border_l, 890)                     \
  X(obj_revenge_border_d, 891)                     \
  X(obj_revenge_border_r, 892)                     \
  X(obj_bomb_wrap_lock_display, 893)               \
  X(obj_map_belt_animation, 894)                   \
  X(obj_paint_controller, 895)                     \
  X(obj_online_waiting_for_other_players, 896)     \
  X(obj_healthbar_matchstart_fillup, 897)          \
  X(obj_pause_lock, 898)                           \
  X(obj_demo_controller, 899)                      \
  X(par_push_object, 980)                          \
  X(obj_item, 981)                                 \
  X(obj_shield, 982)                               \
  X(obj_random_item_display, 983)                  \
  X(obj_respawn_anticipation, 984)                 \
  X(obj_bomber_spawn_type1, 985)                   \
  X(obj_full_power_marker, 986)                    \
  X(obj_random_shuffle_spawn_here, 987)            \
  X(obj_major_screenshake, 988)                    \
  X(obj_online_ready_warning, 989)                 \
  X(obj_explosion_reflector, 990)                  \
  X(par_simulated_object, 991)                     \
  X(obj_battle_end_marker, 992)                    \
  X(obj_field_height_marker, 993)                  \
  X(obj_onlinepc_marker, 994)                      \
  X(obj_tall_room_view_marker, 995)                \
  X(obj_bomber_western_spawns, 996)                \
  X(obj_bomber_robobomber_spawns, 997)             \
  X(obj_bomber_standard_but_12_players, 998)       \
  X(obj_egg_target, 999)

#define QTX_OBJECT_CONSTANT(name, index) constexpr int name = index;
QTX_GAME_OBJECTS(QTX_OBJECT_CONSTANT)
#undef QTX_OBJECT_CONSTANT
