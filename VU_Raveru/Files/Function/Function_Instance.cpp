#include "VU_Raveru/Files/Function/Function_Instance.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_Geometry.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Room.h"


namespace {
constexpr int32_t kNoone = -4;
constexpr uint32_t kGone = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DESTROY_DEFERRED;

struct Cache {
  InstanceSet m_list;
  int32_t m_space = -1;
};
Cache s_active, s_deactivated;

// Region of the region builtins, for the visitor.
struct Region {
  float x1, y1, x2, y2;
  bool inside;
} s_region;

bool IsInstance(const XevObjectBase* o) { return o && o->m_kind == OBJECT_KIND_INSTANCE; }
CInstance* AsInstance(XevObjectBase* o) { return IsInstance(o) ? static_cast<CInstance*>(o) : nullptr; }

void SetRef(RValue* result, int32_t id) {
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_INSTANCE) << 32) | static_cast<uint32_t>(id));
}
void SetInstance(RValue* result, const CInstance* instance) { SetRef(result, instance ? instance->i_id : kNoone); }
void SetReal(RValue* result, double d) { RValue_InitReal(result, d); }

bool SpaceMatches(const CInstance* instance, int32_t space) { return Collision_SpaceMatches(instance, space); }

int32_t CurrentSpace(CInstance* self) { return Collision_CurrentSpace(self); }

// The optional space: read when the call has exactly one argument more
// than the registered count.
int32_t SpaceArgument(CInstance* self, int argc, RValue* args, int registered) {
  if (argc == registered + 1) return BuiltinArg_GetInt32(args, registered);
  return CurrentSpace(self);
}

// A target from a number or an instance value.
int32_t TargetOf(RValue* args, int index) {
  const RValue* v = &args[index];
  if (RValue_Kind(v) == VALUE_OBJECT && IsInstance(v->pObj)) return static_cast<CInstance*>(v->pObj)->i_id;
  return BuiltinArg_GetInt32(args, index);
}

XevObjectBase* StructArgument(int argc, RValue* args, int index) {
  if (argc <= index) return nullptr;
  const RValue* v = &args[index];
  if (RValue_Kind(v) == VALUE_OBJECT) return v->pObj;
  if (RValue_Kind(v) != VALUE_UNDEFINED) Error_Report("argument 5 needs to be a struct");
  return nullptr;
}

bool ManagedChangeRefused() {
  // Rollback holds no managed-object lock yet: changes are always allowed.
  return false;
}

void ActivateIfDormant(CInstance* instance) {
  if ((instance->m_instFlags & INSTFLAG_DEACTIVATED) && !(instance->m_instFlags & kGone)) instance->Activate();
}

const InstanceSet& Collect(Cache& cache, bool& stale, int32_t space, TInstanceVisitor visitor, bool wantDeactivated) {
  if (!stale && !visitor && cache.m_space == space) return cache.m_list;
  cache.m_list.m_count = 0;
  auto take = [&](CInstance* i) {
    bool deactivated = (i->m_instFlags & INSTFLAG_DEACTIVATED) != 0;
    if (i->m_instFlags & kGone) return;
    if (deactivated != wantDeactivated || !SpaceMatches(i, space)) return;
    if (visitor)
      visitor(i);
    else
      cache.m_list.Add(i);
  };
  bool changes = ActivatedInstances_List().m_count > 0;
  if (!wantDeactivated || changes)
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) take(i);
  if (wantDeactivated || changes) {
    InstanceSet snapshot;
    const InstanceSet& d = RoomDeactivated_List();
    for (int32_t k = 0; k < d.m_count; ++k) snapshot.Add(d.m_pItems[k]);
    for (int32_t k = 0; k < snapshot.m_count; ++k) take(snapshot.m_pItems[k]);
  }
  if (!visitor) {
    cache.m_space = space;
    stale = false;
  }
  return cache.m_list;
}

void ActivateRegion_Visit(CInstance* i) {
  bool outside;
  if (i->sprite_index >= 0 || i->mask_index >= 0) {
    if (i->m_instFlags & INSTFLAG_BBOX_DIRTY) i->ComputeBoundingBox(true);
    const InstanceBBox& b = i->m_bbox;
    outside = b.top > s_region.y2 || s_region.y1 > b.bottom || b.left > s_region.x2 || s_region.x1 > b.right;
  } else {
    outside = i->y > s_region.y2 || s_region.y1 > i->y || i->x > s_region.x2 || i->x < s_region.x1;
  }
  if (outside != s_region.inside) ActivateIfDormant(i);
}

