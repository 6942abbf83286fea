#include "tools/datafile/PathTimelineChunks.h"

#include <cstring>
#include <memory>

#include "tools/datafile/DataFileWriter.h"

namespace datafile {

namespace {

// A chunk body laid out relative to its first byte; offsets inside it and
// names are patched when the chunk's place is known.
class Body {
 public:
  size_t Position() const { return m_bytes.size(); }
  void U32(uint32_t v) {
    uint8_t b[4];
    StoreU32(b, v);
    m_bytes.insert(m_bytes.end(), b, b + 4);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
  size_t Slot() {
    size_t at = Position();
    U32(0);
    return at;
  }
  void PointHere(size_t slot) { m_offsets.emplace_back(slot, Position()); }
  void Name(const std::string& text) {
    m_texts.emplace_back(Position(), text);
    U32(0);
  }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
  void Write(const FileLayout& layout, ByteOut& out) const {
    std::vector<uint8_t> bytes = m_bytes;
    uint32_t base = out.Absolute();
    for (const auto& [slot, target] : m_offsets) StoreU32(&bytes[slot], base + static_cast<uint32_t>(target));
    for (const auto& [slot, text] : m_texts) StoreU32(&bytes[slot], layout.Text(text));
    out.Bytes(bytes.data(), bytes.size());
  }

 private:
  std::vector<uint8_t> m_bytes;
  std::vector<std::pair<size_t, size_t>> m_offsets;
  std::vector<std::pair<size_t, std::string>> m_texts;
};

Body PathBody(const std::vector<std::optional<PathDesc>>& paths) {
  Body b;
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

Body TimelineBody(const std::vector<std::optional<TimelineDesc>>& timelines) {
  Body b;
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

class PathChunk : public ChunkWriter {
 public:
  explicit PathChunk(std::vector<std::optional<PathDesc>> paths) : m_paths(std::move(paths)) {}
  uint32_t Id() const override { return ChunkId("PATH"); }
  uint32_t Size(const DataFileWriter&) const override { return PathBody(m_paths).Size(); }
  void Write(const DataFileWriter&, const FileLayout& layout, ByteOut& out) const override {
    PathBody(m_paths).Write(layout, out);
  }

 private:
  std::vector<std::optional<PathDesc>> m_paths;
};

class TimelineChunk : public ChunkWriter {
 public:
  explicit TimelineChunk(std::vector<std::optional<TimelineDesc>> timelines) : m_timelines(std::move(timelines)) {}
  uint32_t Id() const override { return ChunkId("TMLN"); }
  uint32_t Size(const DataFileWriter&) const override { return TimelineBody(m_timelines).Size(); }
  void Write(const DataFileWriter&, const FileLayout& layout, ByteOut& out) const override {
    TimelineBody(m_timelines).Write(layout, out);
  }

 private:
  std::vector<std::optional<TimelineDesc>> m_timelines;
};

}  // namespace

void AddPaths(DataFileWriter& game, std::vector<std::optional<PathDesc>> paths) {
  for (const auto& p : paths)
    if (p) game.AddString(p->name);
  game.AddChunk(std::make_unique<PathChunk>(std::move(paths)));
}

void AddTimelines(DataFileWriter& game, std::vector<std::optional<TimelineDesc>> timelines) {
  for (const auto& t : timelines)
    if (t) game.AddString(t->name);
  game.AddChunk(std::make_unique<TimelineChunk>(std::move(timelines)));
}

}  // namespace datafile
