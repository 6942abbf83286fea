// Chunk bodies built from a list of descriptions: the bytes laid out
// relative to the body's first byte, with offsets inside it and names
// patched when the chunk's place in the file is known.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/datafile/ByteOut.h"
#include "tools/datafile/DataFileWriter.h"

namespace datafile {

class ChunkBody {
 public:
  size_t Position() const { return m_bytes.size(); }
  void U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
  // A word to be filled with the absolute offset of a later position.
  size_t Slot() {
    size_t at = Position();
    U32(0);
    return at;
  }
  // A count word and that many slots (the usual table of record offsets).
  std::vector<size_t> OffsetTable(size_t count) {
    U32(static_cast<uint32_t>(count));
    std::vector<size_t> slots;
    for (size_t i = 0; i < count; ++i) slots.push_back(Slot());
    return slots;
  }
  void Point(size_t slot, size_t target) { m_offsets.emplace_back(slot, target); }
  void PointHere(size_t slot) { Point(slot, Position()); }
  // A word to be filled with the offset of the text in the string table
  // (0 without a text).
  void Name(const std::optional<std::string>& text) {
    if (text) m_texts.emplace_back(Position(), *text);
    U32(0);
  }
  void SetI32(size_t at, int32_t v) { StoreU32(&m_bytes[at], static_cast<uint32_t>(v)); }
  // A word to be filled with the absolute offset of a position inside
  // another chunk of the file (the file must have that chunk).
  void ChunkRef(uint32_t chunkId, uint32_t offsetInChunk) {
    m_chunkRefs.push_back({Position(), chunkId, offsetInChunk});
    U32(0);
  }
  void Bytes(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
  void Align(size_t alignment) {
    while (m_bytes.size() % alignment != 0) m_bytes.push_back(0);
  }

  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
  void Write(const FileLayout& layout, ByteOut& out) const {
    std::vector<uint8_t> bytes = m_bytes;
    uint32_t base = out.Absolute();
    for (const auto& [slot, target] : m_offsets) StoreU32(&bytes[slot], base + static_cast<uint32_t>(target));
    for (const auto& [slot, text] : m_texts) StoreU32(&bytes[slot], layout.Text(text));
    for (const ChunkRefSlot& ref : m_chunkRefs) {
      const FileLayout::Placed* chunk = layout.Find(ref.chunkId);
      if (chunk == nullptr) throw std::invalid_argument("a reference into a chunk the file does not have");
      StoreU32(&bytes[ref.slot], chunk->dataOffset + ref.offset);
    }
    out.Bytes(bytes.data(), bytes.size());
  }

 private:
  std::vector<uint8_t> m_bytes;
  std::vector<std::pair<size_t, size_t>> m_offsets;
  std::vector<std::pair<size_t, std::string>> m_texts;
  struct ChunkRefSlot {
    size_t slot;
    uint32_t chunkId;
    uint32_t offset;
  };
  std::vector<ChunkRefSlot> m_chunkRefs;
};

// A chunk whose body is built again from its descriptions each time it is
// sized or written (the header's version may change until the file is built).
template <typename Desc>
class DescChunk : public ChunkWriter {
 public:
  using Items = std::vector<std::optional<Desc>>;
  using Build = ChunkBody (*)(const Items& items, const DataFileWriter& game);
  DescChunk(uint32_t id, Items items, Build build) : m_id(id), m_items(std::move(items)), m_build(build) {}
  uint32_t Id() const override { return m_id; }
  uint32_t Size(const DataFileWriter& game) const override { return m_build(m_items, game).Size(); }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    m_build(m_items, game).Write(layout, out);
  }

 private:
  uint32_t m_id;
  Items m_items;
  Build m_build;
};

}  // namespace datafile