void DeactivateRegion_Visit(CInstance* i) {
  if (i->m_instFlags & INSTFLAG_BBOX_DIRTY) i->ComputeBoundingBox(true);
  const InstanceBBox& b = i->m_bbox;
  bool outside = b.left > s_region.x2 || s_region.x1 > b.right || b.top > s_region.y2 || s_region.y1 > b.bottom;
  if (outside != s_region.inside) i->Deactivate();
}

void StoreRegion(RValue* args) {
  float left = BuiltinArg_GetFloat(args, 0), top = BuiltinArg_GetFloat(args, 1);
  s_region = {left, top, left + BuiltinArg_GetFloat(args, 2), top + BuiltinArg_GetFloat(args, 3),
              BuiltinArg_GetBool(args, 4)};
}

}  // namespace

// --- builtins --------------------------------------------------------------

BUILTIN(F_InstanceCreateDepth) {
  XevObjectBase* vars = StructArgument(argc, args, 4);
  CInstance* instance = Instance_CreateDepth(BuiltinArg_GetInt32(args, 3), BuiltinArg_GetFloat(args, 0),
                                             BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2), nullptr, vars);
  SetRef(result, instance ? instance->i_id : -1);
}

BUILTIN(F_InstanceCreateLayer) {
  XevObjectBase* vars = StructArgument(argc, args, 4);
  int32_t object = BuiltinArg_GetInt32(args, 3);
  float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  CInstance* instance = RValue_Kind(&args[2]) == VALUE_STRING
                            ? Instance_CreateLayerByName(object, x, y, BuiltinArg_GetString(args, 2), vars)
                            : Instance_CreateLayer(object, x, y, BuiltinArg_GetInt32(args, 2), nullptr, vars);
  SetInstance(result, instance);
}

BUILTIN(F_InstanceCopy) {
  CRoom* room = g_pCurrentRoom;
  if (!room) {
    SetReal(result, -1.0);
    return;
  }
  if (!IsInstance(self)) {
    Error_Report("instance_copy : source is not an instance");
    return;
  }
  int32_t id = Room_NewInstanceId();
  auto* copy = new CInstance(self->x, self->y, id, self->i_objectIndex, false);
  copy->CopyStateFrom(self, true);
  copy->i_id = id;
  copy->m_instFlags &= ~INSTFLAG_ON_LAYER;
  room->AddInstance(copy);
  if (argc > 0 && BuiltinArg_GetBool(args, 0)) {
    PerformInstanceEvent(copy, copy, EVENT_TYPE_PRE_CREATE, 0);
    copy->m_instFlags |= INSTFLAG_CREATE_STARTED;
    PerformInstanceEvent(copy, copy, EVENT_TYPE_CREATE, 0);
  }
  SetInstance(result, copy);
}

BUILTIN(F_InstanceChange) {
  if (!g_fInstanceChangeCompatibility) {
    Error_Report("Calling instance_change when it is marked as deprecated");
    return;
  }
  if (!IsInstance(self)) {
    Error_Report("instance_change() can only be called from an instance\n");
    return;
  }
  Instance_Change(self, BuiltinArg_GetInt32(args, 0), BuiltinArg_GetBool(args, 1));
}

BUILTIN(F_InstanceDestroy) {
  if (argc <= 0) {
    Instance_Destroy(self, other, -1, true, false);
    return;
  }
  bool event = argc < 2 || BuiltinArg_GetBool(args, 1);
  Instance_Destroy(self, other, TargetOf(args, 0), event, false);
}

BUILTIN(F_InstanceExists) {
  const RValue* v = &args[0];
  int32_t target;
  switch (RValue_Kind(v)) {
    case VALUE_OBJECT:
      if (!IsInstance(v->pObj)) return SetReal(result, 0);
      target = static_cast<CInstance*>(v->pObj)->i_id;
      break;
    case VALUE_REF: {
      uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32);
      if (type != REFTYPE_INSTANCE && type != REFTYPE_ASSET_BASE) return SetReal(result, 0);
      target = static_cast<int32_t>(v->v64);
      break;
    }
    case VALUE_UNDEFINED:
    case VALUE_ARRAY:
      return SetReal(result, 0);
    default:
      target = BuiltinArg_GetInt32(args, 0);
  }
  SetReal(result, Instance_AnyActive(self, other, target) ? 1 : 0);
}

