// Instance lifecycle cores: create at a depth or on a layer, change object,
// copy state, destroy with events, activate and deactivate, and the count
// and distance queries. Changes are deferred: commands set flags and record
// the instance; the processing of deferred changes moves or removes it.
#pragma once
#include <cstdint>

class CInstance;
class XevObjectBase;

// Stale marks of the two instance-collection caches of the builtins.
extern bool g_fActiveCacheStale;
extern bool g_fDeactivatedCacheStale;
// Instances marked destroyed and not yet removed; rollback destroys pending.
extern int32_t g_DestroyedInstanceCount;
extern int32_t g_PendingRollbackDestroys;

CInstance* Instance_CreateDepth(int32_t object, float x, float y, float depth, XevObjectBase* sequenceElement,
                                XevObjectBase* vars);
CInstance* Instance_CreateLayer(int32_t object, float x, float y, int32_t layerId, XevObjectBase* sequenceElement,
                                XevObjectBase* vars);
CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName, XevObjectBase* vars);
// Copies the struct's variables into the instance; methods bound to the
// struct are re-bound to the instance (in both).
void Instance_ApplyCreateStruct(CInstance* instance, XevObjectBase* vars);

void Instance_Change(CInstance* instance, int32_t object, bool performEvents);
void Instance_PositionChange(float x, float y, int32_t object, bool performEvents);
void Instance_PositionDestroy(float x, float y);
// CInstance::ChangeObject, CopyStateFrom, DestroyWithEvents, Activate,
// Deactivate and SetDeactivated are declared with the instance.

// Counting and distance over live instances of a target (-3 all, an object
// index with its descendants, an instance id).
int32_t Instance_Number(int32_t target);
CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);

// Destroyed flag, deactivated flag and deferred destroy all clear.
bool Instance_IsLive(const CInstance* instance);

// Deferred work of the frame: instances whose object changed rejoin their
// new object's lists, and activation changes move between the lists.
void Instance_ProcessDeferredChanges();
// Puts the room's deferred processing into the frame's hook table.
void InstanceLifecycle_InstallHooks();

// Collision membership used by the lifecycle (one place, over the
// collision code).
void Instance_RefreshCollision(CInstance* instance);
void Instance_CollisionTreesFree();
void Instance_CollisionTreesRebuild();
