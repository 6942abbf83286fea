// Walks the instances a target value names: -1 self, -2 other, -3 every
// instance of the current room's active list, -5 the global object, any
// other value below 100000 an object index (its instances and its
// descendants', then those whose object or activation changed this frame,
// then, when asked, the deactivated ones), 100000 and above an instance
// id. Yields destroyed and deactivated instances too: callers filter.
#pragma once
#include <cstdint>

class CInstance;
class CObject;
class XevObjectBase;
struct ObjectInstanceNode;

class InstanceIterator {
 public:
  InstanceIterator() = default;

  void Begin(int32_t target, XevObjectBase* self, XevObjectBase* other, bool includeDeactivated);
  // The object the iterator stands on, or null once the walk is over.
  XevObjectBase* Current();
  void Advance();

 private:
  ObjectInstanceNode* m_pNode = nullptr;  // phase 0
  CInstance* m_pRoomWalk = nullptr;     // phase -2
  int32_t m_deactivatedWalk = -1;       // phase 3: position in the deactivated list
  CObject* m_pObject = nullptr;
  XevObjectBase* m_pSingle = nullptr;   // phase -1
  int32_t m_target = 0;
  int32_t m_phase = -1;
  int32_t m_index = 0;
  bool m_fIncludeDeactivated = false;
};
