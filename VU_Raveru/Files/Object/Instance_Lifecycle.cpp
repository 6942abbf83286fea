#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"

#include <cfloat>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Layer.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Variable/Variable_Clone.h"
#include "VU_Raveru/Platform/VariableMap.h"

bool g_fActiveCacheStale = true;
bool g_fDeactivatedCacheStale = true;
int32_t g_DestroyedInstanceCount = 0;
int32_t g_PendingRollbackDestroys = 0;

namespace {
constexpr int32_t kInstanceIdBase = 100000;
constexpr uint32_t kNotLive = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;

bool IsInstance(const CInstance* instance) { return instance && instance->m_kind == OBJECT_KIND_INSTANCE; }

void Event(CInstance* instance, int32_t type) { PerformInstanceEvent(instance, instance, type, 0); }

void MarkCachesFor(const CInstance* instance) {
  if (instance->m_instFlags & INSTFLAG_DEACTIVATED)
    g_fDeactivatedCacheStale = true;
  else
    g_fActiveCacheStale = true;
}

// Steps after the room made the instance: sequence marks, Pre-Create, the
// struct, Create. stopWhenHeldBack: the layer forms stop when Pre-Create was
// held back.
CInstance* FinishCreate(CInstance* instance, XevObjectBase* sequenceElement, XevObjectBase* vars,
                        bool stopWhenHeldBack) {
  if (!instance) return nullptr;
  if (sequenceElement) {
    instance->m_instFlags |= INSTFLAG_IN_SEQUENCE | INSTFLAG_SEQUENCE_MARK_A | INSTFLAG_SEQUENCE_MARK_B;
    instance->m_pSequenceInstance = sequenceElement;
    GC_WriteBarrier(instance, sequenceElement);
  }
  bool ran = PerformInstanceEvent(instance, instance, EVENT_TYPE_PRE_CREATE, 0);
  if (!ran && stopWhenHeldBack) return instance;
  Instance_ApplyCreateStruct(instance, vars);
  instance->m_instFlags |= INSTFLAG_CREATE_STARTED;
  Event(instance, EVENT_TYPE_CREATE);
  return instance;
}

bool CheckObject(int32_t object) {
  if (Object_Exists(object)) return true;
  Error_Report("Creating instance for non-existing object: %d", object);
  return false;
}

// Whether the object is the target or descends from it (parent chain).
bool ObjectIsOrDescends(const CObject* object, int32_t target) {
  for (; object; object = object->m_pParent)
    if (object->m_index == target) return true;
  return false;
}

template <typename Better>
CInstance* FindByDistance(float x, float y, int32_t target, float start, Better better) {
  if (!g_pCurrentRoom) return nullptr;
  float best = start;
  CInstance* found = nullptr;
  auto consider = [&](CInstance* instance) {
    if (!instance || !Instance_IsLive(instance)) return;
    float dx = x - instance->x, dy = y - instance->y;
    float d = dx * dx + dy * dy;
    if (better(d, best)) {
      best = d;
      found = instance;
    }
  };
  if (target == -3) {
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) consider(i);
  } else if (target >= 0 && target < kInstanceIdBase) {
    CObject* object = Object_Find(target);
    if (!object) return nullptr;
    for (ObjectInstanceNode* n = object->m_familyInstances.m_pHead; n; n = n->m_pNext) consider(n->m_pInstance);
  }
  return found;
}
}  // namespace

bool Instance_IsLive(const CInstance* instance) { return instance && !(instance->m_instFlags & kNotLive); }

// ---------------------------------------------------------------------------
// Creation

CInstance* Instance_CreateDepth(int32_t object, float x, float y, float depth, XevObjectBase* sequenceElement,
                                XevObjectBase* vars) {
  CRoom* room = g_pCurrentRoom;
  if (!room) return nullptr;
  if (!CheckObject(object)) return nullptr;
  return FinishCreate(room->CreateInstanceAtDepth(x, y, depth, object), sequenceElement, vars, false);
}

CInstance* Instance_CreateLayer(int32_t object, float x, float y, int32_t layerId, XevObjectBase* sequenceElement,
                                XevObjectBase* vars) {
  CRoom* room = g_pCurrentRoom;
  if (!room) return nullptr;
  if (!CheckObject(object)) return nullptr;
  RoomLayer* layer = Layer_FindById(room, layerId);
  if (!layer) {
    Error_Report("instance_create_layer :: specified layer (%d) does not exist", layerId);
    return nullptr;
  }
  return FinishCreate(room->CreateInstanceOnLayer(x, y, layer, object), sequenceElement, vars, true);
}

CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName, XevObjectBase* vars) {
  CRoom* room = g_pCurrentRoom;
  if (!room) return nullptr;
  if (!CheckObject(object)) return nullptr;
  RoomLayer* layer = Layer_FindByName(room, layerName);
  if (!layer) {
    Error_Report("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
    return nullptr;
  }
  return FinishCreate(room->CreateInstanceOnLayer(x, y, layer, object), nullptr, vars, true);
}

void Instance_ApplyCreateStruct(CInstance* instance, XevObjectBase* vars) {
  if (!instance || !vars || !vars->m_pVars || vars->m_pVars->m_numUsed == 0) return;
  CVariableMap* map = vars->m_pVars;
  // The instance's writes must not move the struct's slots under the walk.
  GC_PushRoot(vars);
  for (int32_t i = 0; i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash == 0 || !e.m_pValue) continue;
    if (!instance->SetVariable(e.m_key, ARRAY_NO_INDEX, e.m_pValue)) continue;
    RValue* stored = instance->FindOwnVariable(e.m_key);
    if (!stored || RValue_Kind(stored) != VALUE_OBJECT || !stored->pObj ||
        stored->pObj->m_kind != OBJECT_KIND_METHOD)
      continue;
    auto* method = static_cast<CScriptRef*>(stored->pObj);
    if (RValue_Kind(&method->m_boundSelf) != VALUE_OBJECT || method->m_boundSelf.pObj != vars) continue;
    // A copy bound to the instance replaces the value; the struct's own
    // method is re-bound too.
    RValue fresh;
    RValue_InitUndefined(&fresh);
    CScriptRef* copy = RValue_SetNewMethod(&fresh);
    copy->m_pScript = method->m_pScript;
    copy->m_pNative = method->m_pNative;
    copy->m_pCompiled = method->m_pCompiled;
    copy->m_pStatic = method->m_pStatic;
    if (method->m_pStatic) GC_WriteBarrier(copy, method->m_pStatic);
    copy->m_pHasInstance = method->m_pHasInstance;
    copy->m_pConstruct = method->m_pConstruct;
    copy->m_pExtra = method->m_pExtra;
    copy->m_extensionFunction = method->m_extensionFunction;
    copy->m_pName = method->m_pName;
    copy->m_pClassName = method->m_pClassName;
    copy->m_pPrototype = method->m_pPrototype;
    if (method->m_pPrototype) GC_WriteBarrier(copy, method->m_pPrototype);
    RValue_CopyConstruct(&copy->m_scope, &method->m_scope);
    RValue_InitObject(&copy->m_boundSelf, instance);
    copy->m_boundSelf.flags = 0;
    GC_WriteBarrier(copy, instance);
    instance->SetVariable(e.m_key, ARRAY_NO_INDEX, &fresh);
    RValue_Destroy(&fresh);
    RValue_InitObject(&method->m_boundSelf, instance);
    method->m_boundSelf.flags = 0;
    GC_WriteBarrier(method, instance);
  }
  GC_PopRoots(1);
}

// ---------------------------------------------------------------------------
// Change

void Instance_Change(CInstance* instance, int32_t object, bool performEvents) {
  if (!Object_Exists(object)) {
    Error_Report("Asking to change into non-existing object: %d", object);
    return;
  }
  if (instance && object == instance->i_objectIndex) return;
  if (!IsInstance(instance)) {
    Error_Report("not an instance");
    return;
  }
  if (performEvents && !(instance->m_instFlags & INSTFLAG_DESTROY_STARTED)) {
    Event(instance, EVENT_TYPE_DESTROY);
    Event(instance, EVENT_TYPE_CLEAN_UP);
  }
  instance->ChangeObject(object);
  if (performEvents) {
    Event(instance, EVENT_TYPE_PRE_CREATE);
    Event(instance, EVENT_TYPE_CREATE);
  }
}

void Instance_PositionChange(float x, float y, int32_t object, bool performEvents) {
  if (!Object_Exists(object)) {
    Error_Report("Asking to change into non-existing object: %d", object);
    return;
  }
  CInstance* next = nullptr;
  for (CInstance* i = RoomList_First(); i; i = next) {
    next = i->m_pNext;
    if (i->CollisionPoint(x, y, true)) Instance_Change(i, object, performEvents);
  }
}

