// Builds a small game data file image in memory: texts, script records,
// code records and the SCPT chunk, all addressed by offsets from the start.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

struct GameFileBuilder {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(8, 0);

  uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
  uint32_t AddU32(uint32_t v) {
    uint32_t at = Here();
    bytes.resize(bytes.size() + 4);
    memcpy(&bytes[at], &v, 4);
    return at;
  }
  void AddU16(uint16_t v) {
    size_t at = bytes.size();
    bytes.resize(at + 2);
    memcpy(&bytes[at], &v, 2);
  }
  void PutU32(uint32_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
  uint32_t AddText(const char* text) {
    uint32_t at = Here();
    bytes.insert(bytes.end(), text, text + strlen(text) + 1);
    while (bytes.size() % 4) bytes.push_back(0);
    return at;
  }
  // A script record {name offset, code index}.
  uint32_t AddScript(const char* name, int32_t codeIndex) {
    uint32_t nameAt = AddText(name);
    uint32_t at = AddU32(nameAt);
    AddU32(static_cast<uint32_t>(codeIndex));
    return at;
  }
  // SCPT chunk data: count, then the record offsets (0: empty slot).
  uint32_t AddSCPT(const std::vector<uint32_t>& records) {
    uint32_t at = AddU32(static_cast<uint32_t>(records.size()));
    for (uint32_t r : records) AddU32(r);
    return at;
  }
  // A code record of the current layout followed by its bytecode.
  uint32_t AddCode(const char* name, const std::vector<uint32_t>& words, uint16_t locals, uint16_t argumentWord,
                   uint32_t blockOffset) {
    uint32_t nameAt = AddText(name);
    uint32_t at = AddU32(nameAt);
    AddU32(static_cast<uint32_t>(words.size() * 4));
    AddU16(locals);
    AddU16(argumentWord);
    AddU32(8);  // bytecode starts 8 bytes after this field
    AddU32(blockOffset);
    for (uint32_t w : words) AddU32(w);
    return at;
  }
  // A code record of the older layout: name, length, bytecode.
  uint32_t AddOldCode(const char* name, const std::vector<uint32_t>& words) {
    uint32_t nameAt = AddText(name);
    uint32_t at = AddU32(nameAt);
    AddU32(static_cast<uint32_t>(words.size() * 4));
    for (uint32_t w : words) AddU32(w);
    return at;
  }
  // Offsets table of CODE: the u32 offsets of the records (no count).
  uint32_t AddOffsets(const std::vector<uint32_t>& records) {
    uint32_t at = Here();
    for (uint32_t r : records) AddU32(r);
    return at;
  }
  const uint8_t* At(uint32_t offset) const { return bytes.data() + offset; }
  const uint8_t* Start() const { return bytes.data(); }
};
