// The battle rules (the five rule hooks, the rules' identities, the
// survival rule, the battle HUD's elements, heads and player markers) and
// the battle settings (the option table, defaults and sanity, the working
// copies and the two settings blocks of online rooms).
#pragma once
#include "game/qtx/Script.h"

// Rule installers and identity.
QTX_DECLARE_SCRIPT(rule_battle_survival)
QTX_DECLARE_SCRIPT(rule_battle_royale)
QTX_DECLARE_SCRIPT(rule_battle_paint)
QTX_DECLARE_SCRIPT(rule_battle_dodge)
QTX_DECLARE_SCRIPT(rule_battle_hyper)
QTX_DECLARE_SCRIPT(rule_battle_king)
QTX_DECLARE_SCRIPT(rule_mapcrawler)
QTX_DECLARE_SCRIPT(rule_get_byte)
QTX_DECLARE_SCRIPT(rule_get_from_byte)
QTX_DECLARE_SCRIPT(rule_set_from_byte)
QTX_DECLARE_SCRIPT(rule_get_color)
QTX_DECLARE_SCRIPT(rule_get_image_index)
QTX_DECLARE_SCRIPT(rule_get_name)
QTX_DECLARE_SCRIPT(rule_finish_battle_match)
QTX_DECLARE_SCRIPT(rule_itemhelp_room_start)

// The survival rule's hooks.
QTX_DECLARE_SCRIPT(rule_battle_survival_room_start)
QTX_DECLARE_SCRIPT(rule_battle_survival_step)
QTX_DECLARE_SCRIPT(rule_battle_survival_step_online)
QTX_DECLARE_SCRIPT(rule_battle_survival_post_frame)
QTX_DECLARE_SCRIPT(rule_battle_survival_clock_update)

// The battle HUD: elements, heads, end-of-match faces, player markers.
QTX_DECLARE_SCRIPT(hud_set_battle_mode)
QTX_DECLARE_SCRIPT(hud_add_elem)
QTX_DECLARE_SCRIPT(hud_add_timer)
QTX_DECLARE_SCRIPT(hud_add_battle_survival_players)
QTX_DECLARE_SCRIPT(hud_add_battle_score_players)
QTX_DECLARE_SCRIPT(hud_draw_head)
QTX_DECLARE_SCRIPT(hud_draw_team_heads)
QTX_DECLARE_SCRIPT(hud_battle_victory_mode)
QTX_DECLARE_SCRIPT(hud_battle_draw_mode)
QTX_DECLARE_SCRIPT(hud_battle_disable_losers_mode)
QTX_DECLARE_SCRIPT(player_marker_create)
QTX_DECLARE_SCRIPT(player_marker_send)

// Battle settings.
QTX_DECLARE_SCRIPT(BGOP_TEMPLATE)
QTX_DECLARE_SCRIPT(bgop_get_default_time_for_rules)
QTX_DECLARE_SCRIPT(sanitize_small_times)
QTX_DECLARE_SCRIPT(battlesettings_initial_state)
QTX_DECLARE_SCRIPT(battlesettings_ensure_sanity)
QTX_DECLARE_SCRIPT(battlesettings_save_to_object)
QTX_DECLARE_SCRIPT(battlesettings_load_from_object)
QTX_DECLARE_SCRIPT(battlesettingsother_save_to_object)
QTX_DECLARE_SCRIPT(battlesettingsother_load_from_object)
QTX_DECLARE_SCRIPT(battlesettings_write_to_buffer)
QTX_DECLARE_SCRIPT(battlesettings_read_from_buffer)
QTX_DECLARE_SCRIPT(bstagesettings_write_to_buffer)
QTX_DECLARE_SCRIPT(bstagesettings_read_from_buffer)

// HUD element kinds (integers).
constexpr int hud_kind_none = 0;
constexpr int hud_kind_timer = 1;
constexpr int hud_kind_survival_player = 2;
constexpr int hud_kind_survival_team = 3;
constexpr int hud_kind_score_player = 4;
constexpr int hud_kind_score_team = 5;

// The rule table: row 0 survival (the fallback), then paint, dodge, hyper,
// king, royale. The row of a rule installer, or of a rule byte, by value
// equality; survival when nothing matches.
int rule_row(const V& key, bool by_byte);
// Writes the five hooks in their order; a null knock-out hook keeps it.
void rule_install_hooks(const V& room_start, const V& step, const V& clock_update, const V& post_frame,
                        const V* ko);
// One team left among the instances of object (teamless bombers never
// make one team); skip_off_field passes over instances with x below 0.
bool survival_one_team(const V& object, bool skip_off_field);
// The player and team elements between x_left and x_right.
void hud_add_players(const V& x_left, const V& x_right, int team_kind, int player_kind);

// The stage and match settings that the settings blocks do not carry
// whole, into the target's copies (to_target) or back: the plain values,
// and the three arrays entry by entry (never shared).
void battlesettings_other_copy(const V& target, bool to_target);

// The 42 battle settings of the settings block and the working copies, in
// the block's field order.
#define BATTLE_SETTINGS(X)                                                                          \
  X(battle_cpu_level) X(battle_match_win) X(battle_time) X(battle_sudden_death) X(battle_shuffle) \
  X(battle_revenge_bomber) X(battle_bonus) X(battle_healthbar_mode) X(battle_bomb_fuse)           \
  X(battle_speed_scaling) X(battle_time_hurry) X(battle_time_hurry_midway) X(battle_time_hurry_end) \
  X(battle_player_carry) X(battle_skull_type) X(battle_skull_time) X(battle_item_proof)            \
  X(battle_item_scatter) X(battle_revenge_type) X(battle_revenge_time_lock)                        \
  X(battle_special_bomb_limit) X(battle_explosion_type) X(battle_pressure_power)                  \
  X(battle_carry_bomb_timer) X(battle_inv_frame_bomb) X(battle_bomb_wrap_time_lock)                \
  X(battle_bomb_domino) X(battle_bomb_knockout) X(battle_power_glove_range)                        \
  X(battle_stun_item_loss) X(battle_ko_panel_clear) X(battle_ko_item_loss) X(battle_hyper_goal)    \
  X(battle_hyper_target) X(battle_smart_crown) X(battle_crown_scatter) X(battle_rule_type)         \
  X(battle_respawn_time_max) X(battle_revenge_hp) X(battle_max_bombs) X(battle_max_fire_range)     \
  X(battle_max_speed)
