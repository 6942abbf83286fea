#include "tools/datafile/PathTimelineChunks.h"

#include <memory>

#include "tools/datafile/ChunkBody.h"

namespace datafile {

namespace {

ChunkBody PathBody(const std::vector<std::optional<PathDesc>>& paths) {
  ChunkBody b;
  b.U32(static_cast<uint32_t>(paths.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < paths.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!paths[i]) continue;
    const PathDesc& p = *paths[i];
    b.PointHere(slots[i]);
    b.Name(p.name);
    b.U32(p.kind);
    b.U32(p.closed ? 1 : 0);
    b.I32(p.precision);
    b.U32(static_cast<uint32_t>(p.points.size()));
    for (const PathPointDesc& q : p.points) {
      b.F32(q.x);
      b.F32(q.y);
      b.F32(q.speed);
    }
  }
  return b;
}

constexpr size_t kActionSize = 36;  // the code index sits at 32

ChunkBody TimelineBody(const std::vector<std::optional<TimelineDesc>>& timelines) {
  ChunkBody b;
  b.U32(static_cast<uint32_t>(timelines.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < timelines.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < timelines.size(); ++i) {
    if (!timelines[i]) continue;
    const TimelineDesc& t = *timelines[i];
    b.PointHere(slots[i]);
    b.Name(t.name);
    b.U32(static_cast<uint32_t>(t.moments.size()));
    std::vector<size_t> eventSlots;
    for (const TimelineMoment& m : t.moments) {
      b.I32(m.time);
      eventSlots.push_back(b.Slot());
    }
    // Event records in the object event format: number, action count, the
    // action offset, then the action with the code index at 32.
    for (size_t k = 0; k < t.moments.size(); ++k) {
      const TimelineMoment& m = t.moments[k];
      if (!m.withEvent) continue;
      b.PointHere(eventSlots[k]);
      b.I32(0);
      b.I32(1);
      size_t action = b.Slot();
      b.PointHere(action);
      b.Zeros(kActionSize - 4);
      b.I32(m.codeIndex);
    }
  }
  return b;
}

}  // namespace

void AddPaths(DataFileWriter& game, std::vector<std::optional<PathDesc>> paths) {
  for (const auto& p : paths)
    if (p) game.AddString(p->name);
  game.AddChunk(std::make_unique<DescChunk<PathDesc>>(
      ChunkId("PATH"), std::move(paths),
      [](const std::vector<std::optional<PathDesc>>& items, const DataFileWriter&) { return PathBody(items); }));
}

void AddTimelines(DataFileWriter& game, std::vector<std::optional<TimelineDesc>> timelines) {
  for (const auto& t : timelines)
    if (t) game.AddString(t->name);
  game.AddChunk(std::make_unique<DescChunk<TimelineDesc>>(
      ChunkId("TMLN"), std::move(timelines),
      [](const std::vector<std::optional<TimelineDesc>>& items, const DataFileWriter&) { return TimelineBody(items); }));
}

}  // namespace datafile
