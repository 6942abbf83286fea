// Scripts that the battle flow calls before their own sources exist; each
// answers as a logged no-op returning undefined.
#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/core/Passability.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/roster/Roster.h"
#include "game/stage/Stage.h"

// Bomber sprites.
QTX_STUB_SCRIPT(bmbr_update_sprite)
QTX_STUB_SCRIPT(bmbr_get_spriteset)
QTX_STUB_SCRIPT(bmbr_set_spriteset)

// AI personality of a character.
QTX_STUB_SCRIPT(ai_get_skin_specific)

// Characters.
QTX_STUB_SCRIPT(chara_get)

// Stage table and per-room stage configuration.
QTX_STUB_SCRIPT(bwstage_get_variants)
QTX_STUB_SCRIPT(bsstage_get_variant_number)
QTX_STUB_SCRIPT(bsstage_get_classic_variants)
QTX_STUB_SCRIPT(bsstage_get_saturn_variants)
QTX_STUB_SCRIPT(bsstage_get_onlinepc_variants)
QTX_STUB_SCRIPT(bsstage_get_quenmar_variants)
QTX_STUB_SCRIPT(map_config)

// Online: the state sync and check procedures.
QTX_STUB_SCRIPT(netpro_emit_state_sync)
QTX_STUB_SCRIPT(netpro_emit_state_check)

// Side panels.
QTX_STUB_SCRIPT(sidepanel_lock)
