// Scripts of the non-player characters that other subsystems call: the
// cells of their path-finding fields.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(npc_a_star_field_clear_mark)
QTX_DECLARE_SCRIPT(npc_a_star_field_mark_inaccessible)
