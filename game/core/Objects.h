// Objects of the game data file that game code names, by their index in
// the file's object table. tools/gamedata writes them from this list.
#pragma once

// X(name, index) for each object, in index order.
#define QTX_GAME_OBJECTS(X)                        \
  X(obj_battle_map_crawler, 23)                    \
  X(obj_bomb, 61)                                  \
  X(obj_bomber, 91)                                \
  X(obj_chocolate_warp, 112)                       \
  X(obj_control, 115)                              \
  X(obj_coverup_bomb, 120)                         \
  X(obj_dying_soft, 143)                           \
  X(obj_fade_in, 158)                              \
  X(obj_fade_out, 159)                             \
  X(obj_pit_side_l, 161)                           \
  X(obj_pit_side_r, 162)                           \
  X(obj_fmod, 166)                                 \
  X(obj_global, 175)                               \
  X(obj_hud, 188)                                  \
  X(obj_kicked_soft, 225)                          \
  X(obj_zizir_violet_bottle, 245)                  \
  X(obj_npc, 611)                                  \
  X(obj_online_marble_lock, 643)                   \
  X(obj_online_pause, 645)                         \
  X(obj_online, 650)                               \
  X(obj_pause, 663)                                \
  X(obj_remote_bomber, 721)                        \
  X(obj_revenge_cart, 732)                         \
  X(obj_scheduled_display_reset, 750)              \
  X(obj_sidepanel_old, 757)                        \
  X(obj_sidepanel, 758)                            \
  X(obj_speed_stage, 771)                          \
  X(obj_warp, 831)                                 \
  X(obj_tevlive, 880)                              \
  X(obj_md_no_solid, 881)                          \
  X(obj_md_soft_block, 882)                        \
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
  X(obj_lighting_orb, 900)                         \
  X(obj_god_light, 901)                            \
  X(obj_item, 920)                                 \
  X(obj_a_star_field_active, 921)                  \
  X(obj_md_moving_platform, 922)                   \
  X(obj_moving_platform, 923)                      \
  X(obj_debug_passage_checker, 924)                \
  X(obj_zarvel_spring_gen, 926)                    \
  X(obj_zizir_navy_illusion, 940)                  \
  X(obj_no_random_shuffle_here, 941)               \
  X(obj_pittrig_pit, 942)                          \
  X(obj_vent, 943)                                 \
  X(obj_signal_floor, 944)                         \
  X(obj_danger_zone, 945)                          \
  X(obj_pressure_fall, 946)                        \
  X(obj_grabbed_soft, 962)                         \
  X(obj_revenge_mover, 964)                        \
  X(obj_midair_fx, 965)                            \
  X(obj_land_dust, 966)                            \
  X(obj_midair_shard, 967)                         \
  X(obj_item_giveaway, 1001)                       \
  X(obj_full_power, 1002)                          \
  X(obj_soft_full_power, 1003)                     \
  X(obj_turbo_vars, 1004)                          \
  X(obj_repel, 1005)                               \
  X(obj_dodge_floor_preview, 1006)                 \
  X(obj_hyper_ball_display, 1007)                  \
  X(obj_king_display, 1008)                        \
  X(obj_bomber_healthbar, 1009)                    \
  X(obj_respawn_anticipation, 1010)                \
  X(obj_random_item_display, 1011)                 \
  X(obj_musicpuzzle, 1012)                         \
  X(obj_hurry_up, 1013)                            \
  X(obj_bomber_catcher_void, 1014)                 \
  X(obj_item_get_gfx, 1015)                        \
  X(obj_oshikura, 1021)                            \
  X(obj_full_power_marker, 1022)                   \
  X(obj_damaging_point, 1024)                      \
  X(obj_ithe_training, 1028)                       \
  X(obj_explosion, 1040)                           \
  X(obj_explosion_wing, 1041)                      \
  X(obj_explosion_dummy, 1042)                     \
  X(obj_explosion_break_gfx, 1043)                 \
  X(obj_impact_gfx, 1044)                          \
  X(obj_softblock_break_gfx, 1045)                 \
  X(obj_darkness, 1046)                            \
  X(obj_shield, 1047)                              \
  X(obj_sparkle, 1048)                             \
  X(obj_smoke, 1049)                               \
  X(obj_explosion_pulse_lock, 1051)

#define QTX_OBJECT_CONSTANT(name, index) constexpr int name = index;
QTX_GAME_OBJECTS(QTX_OBJECT_CONSTANT)
#undef QTX_OBJECT_CONSTANT
