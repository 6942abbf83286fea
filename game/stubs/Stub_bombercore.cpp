// Game scripts that the bombers' core and states call before their own
// sources exist: each a logged no-op returning undefined; the source that
// defines a script takes its line out of this list.
#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Battle.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/modes/Modes.h"
#include "game/online/Online.h"
#include "game/roster/Roster.h"
#include "game/sound/Sound.h"

// Bomber states: the other states, their end scripts and helpers.
QTX_STUB_SCRIPT(bmbr_state_lose_steed)
QTX_STUB_SCRIPT(bmbr_state_revenge_respawn)
QTX_STUB_SCRIPT(bmbr_state_marblebomb)
QTX_STUB_SCRIPT(bmbr_state_powerglove)
QTX_STUB_SCRIPT(bmbr_end_state_powerglove)
QTX_STUB_SCRIPT(bmbr_state_dash)
QTX_STUB_SCRIPT(bmbr_state_zizir_brown_shoot)
QTX_STUB_SCRIPT(bmbr_end_state_zizir_brown_shoot)
QTX_STUB_SCRIPT(bmbr_state_zizir_evil_bash)
QTX_STUB_SCRIPT(bmbr_state_zizir_violet_throw)
QTX_STUB_SCRIPT(bmbr_end_state_zizir_violet_throw)
QTX_STUB_SCRIPT(bmbr_state_zizir_olive_infect)
QTX_STUB_SCRIPT(bmbr_end_state_zizir_olive_infect)
QTX_STUB_SCRIPT(bmbr_get_frequent_throws)
QTX_STUB_SCRIPT(bmbr_save_throw_position)

// Bomber sprites.
QTX_STUB_SCRIPT(bmbr_spriteset_normal)
QTX_STUB_SCRIPT(bmbr_spriteset_nzizir)

// Bomber core, first share: health, diseases, action items.
QTX_STUB_SCRIPT(bmbr_gain_health)
QTX_STUB_SCRIPT(bmbr_gain_full_health)
QTX_STUB_SCRIPT(bmbr_clear_d_item)

// Bomber bomb actions.
QTX_STUB_SCRIPT(bmbr_reset_bomb_type)
QTX_STUB_SCRIPT(bmbr_skull_throw)
QTX_STUB_SCRIPT(bmbr_disable_painting_stuff)
QTX_STUB_SCRIPT(bmbr_bomb_change)
QTX_STUB_SCRIPT(bmbr_bomb_conjure)
QTX_STUB_SCRIPT(bmbr_gun_fire)
QTX_STUB_SCRIPT(bmbr_juggle_glove)

// Field items.
QTX_STUB_SCRIPT(itemhint_activate)
QTX_STUB_SCRIPT(item_is_special)
QTX_STUB_SCRIPT(reload_reset)
QTX_STUB_SCRIPT(reload_is_active)
QTX_STUB_SCRIPT(reload_activate)

// Tile layers, movement.
QTX_STUB_SCRIPT(tilesy_get_new_respawn_position)

// AI, menus, Turbo mode, online, sound, characters.
QTX_STUB_SCRIPT(sidepanel_refresh)
QTX_STUB_SCRIPT(turbo_neon)
QTX_STUB_SCRIPT(turbo_switch_background)
QTX_STUB_SCRIPT(turbo_add_score)
QTX_STUB_SCRIPT(netpro_add)
QTX_STUB_SCRIPT(net_axcord)
QTX_STUB_SCRIPT(net_aycord)
QTX_STUB_SCRIPT(sfx_stop)
QTX_STUB_SCRIPT(bgm_play)
QTX_STUB_SCRIPT(chara_get_palette_no)
QTX_STUB_SCRIPT(chara_get_sprite)
QTX_STUB_SCRIPT(chara_get_palette)
QTX_STUB_SCRIPT(chara_get_walk_type)