BUILTIN(F_InstanceFind) {
  int32_t target = TargetOf(args, 0);
  int32_t n = BuiltinArg_GetInt32(args, 1);
  SetRef(result, kNoone);
  if (n < 0) return;
  InstanceIterator it;
  int32_t count = 0;
  for (it.Begin(target, self, other, false); XevObjectBase* o = it.Current(); it.Advance()) {
    CInstance* i = AsInstance(o);
    if (!Instance_IsLive(i)) continue;
    if (count++ == n) return SetInstance(result, i);
  }
}

BUILTIN(F_InstanceNumber) {
  SetReal(result, instance_number_direct(self, other, TargetOf(args, 0)));
}

BUILTIN(F_InstanceNearest) {
  SetInstance(result, Instance_Nearest(BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), TargetOf(args, 2)));
}

BUILTIN(F_InstanceFurthest) {
  SetInstance(result,
              Instance_Furthest(BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), TargetOf(args, 2)));
}

BUILTIN(F_InstanceIdGet) {
  int32_t n = BuiltinArg_GetInt32(args, 0);
  SetRef(result, kNoone);
  if (!g_pCurrentRoom || n < 0) return;
  int32_t k = 0;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext, ++k)
    if (k == n) return SetInstance(result, i);
}

BUILTIN(F_InstanceActivateAll) {
  const InstanceSet& list = CollectDeactivatedInstances(SpaceArgument(self, argc, args, 0), nullptr);
  InstanceSet snapshot;
  for (int32_t k = 0; k < list.m_count; ++k) snapshot.Add(list.m_pItems[k]);
  for (int32_t k = 0; k < snapshot.m_count; ++k) {
    CInstance* i = snapshot.m_pItems[k];
    if (!(i->m_instFlags & INSTFLAG_DEACTIVATED)) continue;
    ActivatedInstances_Insert(i);
    i->SetDeactivated(false);
  }
}

BUILTIN(F_InstanceActivateObject) {
  Instance_ActivateTarget(self, other, TargetOf(args, 0), SpaceArgument(self, argc, args, 1));
}

BUILTIN(F_InstanceActivateRegion) {
  StoreRegion(args);
  CollectDeactivatedInstances(SpaceArgument(self, argc, args, 5), ActivateRegion_Visit);
}

namespace {
void ReactivateCaller(CInstance* self) {
  if (IsInstance(self) && (self->m_instFlags & INSTFLAG_DEACTIVATED) && !(self->m_instFlags & kGone))
    self->Activate();
}
}  // namespace

BUILTIN(F_InstanceDeactivateAll) {
  const InstanceSet& list = CollectActiveInstances(SpaceArgument(self, argc, args, 1), nullptr);
  InstanceSet snapshot;
  for (int32_t k = 0; k < list.m_count; ++k) snapshot.Add(list.m_pItems[k]);
  for (int32_t k = 0; k < snapshot.m_count; ++k)
    if (!(snapshot.m_pItems[k]->m_instFlags & INSTFLAG_DEACTIVATED)) snapshot.m_pItems[k]->Deactivate();
  if (argc > 0 && BuiltinArg_GetBool(args, 0)) ReactivateCaller(self);
}

BUILTIN(F_InstanceDeactivateObject) {
  int32_t space = SpaceArgument(self, argc, args, 1);
  InstanceIterator it;
  InstanceSet hits;
  for (it.Begin(TargetOf(args, 0), self, other, false); XevObjectBase* o = it.Current(); it.Advance()) {
    CInstance* i = AsInstance(o);
    if (Instance_IsLive(i) && SpaceMatches(i, space)) hits.AddUnique(i);
  }
  for (int32_t k = 0; k < hits.m_count; ++k) hits.m_pItems[k]->Deactivate();
}

BUILTIN(F_InstanceDeactivateRegion) {
  StoreRegion(args);
  CollectActiveInstances(SpaceArgument(self, argc, args, 6), DeactivateRegion_Visit);
  if (BuiltinArg_GetBool(args, 5)) ReactivateCaller(self);
}

BUILTIN(F_PositionChange) {
  if (!g_fInstanceChangeCompatibility) {
    Error_Report("Calling position_change when it is marked as deprecated");
    return;
  }
  Instance_PositionChange(BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), BuiltinArg_GetInt32(args, 2),
                          BuiltinArg_GetBool(args, 3));
}

