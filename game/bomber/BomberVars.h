// The bomber's instance variables with their defaults, one table per step
// of its Create event (obj_bomber.cpp), in the order that Create sets them.
// Each row is X(name, default); a default is an expression evaluated on
// the new bomber, so a row may read a variable of an earlier row. The
// tables are the one list of the bomber's variables: Create declares and
// sets them from here, and the tests read the same rows.
#pragma once

// Step 5: identity and appearance, the zone-to-zone move, the drawing
// anchors and the lerp-jump hook.
#define BOMBER_VARS_APPEARANCE(X)                              \
  X(nickname, V(""))                                           \
  X(nickname_color, 0.0)                                         \
  X(freeze, 0.0)                                                 \
  X(extended_collision_disable, 0.0)                             \
  X(sheet, V(sprite_asset(kBomberSheetSprite)))                \
  X(walk_type, 0.0)                                              \
  X(palette_sheet, V(sprite_asset(kBomberPaletteSprite)))      \
  X(palette, 0.0)                                                \
  X(steed_sheet, -1.0)                                           \
  X(zone_lerp, 0.0)                                              \
  X(zone_lerp_x1, x)                                           \
  X(zone_lerp_y1, y)                                           \
  X(zone_lerp_x2, x)                                           \
  X(zone_lerp_y2, y)                                           \
  X(zone_lerp_z1, 0.0)                                           \
  X(zone_lerp_pushx1, 0.0)                                       \
  X(zone_lerp_pushy1, 0.0)                                       \
  X(zone_lerp_pushz1, 0.0)                                       \
  X(zone_lerp_depth, -y)                                       \
  X(zone_lerp_use, false)                                      \
  X(screen_cling_x, -64.0)                                       \
  X(rc_cycle, array(15650374.0, 16219927.0, color_black, color_black, 8867619.0, 16219927.0)) \
  X(outline_color, 16777215.0)                                   \
  X(draw_partner, noone)                                       \
  X(lerp_jump_end_fun, method(self(), null_script_index))      \
  X(lerp_jump_height, 0.0)

// Step 8.
#define BOMBER_VARS_LIFE(X) \
  X(pr_speed_cycle, -1.0)     \
  X(hp, 1.0)                  \
  X(healthbar, 32.0)

// Step 9: the tile under the creation point.
#define BOMBER_VARS_TILE(X)                           \
  X(gx, clamp(round(x / 16), 0, active_map_w_minus_1)) \
  X(gy, clamp(round(y / 16), 0, active_map_h_minus_1))

// Step 10: movement.
#define BOMBER_VARS_MOVEMENT(X)               \
  X(turn_lock_gx, 0.0)                          \
  X(turn_lock_gy, 0.0)                          \
  X(turn_lock_dir, -1.0)                        \
  X(slide, 0.0)                                 \
  X(walk_speed, 1.0)                            \
  X(walk_update_next, false)                  \
  X(force_update, true)                       \
  X(push_force_x, 0.0)                          \
  X(push_force_y, 0.0)                          \
  X(push_type, 0.0)                             \
  X(push_lock, 0.0)                             \
  X(push_x, 0.0)                                \
  X(push_y, 0.0)                                \
  X(push_z, 0.0)                                \
  X(z, 0.0)                                     \
  X(cling_x, x)                               \
  X(cling_y, y)                               \
  X(target_x, x)                              \
  X(target_y, y)                              \
  X(xs, 0.0)                                    \
  X(ys, 0.0)                                    \
  X(zs, 0.0)                                    \
  X(dir, 0.0)                                   \
  X(invincible, 300.0)                          \
  X(invincible_bomb, 0.0)                       \
  X(impervious, false)                        \
  X(force_dir_change, array_create(4, 0.0))     \
  X(can_bomb_pass, 0.0)                         \
  X(can_wall_pass, 0.0)

