// The data-structure builtins that scripts call: ds_exists,
// ds_set_precision, ds_list_* and ds_map_*; the registrar of every
// data-structure family.
#pragma once

// Registers the data-structure builtins (family "DS..") in their order:
// ds_set_precision, ds_exists, stacks, queues, lists, maps, priority
// queues, grids.
void DataStructures_RegisterFunctions();