void CInstance::ChangeObject(int32_t objectIndex) {
  ChangedObject_Add(this);
  m_instFlags |= INSTFLAG_OBJECT_CHANGED;
  i_objectIndex = objectIndex;
  if (!m_pPreviousObject) m_pPreviousObject = m_pObject;
  CObject* object = Object_Find(objectIndex);
  m_pObject = object;
  if (!object) return;
  TakeObjectSettings(object);
  // Physics bodies come with the physics world; none is kept until then.
  m_pPhysicsObject = nullptr;
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::CopyStateFrom(const CInstance* source, bool joinLists) {
  if (m_pObject) m_pObject->RemoveInstance(this);
  m_pObject = nullptr;
  m_rememberedFrameCount = -1;
  i_id = source->i_id;
  sprite_index = source->sprite_index;
  m_spritePlayhead = source->m_spritePlayhead;
  m_animWords[0] = source->m_animWords[0];
  m_animWords[1] = source->m_animWords[1];
  image_index = source->image_index;
  image_speed = source->image_speed;
  m_pendingFrameAdvance = source->m_pendingFrameAdvance;
  image_xscale = source->image_xscale;
  image_yscale = source->image_yscale;
  image_angle = source->image_angle;
  image_alpha = source->image_alpha;
  image_blend = source->image_blend;
  mask_index = source->mask_index;
  depth = source->depth;
  x = source->x;
  y = source->y;
  xstart = source->xstart;
  ystart = source->ystart;
  xprevious = source->xprevious;
  yprevious = source->yprevious;
  direction = source->direction;
  speed = source->speed;
  friction = source->friction;
  gravity_direction = source->gravity_direction;
  gravity = source->gravity;
  hspeed = source->hspeed;
  vspeed = source->vspeed;
  if (source->m_instFlags & INSTFLAG_BBOX_DIRTY) {
    m_instFlags |= INSTFLAG_BBOX_DIRTY;
    MarkCollisionDirty();
  } else {
    m_instFlags &= ~INSTFLAG_BBOX_DIRTY;
  }
  m_bbox = source->m_bbox;
  i_objectIndex = source->i_objectIndex;
  m_pObject = source->m_pObject;
  if (joinLists && m_pObject) m_pObject->AddInstance(this);
  for (int32_t i = 0; i < 12; ++i) alarm[i] = source->alarm[i];
  if (source->m_pVars && source->m_pVars->m_numUsed > 0) {
    // A fresh map of clones one level deep; methods bound to the source are
    // bound to this instance.
    ReleaseVariables(false, nullptr);
    CloneVariables(this, const_cast<CInstance*>(source), 1);
  }
  m_instFlags = source->m_instFlags;
  if (const auto* from = static_cast<const CInstancePathState*>(source->m_pPathState)) {
    // Path and timeline go on in the copy; the path origin stays its own.
    CInstancePathState* to = Instance_GetPathState(this, true);
    to->path_index = from->path_index;
    to->path_position = from->path_position;
    to->path_speed = from->path_speed;
    to->path_scale = from->path_scale;
    to->path_orientation = from->path_orientation;
    to->path_endaction = from->path_endaction;
    to->path_positionprevious = from->path_positionprevious;
    to->timeline_index = from->timeline_index;
    to->timeline_positionprevious = from->timeline_positionprevious;
    to->timeline_position = from->timeline_position;
    to->timeline_speed = from->timeline_speed;
  }
  m_pCreationCode = source->m_pCreationCode;
  m_pPreCreationCode = source->m_pPreCreationCode;
  layer = source->layer;
}

// ---------------------------------------------------------------------------
// Destruction

void CInstance::DestroyWithEvents() {
  if (!IsInstance(this)) {
    Error_Report("not an instance");
    return;
  }
  if (m_instFlags & INSTFLAG_DESTROY_STARTED) return;
  m_instFlags |= INSTFLAG_DESTROY_STARTED;
  Event(this, EVENT_TYPE_DESTROY);
  Event(this, EVENT_TYPE_CLEAN_UP);
  m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  ++g_DestroyedInstanceCount;
  MarkCachesFor(this);
}

void Instance_PositionDestroy(float x, float y) {
  CInstance* next = nullptr;
  for (CInstance* i = RoomList_First(); i; i = next) {
    next = i->m_pNext;
    if (i->CollisionPoint(x, y, true)) i->DestroyWithEvents();
  }
}

// ---------------------------------------------------------------------------
// Activation

void CInstance::Deactivate() {
  if (!(m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST)) ActivatedInstances_Insert(this);
  bool changed = !(m_instFlags & INSTFLAG_DEACTIVATED);
  m_instFlags |= INSTFLAG_DEACTIVATED;
  if (changed) g_fActiveCacheStale = g_fDeactivatedCacheStale = true;
}

void CInstance::Activate() {
  if (m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) ActivatedInstances_Insert(this);
  bool changed = (m_instFlags & INSTFLAG_DEACTIVATED) != 0;
  if (changed) MarkCollisionDirty();
  m_instFlags &= ~INSTFLAG_DEACTIVATED;
  if (changed) g_fActiveCacheStale = g_fDeactivatedCacheStale = true;
}

void CInstance::SetDeactivated(bool deactivated) {
  bool was = (m_instFlags & INSTFLAG_DEACTIVATED) != 0;
  if (was && !deactivated) MarkCollisionDirty();
  if (deactivated)
    m_instFlags |= INSTFLAG_DEACTIVATED;
  else
    m_instFlags &= ~INSTFLAG_DEACTIVATED;
  if (was != deactivated) g_fActiveCacheStale = g_fDeactivatedCacheStale = true;
}

// ---------------------------------------------------------------------------
// Queries

int32_t Instance_Number(int32_t target) {
  if (!g_pCurrentRoom) return 0;
  if (target == -3) {
    int32_t n = 0;
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext)
      if (Instance_IsLive(i)) ++n;
    return n;
  }
  if (target >= kInstanceIdBase) return Instance_IsLive(InstanceIdMap_Find(target)) ? 1 : 0;
  if (target < 0) return 0;
  CObject* object = Object_Find(target);
  if (!object) return 0;
  int32_t n = 0;
  for (ObjectInstanceNode* node = object->m_familyInstances.m_pHead; node; node = node->m_pNext)
    if (node->m_pInstance && !(node->m_pInstance->m_instFlags & (kNotLive | INSTFLAG_OBJECT_CHANGED))) ++n;
  const InstanceSet& changed = ChangedObject_List();
  for (int32_t i = 0; i < changed.m_count; ++i) {
    CInstance* instance = changed.m_pItems[i];
    if (Instance_IsLive(instance) && ObjectIsOrDescends(instance->m_pObject, target)) ++n;
  }
  const InstanceSet& activated = ActivatedInstances_List();
  for (int32_t i = 0; i < activated.m_count; ++i) {
    CInstance* instance = activated.m_pItems[i];
    if (Instance_IsLive(instance) && (instance->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) &&
        ObjectIsOrDescends(instance->m_pObject, target))
      ++n;
  }
  return n;
}

