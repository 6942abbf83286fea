// Parses a game data file into plain tables (chunk list, header, strings,
// code records, variables, functions, scripts, global and game-end scripts,
// features, options) and formats them as text. Every read is bounds-checked;
// a malformed file gives false and a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datadump {

struct Chunk {
  uint32_t id;
  uint32_t offset;  // of the 8-byte header
  uint32_t size;    // of the data
  bool known;       // a chunk whose tables the dump shows
};

struct General {
  uint32_t id = 0;
  uint8_t flags = 0;
  uint8_t version = 0;
  std::optional<std::string> configName, projectName, displayName;
  uint32_t firstInstanceId = 0, firstTileId = 0;
  uint32_t gameIds[5] = {};
  uint32_t windowWidth = 0, windowHeight = 0, optionFlags = 0;
  uint64_t featureFlags = 0;
  std::vector<uint32_t> roomOrder;
  std::optional<float> gameSpeed;
};

struct StringEntry {
  uint32_t record;  // offset of the length field
  std::string text;
};

struct CodeRecord {
  uint32_t record;
  std::string name;
  uint32_t length = 0;
  uint16_t locals = 0;
  uint16_t argumentWord = 0;  // low 13 bits the count, top 3 flags
  uint32_t bytes = 0;         // absolute offset of the bytecode block
  uint32_t blockOffset = 0;
};

struct UseTable {
  std::string name;
  int32_t instanceKind = 0;  // variables, current layout
  int32_t id = 0;            // variables, current layout
  uint32_t firstUse = 0;
  std::vector<uint32_t> uses;  // absolute offsets, in chain order
};

struct ScriptEntry {
  bool empty = true;
  uint32_t record = 0;
  std::string name;
  int32_t codeIndex = 0;
};

struct OptionsData {
  int32_t marker = 0;
  uint32_t layoutVersion = 0;
  uint64_t flags = 0;
  uint32_t colour = 0;
  std::vector<std::pair<std::string, std::string>> constants;
};

struct ParsedFile {
  uint32_t formSize = 0;
  size_t fileSize = 0;
  std::vector<Chunk> chunks;
  std::optional<General> general;
  bool currentLayout = true;  // bytecode version 15 and above (or no header)
  std::vector<StringEntry> strings;
  std::vector<CodeRecord> code;
  uint32_t globalCount = 0, instanceCount = 0, maxLocals = 0;  // VARI header
  std::vector<UseTable> variables;
  std::vector<UseTable> functions;
  std::vector<ScriptEntry> scripts;
  std::vector<int32_t> globalScripts;
  std::vector<int32_t> gameEndScripts;
  std::vector<std::string> features;
  std::optional<OptionsData> options;
};

bool DataDump_Parse(const uint8_t* data, size_t size, ParsedFile& out, std::string& error);
std::string DataDump_Format(const ParsedFile& file);
// Reads and parses a file; false with a message when it cannot.
bool DataDump_ParseFile(const std::string& path, ParsedFile& out, std::string& error);
std::string DataDump_ChunkName(uint32_t id);

}  // namespace datadump
