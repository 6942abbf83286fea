// The instance builtins (create, copy, change, destroy, exists, find,
// number, nearest, furthest, the activation family, position_change and
// position_destroy), the shared destroy routine, the collection caches and
// the two direct fast paths compiled game code calls.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

class CInstance;
class XevObjectBase;

// instance_change and position_change run only when the data file's
// options allow them (g_fInstanceChangeCompatibility, Options.h).

void Instance_Destroy(CInstance* self, CInstance* other, int32_t target, bool runDestroyEvent, bool immediate);
void instance_destroy_direct(CInstance* self, CInstance* other, int argc, RValue** args);
int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target);

// The cached lists of active / deactivated instances of a space (3: all);
// with a visitor each matching instance goes to it and the list stays stale.
typedef void (*TInstanceVisitor)(CInstance* instance);
struct InstanceSet;
const InstanceSet& CollectActiveInstances(int32_t space, TInstanceVisitor visitor);
const InstanceSet& CollectDeactivatedInstances(int32_t space, TInstanceVisitor visitor);
void Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target, int32_t space);
bool Instance_AnyActive(CInstance* self, CInstance* other, int32_t target);

// The builtins (registered with the motion and room builtins,
// Run_Builtins).
BUILTIN(F_InstanceCreateDepth);
BUILTIN(F_InstanceCreateLayer);
BUILTIN(F_InstanceCopy);
BUILTIN(F_InstanceChange);
BUILTIN(F_InstanceDestroy);
BUILTIN(F_InstanceExists);
BUILTIN(F_InstanceFind);
BUILTIN(F_InstanceNumber);
BUILTIN(F_InstanceNearest);
BUILTIN(F_InstanceFurthest);
BUILTIN(F_InstanceIdGet);
BUILTIN(F_InstanceActivateAll);
BUILTIN(F_InstanceActivateObject);
BUILTIN(F_InstanceActivateRegion);
BUILTIN(F_InstanceDeactivateAll);
BUILTIN(F_InstanceDeactivateObject);
BUILTIN(F_InstanceDeactivateRegion);
BUILTIN(F_PositionChange);
BUILTIN(F_PositionDestroy);
