// The data-structure builtins that scripts call: ds_exists,
// ds_set_precision, ds_list_* and ds_map_*.
#pragma once

// Registers them (family "DS..").
void DataStructures_RegisterFunctions();