// Step 12, before the lists: the wet floor, the permissions, diseases,
// carrying, the detonator and the marble.
#define BOMBER_VARS_ABILITIES(X)                     \
  X(wet_floor_mode, false)                           \
  X(wet_floor_xs, 0.0)                                 \
  X(wet_floor_ys, 0.0)                                 \
  X(wet_floor_xblock, 0.0)                             \
  X(wet_floor_yblock, 0.0)                             \
  X(wet_floor_stopped, false)                        \
  X(wet_floor_key, array_create(4, 0.0))               \
  X(wet_floor_xp, 0.0)                                 \
  X(wet_floor_yp, 0.0)                                 \
  X(last_block_gx, 0.0)                                \
  X(last_block_gy, 0.0)                                \
  X(can_ground, true)                                \
  X(can_interact, true)                              \
  X(can_walk, true)                                  \
  X(can_bomb, true)                                  \
  X(can_push, true)                                  \
  X(stun_item_dir, -1.0)                               \
  X(respawn_seconds, 0.0)                              \
  X(disease, array_create(11, 0.0))                    \
  X(disease_hard_item, 0.0)                            \
  X(disease_countdown, 0.0)                            \
  X(disease_lock, 0.0)                                 \
  X(bomb_carry, noone)                               \
  X(bomb_carry_target, noone)                        \
  X(guy_carry, noone)                                \
  X(guy_carry_strength, 1.0)                           \
  X(detonator_bomb, noone)                           \
  X(detonator_bomb_gx, 0.0)                            \
  X(detonator_bomb_gy, 0.0)                            \
  X(marble_bomb_gx, 0.0)                               \
  X(marble_bomb_gy, 0.0)                               \
  X(marble_bomb_substance, 0.0)                        \
  X(coverup_bombs, ds_list_create())                 \
  X(remocon_bombs, ds_list_create())                 \
  X(controlled_rc_bomb, noone)                       \
  X(merger_countdown, 0.0)                             \
  X(merger_bomber, ds_list_create())

// Step 12, after the lists: disguise, egg, mount, warp, shield,
// invisibility, the glove and its throw rings, kick lag, the buffered
// vest and skull, the ability sound, the knock-out credit and the state.
#define BOMBER_VARS_ITEMS(X)                                   \
  X(cosplay, 0.0)                                                \
  X(cosplay_hard_item, 0.0)                                      \
  X(cosplay_original_sheet, -1.0)                                \
  X(cosplay_original_palette_sheet, -1.0)                        \
  X(cosplay_original_palette, 0.0)                               \
  X(cosplay_original_walk_type, 0.0)                             \
  X(egg_target, noone)                                         \
  X(egg_permission, 0.0)                                         \
  X(zizir_countdown, 0.0)                                        \
  X(zizir_lock_gx, 0.0)                                          \
  X(zizir_lock_gy, 0.0)                                          \
  X(maroon_bomb, noone)                                        \
  X(last_warp_gx, 0.0)                                           \
  X(last_warp_gy, 0.0)                                           \
  X(ruse_instance, noone)                                      \
  X(shield_instance, noone)                                    \
  X(shield_dir, -1.0)                                            \
  X(invisible, 0.0)                                              \
  X(invisible_alpha, 1.0)                                        \
  X(cocoa_target_dir, 0.0)                                       \
  X(cocoa_target_gx, 0.0)                                        \
  X(cocoa_target_gy, 0.0)                                        \
  X(repel_alternate, 0.0)                                        \
  X(glove_timing, 0.0)                                           \
  X(glove_throw_position, throw_position_ring())              \
  X(glove_throw_position_it, 0.0)                                \
  X(glove_throw_time, array_create(12, 0.0))                     \
  X(glove_throw_time_it, 0.0)                                    \
  X(glove_lock_countdown, 0.0)                                   \
  X(thrown_bomb_fired, 0.0)                                      \
  X(thrown_bomb_fired_last_time, -999.0)                         \
  X(kick_lag_ref, 0.0)                                           \
  X(kick_lag, 0.0)                                               \
  X(kick_lag_it, 0.0)                                            \
  X(vest_buffered, false)                                      \
  X(skull_buffered, false)                                     \
  X(interrupt_sound, -1.0)                                       \
  X(ko_enforce_player, 0.0)                                      \
  X(ko_enforce_timer, 0.0)                                       \
  X(state, -1.0)                                                 \
  X(ptimer, 0.0)                                                 \
  X(timer, 0.0)                                                  \
  X(time, 0.0)                                                   \
  X(walk_sprite, 2.0)                                            \
  X(stand_sprite, 1.0)

