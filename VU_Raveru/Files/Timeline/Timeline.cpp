#include "VU_Raveru/Files/Timeline/Timeline.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "Files\\Timeline\\Timeline.cpp";

// Never destroyed: timelines left at exit stay reachable.
std::vector<CTimeLine*>& Table() {
  static std::vector<CTimeLine*>* table = new std::vector<CTimeLine*>;
  return *table;
}

void DeleteEntry(TimeLineEntry entry) {
  if (entry != 0 && !TimeLineEntry_IsScript(entry)) delete TimeLineEntry_Event(entry);
}

}  // namespace

// ---------------------------------------------------------------------------
// CTimeLine

CTimeLine::~CTimeLine() { Clear(); }

int32_t CTimeLine::GetMomentTime(int32_t index) const {
  return index >= 0 && index < m_count ? m_pTimes[index] : 0;
}

TimeLineEntry CTimeLine::GetMomentEntry(int32_t index) const {
  return index >= 0 && index < m_count ? m_pEntries[index] : 0;
}

int32_t CTimeLine::FindMoment(int32_t time) const {
  for (int32_t i = 0; i < m_count; ++i)
    if (m_pTimes[i] == time) return i;
  return -1;
}

int32_t CTimeLine::FirstMomentAtOrAfter(double x) const {
  if (m_count == 0) return 0;
  if (x > static_cast<double>(m_pTimes[m_count - 1])) return m_count;
  for (int32_t i = 0; i < m_count; ++i)
    if (x <= static_cast<double>(m_pTimes[i])) return i;
  return m_count;  // x is NaN
}

int32_t CTimeLine::LastMomentAtOrBefore(double x) const {
  if (m_count == 0 || x < static_cast<double>(m_pTimes[0])) return -1;
  for (int32_t i = m_count - 1; i >= 0; --i)
    if (x >= static_cast<double>(m_pTimes[i])) return i;
  return -1;  // x is NaN
}

void CTimeLine::Reserve(int32_t count) {
  if (count <= m_capacity) return;
  int32_t capacity = m_capacity > 0 ? m_capacity : 4;
  while (capacity < count) capacity *= 2;
  m_pEntries = static_cast<TimeLineEntry*>(
      MemoryManager::ReAlloc(m_pEntries, sizeof(TimeLineEntry) * static_cast<size_t>(capacity), kTag, __LINE__, false));
  m_pTimes = static_cast<int32_t*>(
      MemoryManager::ReAlloc(m_pTimes, sizeof(int32_t) * static_cast<size_t>(capacity), kTag, __LINE__, false));
  m_capacity = capacity;
}

void CTimeLine::InsertAt(int32_t index, int32_t time, TimeLineEntry entry) {
  Reserve(m_count + 1);
  size_t later = static_cast<size_t>(m_count - index);
  std::memmove(m_pTimes + index + 1, m_pTimes + index, later * sizeof(int32_t));
  std::memmove(m_pEntries + index + 1, m_pEntries + index, later * sizeof(TimeLineEntry));
  m_pTimes[index] = time;
  m_pEntries[index] = entry;
  ++m_count;
}

void CTimeLine::AddMomentScript(int32_t time, int32_t script) {
  int32_t i = m_count - 1;
  while (i >= 0 && !(static_cast<double>(time) >= static_cast<double>(m_pTimes[i]))) --i;
  if (i >= 0 && m_pTimes[i] == time) return;
  InsertAt(i + 1, time, TimeLineEntry_FromScript(script));
}

// The call comes for a time that has a moment: its action becomes the
// script (the event it held is deleted).
void CTimeLine::SetMomentScript(int32_t time, int32_t script) {
  int32_t i = FindMoment(time);
  if (i < 0) return;
  DeleteEntry(m_pEntries[i]);
  m_pEntries[i] = TimeLineEntry_FromScript(script);
}

void CTimeLine::DeleteMoment(int32_t time) {
  if (m_count == 0) return;
  int32_t i = 0;
  while (i < m_count && !(time <= m_pTimes[i])) ++i;
  if (i == m_count) i = m_count - 1;
  if (m_pTimes[i] != time) return;
  DeleteEntry(m_pEntries[i]);
  size_t later = static_cast<size_t>(m_count - i - 1);
  std::memmove(m_pTimes + i, m_pTimes + i + 1, later * sizeof(int32_t));
  std::memmove(m_pEntries + i, m_pEntries + i + 1, later * sizeof(TimeLineEntry));
  --m_count;
}

void CTimeLine::Clear() {
  for (int32_t i = 0; i < m_count; ++i) {
    if (TimeLineEntry_IsScript(m_pEntries[i])) m_pEntries[i] = 0;
    DeleteEntry(m_pEntries[i]);
  }
  MemoryManager::Free(m_pEntries);
  MemoryManager::Free(m_pTimes);
  m_pEntries = nullptr;
  m_pTimes = nullptr;
  m_count = 0;
  m_capacity = 0;
}

