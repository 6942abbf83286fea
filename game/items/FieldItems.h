// Scripts of the field items that other subsystems call: the item hints
// already shown, kept in "itemhint.dat".
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(itemhint_load)
QTX_DECLARE_SCRIPT(itemhint_save)
QTX_DECLARE_SCRIPT(itemhint_activate)
QTX_DECLARE_SCRIPT(item_is_special)
QTX_DECLARE_SCRIPT(reload_reset)
QTX_DECLARE_SCRIPT(reload_is_active)
QTX_DECLARE_SCRIPT(reload_activate)
QTX_DECLARE_SCRIPT(reload_process)