// Step 13: the bomber's own airborne fields over midair_init's.
#define BOMBER_VARS_MIDAIR(X)                              \
  X(midair_bomber_sprite, -1.0)                              \
  X(midair_pr_light, 1.0)                                    \
  X(midair_pr_light_normal_hop, 1.0)                         \
  X(midair_scr_accessible, accessible_bomber_index)        \
  X(midair_scr_land, bmbr_midair_land_index)               \
  X(midair_scr_launch, bmbr_midair_launch_index)           \
  X(midair_scr_landontop, bmbr_land_on_top_index)          \
  X(midair_wraps, 0.0)

// Step 14: grabbing, flashing, the animation and the kick ring.
#define BOMBER_VARS_ANIMATION(X)                        \
  X(glove_guy, noone)                                   \
  X(grabbed_by, -1.0)                                     \
  X(grabbed_by_instance, noone)                         \
  X(flash, 0.0)                                           \
  X(flash_light, 0.0)                                     \
  X(flash_timer, 0.0)                                     \
  X(spr, 1.0)                                             \
  X(frame, 0.0)                                           \
  X(walk_frame, 0.0)                                      \
  X(pipe_scale, 1.0)                                      \
  X(lerp_me, 0.0)                                         \
  X(bomb_camo_frame, random(2))                         \
  X(f3, -1.0)                                             \
  X(sprite, array_create(3, -1.0))                        \
  X(sindex, array_create(3, -1.0))                        \
  X(shx, array_create(3, -1.0))                           \
  X(shy, array_create(3, -1.0))                           \
  X(scx, array_create(3, 1.0))                            \
  X(scy, array_create(3, 1.0))                            \
  X(sleft, array_create(3, 0.0))                          \
  X(stop, array_create(3, 0.0))                           \
  X(swidth, array_create(3, 32.0))                        \
  X(sheight, array_create(3, 32.0))                       \
  X(sblend, array_create(3, 16777215.0))                  \
  X(sprite_zizir_special, 0.0)                            \
  X(taunt_speed, 1.0)                                     \
  X(merger_scale, 1.0)                                    \
  X(merger_scale_cling, 1.0)                              \
  X(merger_scale_timer, 0.0)                              \
  X(last_damage_time, -1.0)                               \
  X(damage_flash, 0.0)                                    \
  X(healthbar_display, noone)                           \
  X(last_bomb_kick_n, 8.0)                                \
  X(last_bomb_kick_it, 0.0)                               \
  X(last_bomb_kick_gx, array_create(8, 0.0))              \
  X(last_bomb_kick_gy, array_create(8, 0.0))              \
  X(last_bomb_kick_time, array_create(8, -9.0))

// Step 16: the buttons (key, keyp, keyb are filled element by element).
#define BOMBER_VARS_INPUT(X)                   \
  X(keyb_consumed, false)                      \
  X(keylast, array_create(4, 0.0))               \
  X(key_last_locked_frame, array_create(4, -1.0))