void CTimeLine::LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize) {
  Clear();
  uint64_t at = static_cast<uint64_t>(record - fileStart);
  if (!ByteRangeFits(fileSize, at, 8)) return;
  uint32_t m = ReadU32(record + 4);
  // A count the file cannot hold reads no moments.
  if (!ByteRangeFits(fileSize, at + 8, static_cast<uint64_t>(m) * 8)) return;
  Reserve(static_cast<int32_t>(m));
  for (uint32_t k = 0; k < m; ++k) {
    const uint8_t* moment = record + 8 + 8 * static_cast<size_t>(k);
    int32_t time = static_cast<int32_t>(ReadU32(moment));
    uint32_t eventAt = ReadU32(moment + 4);
    CEvent* event = new CEvent(nullptr, -1);
    // The event record: i32 number, then the action list.
    if (eventAt != 0 && ByteRangeFits(fileSize, eventAt, 8)) event->BindCode(fileStart + eventAt + 4, fileStart, fileSize);
    m_pTimes[m_count] = time;
    m_pEntries[m_count] = static_cast<TimeLineEntry>(reinterpret_cast<uintptr_t>(event));
    ++m_count;
  }
}

// ---------------------------------------------------------------------------
// Timeline table

void TimeLine_FreeAll() {
  for (CTimeLine* t : Table()) delete t;
  Table().clear();
  Table().shrink_to_fit();
  TimeLine_NamesFree();
}

void TimeLine_Init() { TimeLine_FreeAll(); }

bool TimeLine_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  TimeLine_Init();
  if (size < 4) return size == 0;
  size_t fileSize = static_cast<size_t>(chunk - fileStart) + size;
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize != 0) fileSize = g_GameCode.m_fileSize;
  uint32_t n = ReadU32(chunk);
  if (static_cast<uint64_t>(n) * 4 > size - 4) return false;
  Table().assign(n, nullptr);
  TimeLine_NamesResize(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * static_cast<size_t>(i));
    if (at == 0 || !ByteRangeFits(fileSize, at, 8)) continue;
    CTimeLine* timeline = new CTimeLine();
    timeline->LoadFromRecord(fileStart + at, fileStart, fileSize);
    Table()[i] = timeline;
    // A name counts only when it ends inside the file.
    if (const char* name = FileTextAt(fileStart, fileSize, ReadU32(fileStart + at)))
      TimeLine_NameSet(static_cast<int32_t>(i), name, false);
  }
  return true;
}

void TimeLine_RegisterChunk() { GameData_RegisterChunkLoader("TMLN", TimeLine_Load, TimeLine_Init, nullptr); }

int32_t TimeLine_Add() {
  int32_t index = static_cast<int32_t>(Table().size());
  char text[64];
  std::snprintf(text, sizeof text, "__newtimeline%d", index);
  Table().push_back(new CTimeLine());
  TimeLine_NamesResize(index + 1);
  TimeLine_NameSet(index, String_Duplicate(text), true);
  return index;
}

bool TimeLine_Exists(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(Table().size()) && Table()[static_cast<size_t>(index)];
}

bool TimeLine_Delete(int32_t index) {
  if (!TimeLine_Exists(index)) return false;
  delete Table()[static_cast<size_t>(index)];
  Table()[static_cast<size_t>(index)] = nullptr;
  TimeLine_NameSet(index, nullptr, false);
  return true;
}

CTimeLine* TimeLine_GetByIndex(int32_t index) {
  return TimeLine_Exists(index) ? Table()[static_cast<size_t>(index)] : nullptr;
}

int32_t TimeLine_GetCount() { return static_cast<int32_t>(Table().size()); }

int32_t TimeLine_CountExisting() {
  int32_t n = 0;
  for (CTimeLine* t : Table())
    if (t) ++n;
  return n;
}

int32_t TimeLine_Find(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < TimeLine_GetCount(); ++i) {
    const char* stored = TimeLine_NameRaw(i);
    if (Table()[static_cast<size_t>(i)] && stored && std::strcmp(stored, name) == 0) return i;
  }
  return -1;
}

void TimeLine_CollectIndices(std::vector<int32_t>* out) {
  if (!out) return;
  for (int32_t i = 0; i < TimeLine_GetCount(); ++i)
    if (Table()[static_cast<size_t>(i)]) out->push_back(i);
}

// The current event values while the moments are prepared; the values
// from before come back after, so a later error outside any event does not
// name the last timeline.
bool TimeLine_Prepare() {
  const int32_t type = g_CurrentEventType, number = g_CurrentEventNumber, object = g_CurrentEventObject;
  for (int32_t i = 0; i < TimeLine_GetCount(); ++i) {
    CTimeLine* timeline = Table()[static_cast<size_t>(i)];
    if (!timeline) continue;
    g_CurrentEventObject = i;
    g_CurrentEventType = EVENT_TYPE_TIMELINE;
    for (int32_t k = 0; k < timeline->GetMomentCount(); ++k) {
      g_CurrentEventNumber = timeline->GetMomentTime(k);
      // Event code is compiled ahead: preparing it cannot fail.
    }
  }
  g_CurrentEventType = type;
  g_CurrentEventNumber = number;
  g_CurrentEventObject = object;
  return true;
}

