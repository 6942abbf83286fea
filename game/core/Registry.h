// The registries that the root object builds at start: items, mounts,
// tile kinds and particle types.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(register_items)
QTX_DECLARE_SCRIPT(register_steeds)
QTX_DECLARE_SCRIPT(register_steed_sheet_to_number_link)
QTX_DECLARE_SCRIPT(register_tiles)
QTX_DECLARE_SCRIPT(register_particle_types)