// Step 18: the CPU player.
#define BOMBER_VARS_CPU(X)                                               \
  X(ai_state, 0.0)                                                         \
  X(ai_timer, 0.0)                                                         \
  X(ai_target_x, 0.0)                                                      \
  X(ai_target_y, 0.0)                                                      \
  X(ai_target_d, 0.0)                                                      \
  X(ai_smartass, false)                                                  \
  X(ai_iteration, 0.0)                                                     \
  X(ai_path, ds_list_create())                                           \
  X(ai_c_bombsavvy, 2.0)                                                   \
  X(ai_c_softblockcrush, 2.0)                                              \
  X(ai_c_itemhoard, 2.0)                                                   \
  X(ai_c_fancy, 2.0)                                                       \
  X(ai_c_stall, 2.0)                                                       \
  X(ai_c_zone, 2.0)                                                        \
  X(ai_c_friendly, 2.0)                                                    \
  X(ai_cs_taunt_abuse, 0.0)                                                \
  X(ai_cs_push_abuse, 0.0)                                                 \
  X(ai_cs_bomb_throw_abuse, 0.0)                                           \
  X(ai_cs_bomber_throw_abuse, 0.0)                                         \
  X(ai_cs_kick_abuse, 0.0)                                                 \
  X(ai_cs_marble_abuse, 0.0)                                               \
  X(ai_cs_bomb_change_abuse, 0.0)                                          \
  X(ai_cs_rocket_abuse, 0.0)                                               \
  X(ai_cs_block_hugger, 0.0)                                               \
  X(ai_cs_reckless, 0.0)                                                   \
  X(ai_cs_bomb_and_stop, 0.0)                                              \
  X(ai_cs_gridless_bomb_lines, 0.0)                                        \
  X(ai_cs_bait, 0.0)                                                       \
  X(ai_danger_threshold, 600.0)                                            \
  X(ai_heavy_check, 3.0)                                                   \
  X(ai_no_holds_barred, 0.0)                                               \
  X(ai_last_main, 0.0)                                                     \
  X(ai_wander_d, floor(random(4)))                                       \
  X(ai_wander_x, gx)                                                     \
  X(ai_wander_y, gy)                                                     \
  X(ai_corridor_avoid, array_create(4, 0.0))                               \
  X(ai_zone_unlock, 0.0)                                                   \
  X(ai_bomb_lock, 1.0)                                                     \
  X(ai_isolated, 1.0)                                                      \
  X(ai_old_soft_alg, 12.0)                                                 \
  X(ai_super_soft_g, array(0.0, 0.0))                                        \
  X(ai_priority_field, array(0.0, 0.0))                                      \
  X(ai_priority_field_lock, 0.0)                                           \
  X(ai_priority_field_lock_rule, 0.0)                                      \
  X(ai_priority_field_focus, 0.0)                                          \
  X(ai_soft_block_best, array(0.0, 0.0, -1.0))                                 \
  X(ai_soft_block_best_update, 6.0)                                        \
  X(ai_bomb_chain, 0.0)                                                    \
  X(ai_bomb_chain_lock, 0.0)                                               \
  X(ai_last_action, -1.0)                                                  \
  X(ai_pattern_movement, 0.0)                                              \
  X(ai_pattern_step, 0.0)                                                  \
  X(ai_cancel, 0.0)                                                        \
  X(ai_combo, 0.0)                                                         \
  X(ai_kick_lock, 0.0)                                                     \
  X(ai_special_type, 0.0)                                                  \
  X(ai_can_pathfind, false)                                              \
  X(ai_conveyor_bound, 0.0)                                                \
  X(enemy, noone)                                                        \
  X(pathb_size, 0.0)                                                       \
  X(pathb_tier, 0.0)                                                       \
  X(pathfinding_lock, 0.0)                                                 \
  X(pathb_d, array(0.0))                                                   \
  X(ai_time, battle_cpu_level < 2 ? floor(random(50)) + 10 : V(1.0))

// Step 19.
#define BOMBER_VARS_STAGE(X)                                   \
  X(oshikura, instance_exists(obj_oshikura) ? V(1.0) : V(0.0))     \
  X(oshikura_last_frame, -9.0)                                   \
  X(electric_stun_after_land, false)                           \
  X(push_immunity_point, -100.0)

// Step 21 (the maps are made between the rows).
#define BOMBER_VARS_RELOAD(X)             \
  X(reload_name, array_create(0))         \
  X(reload_value, array_create(0))        \
  X(reload_flash, array_create(0))        \
  X(buffered_push_off_tile, -1.0)
