// Timelines: a list of moments (a step number and the action to run when a
// running instance reaches it), the timeline table and the TMLN chunk.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CEvent;

// The asset reference type of timelines.
constexpr uint32_t REF_TYPE_TIMELINE = 0x1000007;

// A moment's action: a CEvent pointer owned by the timeline, a script entry
// (script index s stored as (s << 1) | 1) or 0 (nothing to run).
typedef uint64_t TimeLineEntry;

inline bool TimeLineEntry_IsScript(TimeLineEntry entry) { return (entry & 1u) != 0; }
inline int32_t TimeLineEntry_Script(TimeLineEntry entry) {
  return static_cast<int32_t>(static_cast<int64_t>(entry) >> 1);
}
inline CEvent* TimeLineEntry_Event(TimeLineEntry entry) {
  return TimeLineEntry_IsScript(entry) ? nullptr : reinterpret_cast<CEvent*>(static_cast<uintptr_t>(entry));
}
inline TimeLineEntry TimeLineEntry_FromScript(int32_t script) {
  return (static_cast<uint64_t>(static_cast<int64_t>(script)) << 1) | 1u;
}

class CTimeLine {
 public:
  CTimeLine() = default;
  virtual ~CTimeLine();
  CTimeLine(const CTimeLine&) = delete;
  CTimeLine& operator=(const CTimeLine&) = delete;

  int32_t GetMomentCount() const { return m_count; }
  // times[index], or 0 outside the moments.
  int32_t GetMomentTime(int32_t index) const;
  // The entry of a moment, or 0 outside the moments.
  TimeLineEntry GetMomentEntry(int32_t index) const;
  // Index of the moment at that time, -1 when none.
  int32_t FindMoment(int32_t time) const;
  // 0 without moments; the count when x is past the last time; else the
  // first index with x <= times[i].
  int32_t FirstMomentAtOrAfter(double x) const;
  // -1 without moments or when x < times[0]; else the last index with
  // x >= times[i].
  int32_t LastMomentAtOrBefore(double x) const;
  // Inserts a script moment in time order; a time that has a moment
  // already is left as it is.
  void AddMomentScript(int32_t time, int32_t script);
  // For a time that has a moment: replaces its action with the script.
  void SetMomentScript(int32_t time, int32_t script);
  // Removes the moment at that time (its event is deleted).
  void DeleteMoment(int32_t time);
  void Clear();
  // Fills the timeline from a TMLN record (both inside the file image).
  void LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize);

 private:
  void Reserve(int32_t count);
  void InsertAt(int32_t index, int32_t time, TimeLineEntry entry);

  TimeLineEntry* m_pEntries = nullptr;
  int32_t* m_pTimes = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
};

// Timeline table --------------------------------------------------------

// Deletes the table (timelines and owned names) and makes an empty one.
void TimeLine_Init();
// Loader of the TMLN chunk.
bool TimeLine_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
// Registers the TMLN loader with the data-file reader.
void TimeLine_RegisterChunk();
// A new empty timeline named "__newtimeline<index>"; returns the index.
int32_t TimeLine_Add();
bool TimeLine_Delete(int32_t index);
bool TimeLine_Exists(int32_t index);
CTimeLine* TimeLine_GetByIndex(int32_t index);
// Slots, empty ones included.
int32_t TimeLine_GetCount();
int32_t TimeLine_CountExisting();
// First index holding a timeline with exactly that name, -1 when none.
int32_t TimeLine_Find(const char* name);
void TimeLine_CollectIndices(std::vector<int32_t>* out);
// Prepares every moment's event (current event values set meanwhile);
// false at the first that fails.
bool TimeLine_Prepare();
void TimeLine_FreeAll();
