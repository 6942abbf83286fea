// Records the system events the input code queues, as text, for tests to
// compare.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_Input.h"

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A field of an event map as text: "<none>" when missing, numbers whole.
inline std::string EventField(int32_t map, const char* name) {
  RValue key;
  RValue_SetString(&key, name);
  DsMapEntry* e = DsMap_GetByIndex(map)->Find(&key);
  RValue_Destroy(&key);
  if (!e) return "<none>";
  if ((e->m_value.kind & KIND_MASK) == VALUE_STRING) return e->m_value.pStr->m_pText;
  return std::to_string((int)e->m_value.val);
}

// From now on each queued event is logged as its event_type, followed by
// its pad_index when withPad; the event's map is destroyed.
inline void RecordSystemEvents(bool withPad) {
  Events().clear();
  if (withPad)
    g_pIO_QueueSystemEvent = [](int32_t map) {
      Events().push_back(EventField(map, "event_type") + " " + EventField(map, "pad_index"));
      DsMap_DestroyIndex(map);
    };
  else
    g_pIO_QueueSystemEvent = [](int32_t map) {
      Events().push_back(EventField(map, "event_type"));
      DsMap_DestroyIndex(map);
    };
}
