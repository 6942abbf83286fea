// Game scripts that other sources call before their own sources exist.
// Each answers as a logged no-op returning undefined; the source that
// defines a script takes its line out of this list.
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// Online session protocol.
QTX_STUB_SCRIPT(net_chat_add_debug)

// Game sound.
QTX_STUB_SCRIPT(sfx_add)
QTX_STUB_SCRIPT(sfx_set_group)
QTX_STUB_SCRIPT(sfx_play_pitch)
QTX_STUB_SCRIPT(sfx_play_ex)

// Tile layers and gimmick tiles.
QTX_STUB_SCRIPT(tile_cache_define)

// Battle flow.
QTX_STUB_SCRIPT(bomberstat_reset)

// Bomber states.
QTX_STUB_SCRIPT(bmbr_end_state_map_define)

// Bomb states.
QTX_STUB_SCRIPT(bomb_state_bottled)
QTX_STUB_SCRIPT(bomb_state_kickstop)

// Battle rules: the rule installers and the empty hook.
QTX_STUB_SCRIPT(rule_battle_survival)
QTX_STUB_SCRIPT(rule_battle_paint)
QTX_STUB_SCRIPT(rule_battle_dodge)
QTX_STUB_SCRIPT(rule_battle_hyper)
QTX_STUB_SCRIPT(rule_battle_king)
QTX_STUB_SCRIPT(rule_battle_royale)
QTX_STUB_SCRIPT(null_script)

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