BUILTIN(F_PositionDestroy) {
  Instance_PositionDestroy(BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1));
}

// ---------------------------------------------------------------------------

void Instance_Destroy(CInstance* self, CInstance* other, int32_t target, bool runDestroyEvent, bool immediate) {
  InstanceIterator it;
  InstanceSet hits;
  for (it.Begin(target, self, other, false); XevObjectBase* o = it.Current(); it.Advance())
    if (CInstance* i = AsInstance(o)) hits.AddUnique(i);
  for (int32_t k = 0; k < hits.m_count; ++k) {
    CInstance* i = hits.m_pItems[k];
    if (i->m_pObject && (i->m_pObject->m_flags & OBJECT_FLAG_MANAGED) && ManagedChangeRefused())
      Error_Report("Unable to destroy managed object during draw or destroy event and before the rollback start event.");
    if (i->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED)) continue;
    if (!immediate && (i->m_instFlags & INSTFLAG_MANAGED) && Run_GetRollbackActive()) {
      if (i->m_instFlags & INSTFLAG_DESTROY_DEFERRED) continue;
      i->m_instFlags |= INSTFLAG_DESTROY_DEFERRED;
      ++g_PendingRollbackDestroys;
      i->m_destroyFrame = Run_GetRollbackFrame();
      if (runDestroyEvent)
        i->m_instFlags |= INSTFLAG_DEFERRED_DESTROY_EVENT;
      else
        i->m_instFlags &= ~INSTFLAG_DEFERRED_DESTROY_EVENT;
      continue;
    }
    if (runDestroyEvent) {
      i->DestroyWithEvents();
    } else {
      PerformInstanceEvent(i, i, EVENT_TYPE_CLEAN_UP, 0);
      i->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
      ++g_DestroyedInstanceCount;
      if (i->m_instFlags & INSTFLAG_DEACTIVATED)
        g_fDeactivatedCacheStale = true;
      else
        g_fActiveCacheStale = true;
    }
  }
}

void instance_destroy_direct(CInstance* self, CInstance* other, int argc, RValue** args) {
  if (argc <= 0) return Instance_Destroy(self, other, -1, true, false);
  const RValue* v = args[0];
  int32_t target = RValue_Kind(v) == VALUE_OBJECT && IsInstance(v->pObj) ? static_cast<CInstance*>(v->pObj)->i_id
                                                                          : RValue_ToInt32(v);
  bool event = argc < 2 || RValue_ToBool(args[1]);
  Instance_Destroy(self, other, target, event, false);
}

int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target) {
  if (target == -1) return Instance_IsLive(self) ? 1 : 0;
  if (target == -2) return Instance_IsLive(other) ? 1 : 0;
  return Instance_Number(target);
}

const InstanceSet& CollectActiveInstances(int32_t space, TInstanceVisitor visitor) {
  return Collect(s_active, g_fActiveCacheStale, space, visitor, false);
}

const InstanceSet& CollectDeactivatedInstances(int32_t space, TInstanceVisitor visitor) {
  return Collect(s_deactivated, g_fDeactivatedCacheStale, space, visitor, true);
}

void Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target, int32_t space) {
  if (target == -1 || target == -2) {
    CInstance* i = target == -1 ? self : other;
    if (IsInstance(i) && !(i->m_instFlags & kGone)) i->Activate();
    return;
  }
  if (target >= 100000) {
    if (CInstance* i = InstanceIdMap_Find(target)) ActivateIfDormant(i);
    return;
  }
  const InstanceSet& list = CollectDeactivatedInstances(space, nullptr);
  InstanceSet snapshot;
  for (int32_t k = 0; k < list.m_count; ++k)
    if (target == -3 || Instance_IsOfObject(list.m_pItems[k], target)) snapshot.Add(list.m_pItems[k]);
  for (int32_t k = 0; k < snapshot.m_count; ++k) ActivateIfDormant(snapshot.m_pItems[k]);
}

bool Instance_AnyActive(CInstance* self, CInstance* other, int32_t target) {
  InstanceIterator it;
  for (it.Begin(target, self, other, false); XevObjectBase* o = it.Current(); it.Advance())
    if (Instance_IsLive(AsInstance(o))) return true;
  return false;
}

