// Game scripts that other sources call before their own sources exist.
// Each answers as a logged no-op returning undefined; the source that
// defines a script takes its line out of this list.
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/core/Window.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/render/Render.h"
#include "game/roster/Roster.h"
#include "game/rules/Rules.h"
#include "game/sound/Sound.h"
#include "game/stage/Stage.h"

// Online session protocol, online match and online settings.
QTX_STUB_SCRIPT(net_chat_add_debug)
QTX_STUB_SCRIPT(online_settings_load)
QTX_STUB_SCRIPT(online_settings_save)
QTX_STUB_SCRIPT(init_scunthorpe)
QTX_STUB_SCRIPT(net_frame_execution)
QTX_STUB_SCRIPT(netsec_obj_control_create)
QTX_STUB_SCRIPT(netsec_obj_control_destroy)

// Game sound.
QTX_STUB_SCRIPT(sfx_add)
QTX_STUB_SCRIPT(sfx_set_group)
QTX_STUB_SCRIPT(sfx_play_pitch)
QTX_STUB_SCRIPT(sfx_play_ex)
QTX_STUB_SCRIPT(tsfx_play_ex)
QTX_STUB_SCRIPT(register_music)
QTX_STUB_SCRIPT(sfx_set_master_volume)
QTX_STUB_SCRIPT(sfx_bgm_stop_all)

// Tile layers and gimmick tiles.
QTX_STUB_SCRIPT(tile_cache_define)

// Battle flow.
QTX_STUB_SCRIPT(pause_deactivate)

// Boot and shell services: the window size from the settings.
QTX_STUB_SCRIPT(window_set_size_from_config)
QTX_STUB_SCRIPT(window_is_size_from_config)

// Character roster, coins and character unlocks.
QTX_STUB_SCRIPT(register_characters)
QTX_STUB_SCRIPT(chara_unlock)
QTX_STUB_SCRIPT(chara_unlock_all)
QTX_STUB_SCRIPT(bombercoin_load)
QTX_STUB_SCRIPT(bombercoin_save)
QTX_STUB_SCRIPT(bombercoin_add_coins)
QTX_STUB_SCRIPT(charunlock_load)
QTX_STUB_SCRIPT(charunlock_save)

// Stage table.
QTX_STUB_SCRIPT(register_stages)

// Field items: the item hints.
QTX_STUB_SCRIPT(itemhint_load)
QTX_STUB_SCRIPT(itemhint_save)

// Menu system.
QTX_STUB_SCRIPT(image_menu_system_init)
QTX_STUB_SCRIPT(ginput_pressed)

// Rendering support.
QTX_STUB_SCRIPT(trellum_crt_init)
QTX_STUB_SCRIPT(palette_init)
QTX_STUB_SCRIPT(set_screen_matrix)
QTX_STUB_SCRIPT(reset_screen_matrix)
QTX_STUB_SCRIPT(switch_internal_resolution)

// Bomber states.
QTX_STUB_SCRIPT(bmbr_set_sprite)
QTX_STUB_SCRIPT(bmbr_state_filler)

// Bomb states.
QTX_STUB_SCRIPT(bomb_state_bottled)
QTX_STUB_SCRIPT(bomb_state_kickstop)

// Mount steeds: step and knock-out scripts.
QTX_STUB_SCRIPT(steed_step_zizir_blue)
QTX_STUB_SCRIPT(steed_step_zizir_pink)
QTX_STUB_SCRIPT(steed_step_zizir_green)
QTX_STUB_SCRIPT(steed_step_zizir_yellow)
QTX_STUB_SCRIPT(steed_step_zizir_purple)
QTX_STUB_SCRIPT(steed_step_zizir_red)
QTX_STUB_SCRIPT(steed_step_zizir_orange)
QTX_STUB_SCRIPT(steed_step_zizir_brown)
QTX_STUB_SCRIPT(steed_step_zizir_robo)
QTX_STUB_SCRIPT(steed_step_zizir_robo_2)
QTX_STUB_SCRIPT(steed_step_zizir_evil)
QTX_STUB_SCRIPT(steed_step_zizir_violet)
QTX_STUB_SCRIPT(steed_step_zizir_olive)
QTX_STUB_SCRIPT(steed_step_zizir_maroon)
QTX_STUB_SCRIPT(steed_step_zizir_beige)
QTX_STUB_SCRIPT(steed_step_zizir_navy)
QTX_STUB_SCRIPT(steed_step_zizir_cocoa)
QTX_STUB_SCRIPT(steed_step_zizir_digi)
QTX_STUB_SCRIPT(steed_ko_zizir)
QTX_STUB_SCRIPT(steed_ko_zizir_robo)
QTX_STUB_SCRIPT(steed_ko_zizir_robo_2)
QTX_STUB_SCRIPT(steed_ko_zizir_digi)
