#include "tools/datafile/SpriteChunks.h"

#include <memory>
#include <stdexcept>

#include "tools/datafile/ChunkBody.h"

namespace datafile {

namespace {

constexpr uint32_t kTpeSize = 22;

using Shared = std::shared_ptr<const SpriteData>;

// Where entry i lies inside the TPAG chunk: after the count and the offsets.
uint32_t EntryOffset(const SpriteData& d, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= d.entries.size())
    throw std::invalid_argument("a page entry position the data does not have");
  return 4 + 4 * static_cast<uint32_t>(d.entries.size()) + kTpeSize * static_cast<uint32_t>(i);
}

void EntryRef(ChunkBody& b, const SpriteData& d, int32_t i) {
  if (i < 0) b.U32(0);
  else b.ChunkRef(ChunkId("TPAG"), EntryOffset(d, i));
}

ChunkBody PageBody(const SpriteData& d) {
  ChunkBody b;
  const std::vector<size_t> slots = b.OffsetTable(d.entries.size());
  for (size_t i = 0; i < d.entries.size(); ++i) {
    b.PointHere(slots[i]);
    const TpeDesc& e = d.entries[i];
    for (int16_t v : {e.x, e.y, e.w, e.h, e.xOffset, e.yOffset, e.cropWidth, e.cropHeight, e.originalWidth,
                      e.originalHeight, e.texture})
      b.U16(static_cast<uint16_t>(v));
  }
  return b;
}

void EntryList(ChunkBody& b, const SpriteData& d, const std::vector<int32_t>& frames, bool counted) {
  if (counted) b.U32(static_cast<uint32_t>(frames.size()));
  for (int32_t f : frames) EntryRef(b, d, f);
}

ChunkBody SpriteBody(const SpriteData& d) {
  ChunkBody b;
  const std::vector<size_t> slots = b.OffsetTable(d.sprites.size());
  for (size_t i = 0; i < d.sprites.size(); ++i) {
    if (!d.sprites[i]) continue;
    const SpriteDesc& s = *d.sprites[i];
    b.Align(4);
    b.PointHere(slots[i]);
    b.Name(s.name);
    for (int32_t v : {s.width, s.height, s.bboxLeft, s.bboxRight, s.bboxBottom, s.bboxTop}) b.I32(v);
    for (bool v : {s.transparent, s.smooth, s.preload}) b.U32(v ? 1 : 0);
    for (int32_t v : {s.bboxMode, s.collisionKind, s.xoffset, s.yoffset}) b.I32(v);

    bool counted = true;
    int32_t type = 0;
    size_t sequenceSlot = 0, nineSliceSlot = 0;
    bool hasSequenceWord = false, hasNineSliceWord = false;
    switch (s.layout) {
      case SpriteDesc::Layout::kPlain:
        if (s.frames.empty()) throw std::invalid_argument("a plain sprite record needs frames");
        b.I32(static_cast<int32_t>(s.frames.size()));
        counted = false;
        break;
      case SpriteDesc::Layout::kPlainCounted:
        b.I32(0);
        break;
      case SpriteDesc::Layout::kExtended:
        type = s.type;
        b.I32(-1);
        b.I32(s.version);
        b.I32(s.type);
        b.F32(s.frameSpeed);
        b.I32(s.frameType);
        if (s.version >= 2) {
          hasSequenceWord = true;
          sequenceSlot = b.Slot();
        }
        if (s.version >= 3) {
          hasNineSliceWord = true;
          nineSliceSlot = b.Slot();
        }
        break;
    }

    switch (type) {
      case 0:
        EntryList(b, d, s.frames, counted);
        b.U32(static_cast<uint32_t>(s.masks.size()));
        for (const auto& mask : s.masks) b.Bytes(mask);
        break;
      case 1:
      case 3:
        b.I32(s.dataVersion);
        if (s.dataVersion >= (type == 1 ? 8 : 1)) EntryList(b, d, s.frames, true);
        b.Bytes(s.typeData);
        break;
      case 2:
        EntryList(b, d, s.frames, true);
        b.Bytes(s.typeData);
        break;
      default:
        b.Bytes(s.typeData);
        break;
    }

    if (hasSequenceWord && s.sequence) {
      b.Align(4);
      b.PointHere(sequenceSlot);
      b.U32(0);
      b.Bytes(*s.sequence);
    }
    if (hasNineSliceWord && s.nineSlice) {
      b.Align(4);
      b.PointHere(nineSliceSlot);
      const NineSliceDesc& n = *s.nineSlice;
      for (int32_t v : {n.left, n.top, n.right, n.bottom}) b.I32(v);
      b.U32(n.enabled ? 1 : 0);
      for (int32_t v : n.tilemode) b.I32(v);
    }
  }
  return b;
}

ChunkBody TilesetBody(const SpriteData& d) {
  ChunkBody b;
  const std::vector<size_t> slots = b.OffsetTable(d.tilesets.size());
  for (size_t i = 0; i < d.tilesets.size(); ++i) {
    if (!d.tilesets[i]) continue;
    const TilesetDesc& t = *d.tilesets[i];
    b.Align(4);
    b.PointHere(slots[i]);
    b.Name(t.name);
    for (bool v : {t.transparent, t.smooth, t.preload}) b.U32(v ? 1 : 0);
    EntryRef(b, d, t.entry);
    b.I32(t.tileVersion);
    if (t.tileVersion < 2) continue;
    for (int32_t v : {t.tileWidth, t.tileHeight, t.tileSeparationX, t.tileSeparationY, t.borderX, t.borderY,
                      t.columns, t.frameCount, t.tileCount, t.maskSprite})
      b.I32(v);
    b.U32(static_cast<uint32_t>(static_cast<uint64_t>(t.frameLength)));
    b.U32(static_cast<uint32_t>(static_cast<uint64_t>(t.frameLength) >> 32));
    for (uint32_t id : t.tileIds) b.U32(id);
  }
  return b;
}

class SpriteDataChunk : public ChunkWriter {
 public:
  using Build = ChunkBody (*)(const SpriteData&);
  SpriteDataChunk(uint32_t id, Shared data, Build build) : m_id(id), m_data(std::move(data)), m_build(build) {}
  uint32_t Id() const override { return m_id; }
  uint32_t Size(const DataFileWriter&) const override { return m_build(*m_data).Size(); }
  void Write(const DataFileWriter&, const FileLayout& layout, ByteOut& out) const override {
    m_build(*m_data).Write(layout, out);
  }

