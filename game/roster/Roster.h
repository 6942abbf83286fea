// Scripts of the character roster, coins and character unlocks that other
// subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(register_aesthetic_types)
QTX_DECLARE_SCRIPT(register_characters)
QTX_DECLARE_SCRIPT(chara_unlock)
QTX_DECLARE_SCRIPT(chara_unlock_all)
QTX_DECLARE_SCRIPT(bombercoin_load)
QTX_DECLARE_SCRIPT(bombercoin_save)
QTX_DECLARE_SCRIPT(bombercoin_add_coins)
QTX_DECLARE_SCRIPT(charunlock_load)
QTX_DECLARE_SCRIPT(charunlock_save)
QTX_DECLARE_SCRIPT(chara_get_palette_no)
QTX_DECLARE_SCRIPT(chara_get_sprite)
QTX_DECLARE_SCRIPT(chara_get_palette)
QTX_DECLARE_SCRIPT(chara_get_walk_type)
