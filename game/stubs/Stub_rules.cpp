// Scripts that the battle rules and the battle settings call before their
// own sources exist; each answers as a logged no-op returning undefined.
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Tiles.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"
#include "game/stage/Stage.h"

// The hooks of the other battle rules.
QTX_STUB_SCRIPT(rule_battle_royale_room_start)
QTX_STUB_SCRIPT(rule_battle_royale_step)
QTX_STUB_SCRIPT(rule_battle_royale_clock_update)
QTX_STUB_SCRIPT(rule_battle_royale_post_frame)
QTX_STUB_SCRIPT(rule_battle_royale_ko)
QTX_STUB_SCRIPT(rule_battle_paint_room_start)
QTX_STUB_SCRIPT(rule_battle_paint_step)
QTX_STUB_SCRIPT(rule_battle_paint_clock_update)
QTX_STUB_SCRIPT(rule_battle_paint_post_frame)
QTX_STUB_SCRIPT(rule_battle_paint_ko)
QTX_STUB_SCRIPT(rule_battle_dodge_room_start)
QTX_STUB_SCRIPT(rule_battle_dodge_step)
QTX_STUB_SCRIPT(rule_battle_dodge_clock_update)
QTX_STUB_SCRIPT(rule_battle_dodge_post_frame)
QTX_STUB_SCRIPT(rule_battle_hyper_room_start)
QTX_STUB_SCRIPT(rule_battle_hyper_step)
QTX_STUB_SCRIPT(rule_battle_hyper_clock_update)
QTX_STUB_SCRIPT(rule_battle_hyper_post_frame)
QTX_STUB_SCRIPT(rule_battle_king_room_start)
QTX_STUB_SCRIPT(rule_battle_king_step)
QTX_STUB_SCRIPT(rule_battle_king_clock_update)
QTX_STUB_SCRIPT(rule_battle_king_post_frame)

// Tile layers: the placed objects taken into the grid.
QTX_STUB_SCRIPT(tilesy_absorb_objects)

// Bomber core: the items held back for the start.
QTX_STUB_SCRIPT(bmbr_handle_game_start)

// Online session and match.
QTX_STUB_SCRIPT(net_finish_match)
QTX_STUB_SCRIPT(net_announce_match_start)

// Rendering support.
QTX_STUB_SCRIPT(shader_set_palette)

// Stage table and per-room stage configuration.
QTX_STUB_SCRIPT(stage_room_to_number)
QTX_STUB_SCRIPT(number_to_stage_room)

// Game sound: music.
QTX_STUB_SCRIPT(bgm_play_once)
QTX_STUB_SCRIPT(bgm_play_battle)

// Menu system: intro-text effects and the players' input devices.
QTX_STUB_SCRIPT(introtext_start_slidein)
QTX_STUB_SCRIPT(introtext_end_vertvanish)
QTX_STUB_SCRIPT(input_player_usable)
