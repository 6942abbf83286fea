#include "VU_Raveru/Files/Object/Instance.h"

#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_State.h"

XevObjectBase* InstancePrototype_Get();


CInstance::CInstance(float px, float py, int32_t id, int32_t objectIndex, bool joinObjectLists)
    : XevObjectBase(g_DefaultInstanceSizeHint, VALUE_UNSET) {
  SetObjectIndex(objectIndex, joinObjectLists);
  x = px;
  y = py;
  i_id = id;
  xstart = xprevious = px;
  ystart = yprevious = py;
  for (int32_t& a : alarm) a = -1;
  mask_index = -1;
  depth = 0;
  m_instFlags = INSTFLAG_START;
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_INSTANCE;
  XevObjectBase* proto = InstancePrototype_Get();
  m_pPrototype = proto;
  GC_WriteBarrier(this, proto);
}

CInstance::~CInstance() {
  Run_ForgetInstance(this);
  // The background collector deletes only instances that left every list;
  // the lists belong to the main thread.
  if (IsMainThread()) {
    if (m_pObject) m_pObject->RemoveInstance(this);
    InstanceLists_Forget(this);
  }
  m_pPhysicsObject = nullptr;
  m_pSkeletons[0] = m_pSkeletons[1] = nullptr;
  m_pPathState = nullptr;
  m_pTimelineState = nullptr;
  m_pSequenceInstance = nullptr;
  if (m_slot >= 0) g_GCObjectTable.Remove(m_slot);
  m_slot = -1;
}

void CInstance::SetObjectIndex(int32_t objectIndex, bool joinObjectLists) {
  if (m_pObject) m_pObject->RemoveInstance(this);
  i_objectIndex = objectIndex;
  m_pObject = Object_Find(objectIndex);
  if (joinObjectLists && m_pObject) m_pObject->AddInstance(this);
}

bool CInstance::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  if (m_pSequenceInstance) XevObjectBase_PushToMarkStack(m_pSequenceInstance, false, this);
  return true;
}

void CInstance::Free(bool keepMap) {
  XevObjectBase::Free(keepMap);
  delete this;
}

void CInstance::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

void CInstance::Unlink() {
  Run_ForgetInstance(this);
  m_pPhysicsObject = nullptr;
  if (m_pObject) m_pObject->RemoveInstance(this);
  m_pSkeletons[0] = m_pSkeletons[1] = nullptr;
  XevObjectBase::Unlink();
}
