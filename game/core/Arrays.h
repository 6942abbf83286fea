// Array, list and direction utilities.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(array_clone)
QTX_DECLARE_SCRIPT(array_delete_entry)
QTX_DECLARE_SCRIPT(array_option_iterate)
QTX_DECLARE_SCRIPT(ds_list_add_to_list)
QTX_DECLARE_SCRIPT(dx_dy_to_dir)
