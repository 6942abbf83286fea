// Scripts of other subsystems that grid movement and the airborne objects
// call before their own sources exist: logged no-ops returning undefined.
#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// Bombs: gravity, actions, animations and states.
QTX_STUB_SCRIPT(midair_get_gravity)

// Bomber core and bomber states.
QTX_STUB_SCRIPT(bmbr_state_online_get_zizir)
QTX_STUB_SCRIPT(bmbr_state_zizir_robo_launch)
QTX_STUB_SCRIPT(bmbr_lerp_to_nearest_safe_tile)
QTX_STUB_SCRIPT(bmbr_lerp_to_nearest_safe_tile_impl)
// Rendering support.