CInstance* Instance_Nearest(float x, float y, int32_t target) {
  return FindByDistance(x, y, target, FLT_MAX, [](float d, float best) { return d < best; });
}

CInstance* Instance_Furthest(float x, float y, int32_t target) {
  return FindByDistance(x, y, target, -1.0f, [](float d, float best) { return d > best; });
}

// ---------------------------------------------------------------------------
// Deferred processing

void Instance_ProcessDeferredChanges() {
  const InstanceSet& changed = ChangedObject_List();
  for (int32_t i = 0; i < changed.m_count; ++i) {
    CInstance* instance = changed.m_pItems[i];
    if (instance->m_pPreviousObject) instance->m_pPreviousObject->RemoveInstance(instance);
    instance->m_pPreviousObject = nullptr;
    instance->m_instFlags &= ~INSTFLAG_OBJECT_CHANGED;
    // Deactivated instances stay out of their object's lists.
    if (instance->m_pObject && !(instance->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) &&
        !instance->m_pObject->m_familyInstances.Contains(instance))
      instance->m_pObject->AddInstance(instance);
  }
  ChangedObject_Clear();
  if (g_pCurrentRoom) g_pCurrentRoom->ApplyActivation();
}

void InstanceLifecycle_InstallHooks() {
  g_RunHooks.RejoinObjectLists = Instance_ProcessDeferredChanges;
  g_RunHooks.RoomDeferredDestroys = [] {
    if (g_pCurrentRoom) g_pCurrentRoom->RemoveDestroyedInstances(false);
  };
  g_RunHooks.RemoveDestroyedInstances = [] {
    if (g_pCurrentRoom) g_pCurrentRoom->RemoveDestroyedInstances(false);
  };
}

// ---------------------------------------------------------------------------
// Collision membership, through the collision code.

void Instance_RefreshCollision(CInstance* instance) { instance->RefreshCollision(); }


void Instance_CollisionTreesFree() { CollisionTrees_Free(); }
void Instance_CollisionTreesRebuild() { CollisionTrees_Rebuild(false); }
