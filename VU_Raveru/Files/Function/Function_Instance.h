// The instance builtins (create, copy, change, destroy, exists, find,
// number, nearest, furthest, the activation family, position_change and
// position_destroy), the shared destroy routine, the collection caches and
// the two direct fast paths compiled game code calls.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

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
void F_InstanceCreateDepth(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceCreateLayer(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceCopy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceChange(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceDestroy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceExists(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceFind(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceNumber(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceNearest(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceFurthest(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceIdGet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceActivateAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceActivateObject(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceActivateRegion(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceDeactivateAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceDeactivateObject(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_InstanceDeactivateRegion(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PositionChange(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PositionDestroy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
