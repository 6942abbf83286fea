#include "VU_Raveru/Files/Object/Instance_Iterator.h"

#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"

namespace {
constexpr int32_t kInstanceIdBase = 100000;
}

void InstanceIterator::Begin(int32_t target, XevObjectBase* self, XevObjectBase* other, bool includeDeactivated) {
  *this = InstanceIterator();
  m_target = target;
  m_fIncludeDeactivated = includeDeactivated;
  switch (target) {
    case -1:
      m_pSingle = self;
      return;
    case -2:
      m_pSingle = other;
      return;
    case -5:
      m_pSingle = g_pGlobalObject;
      return;
    case -3:
      if (g_pCurrentRoom) {
        m_pRoomWalk = RoomList_First();
        m_phase = -2;
      }
      return;
    default:
      break;
  }
  if (target >= kInstanceIdBase) {
    m_pSingle = InstanceIdMap_Find(target);
    return;
  }
  m_phase = 0;
  m_pObject = Object_Find(target);
  if (!m_pObject) return;  // phase 0 without a node: nothing
  m_pNode = m_pObject->m_familyInstances.m_pHead;
  if (!m_pNode) m_phase = 1;
}

XevObjectBase* InstanceIterator::Current() {
  switch (m_phase) {
    case -1:
      return m_pSingle;
    case -2:
      return m_pRoomWalk;
    case 0:
      return m_pNode ? m_pNode->m_pInstance : nullptr;
    default:
      break;
  }
  if (m_phase == 1) {
    const InstanceSet& changed = ChangedObject_List();
    for (; m_index < changed.m_count; ++m_index)
      if (Instance_IsOfObject(changed.m_pItems[m_index], m_target)) return changed.m_pItems[m_index];
    m_index = 0;
    m_phase = 2;
  }
  if (m_phase == 2) {
    const InstanceSet& activated = ActivatedInstances_List();
    for (; m_index < activated.m_count; ++m_index) {
      CInstance* instance = activated.m_pItems[m_index];
      if ((instance->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) && Instance_IsOfObject(instance, m_target))
        return instance;
    }
    m_index = 0;
    m_phase = 3;
    if (!m_fIncludeDeactivated || !g_pCurrentRoom) return nullptr;
    m_deactivatedWalk = 0;
  }
  if (m_phase == 3 && m_deactivatedWalk >= 0) {
    const InstanceSet& deactivated = RoomDeactivated_List();
    for (; m_deactivatedWalk < deactivated.m_count; ++m_deactivatedWalk)
      if (Instance_IsOfObject(deactivated.m_pItems[m_deactivatedWalk], m_target))
        return deactivated.m_pItems[m_deactivatedWalk];
  }
  return nullptr;
}

void InstanceIterator::Advance() {
  switch (m_phase) {
    case -1:
      m_pSingle = nullptr;
      break;
    case -2:
      if (m_pRoomWalk) m_pRoomWalk = m_pRoomWalk->m_pNext;
      break;
    case 0:
      if (m_pNode) m_pNode = m_pNode->m_pNext;
      if (!m_pNode || !m_pNode->m_pInstance) {
        m_phase = m_pObject ? 1 : 0;
        m_pNode = nullptr;
        m_index = 0;
      }
      break;
    case 1:
      if (m_index < ChangedObject_List().m_count) {
        ++m_index;
      } else {
        m_phase = 2;
        m_index = 0;
      }
      break;
    case 2:
      if (m_index < ActivatedInstances_List().m_count) {
        ++m_index;
      } else {
        m_phase = 3;
        m_index = 0;
      }
      break;
    case 3:
      if (m_deactivatedWalk >= 0) ++m_deactivatedWalk;
      break;
    default:
      break;
  }
}
