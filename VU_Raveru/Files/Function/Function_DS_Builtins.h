// The data-structure builtins that scripts call: ds_exists,
// ds_set_precision, ds_list_* and ds_map_*. The family "DS.." registers
// ds_set_precision and ds_exists, stacks, queues, lists, maps, priority
// queues and grids in this order.
#pragma once

// ds_set_precision and ds_exists.
void DS_AddBuiltins();
void DsList_AddBuiltins();
void DsMap_AddBuiltins();