 private:
  uint32_t m_id;
  Shared m_data;
  Build m_build;
};

}  // namespace

void AddSpriteData(DataFileWriter& game, SpriteData data) {
  for (const auto& s : data.sprites)
    if (s && s->name) game.AddString(*s->name);
  for (const auto& t : data.tilesets)
    if (t && t->name) game.AddString(*t->name);
  auto shared = std::make_shared<const SpriteData>(std::move(data));
  if (!shared->entries.empty())
    game.AddChunk(std::make_unique<SpriteDataChunk>(ChunkId("TPAG"), shared, PageBody));
  if (!shared->sprites.empty())
    game.AddChunk(std::make_unique<SpriteDataChunk>(ChunkId("SPRT"), shared, SpriteBody));
  if (!shared->tilesets.empty())
    game.AddChunk(std::make_unique<SpriteDataChunk>(ChunkId("BGND"), shared, TilesetBody));
}

std::vector<uint8_t> PackMask(const std::vector<std::string>& rows) {
  const size_t width = rows.empty() ? 0 : rows[0].size();
  const size_t stride = (width + 7) / 8;
  std::vector<uint8_t> bytes(stride * rows.size(), 0);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < width && x < rows[y].size(); ++x)
      if (rows[y][x] == '#') bytes[y * stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
  return bytes;
}

}  // namespace datafile
