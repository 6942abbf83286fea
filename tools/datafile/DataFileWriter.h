// Writes game data files from a description in code: a FORM container of
// chunks (GEN8, OPTN, SCPT, GLOB, CVEN, FEAT, CODE, VARI, FUNC, STRG and any
// raw or custom chunk). Every reference in the file is a u32 offset from the
// start of the file; names point at their text inside the STRG chunk.
//
//   datafile::DataFileWriter w;
//   w.General().projectName = "Demo";
//   datafile::Bytecode code; code.Exit();
//   uint32_t c = w.AddCode("qtx_Script_main", code);
//   w.AddScript("qtx_Script_main", c);
//   std::vector<uint8_t> bytes = w.Build();
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/ByteOut.h"
#include "tools/datafile/Bytecode.h"

namespace datafile {

class DataFileWriter;
struct FileLayout;

// Header chunk. Fields that a version does not carry are not written.
struct GeneralInfo {
  uint32_t id = ChunkId("GEN8");  // GEN7 and GENL carry the same layout
  uint8_t flags = 0;              // byte 0: non-zero hides message dialogs
  uint8_t version = 17;           // 15 and above: current code layouts
  uint16_t field2 = 0;
  uint32_t field4 = 0;
  std::optional<std::string> configName = std::string("Default");
  // The last instance id in use; the game numbers new instances from the
  // next. AddRooms raises it to the highest placed id.
  uint32_t lastInstanceId = 100000;
  uint32_t firstTileId = 10000000;
  std::array<uint32_t, 5> gameIds{};  // the first is the game id
  std::optional<std::string> projectName;
  std::array<uint8_t, 16> field44{};
  uint32_t windowWidth = 640;   // version 8 and above
  uint32_t windowHeight = 480;  // version 8 and above
  uint32_t optionFlags = 0;     // 0x200/0x400/0x800 pick the scaling mode
  uint32_t field72 = 0;
  std::array<uint8_t, 16> field76{};
  uint64_t field92 = 0;
  std::optional<std::string> displayName;  // version 10 and above
  uint64_t field104 = 0;                   // version 11 and above
  uint64_t featureFlags = 0;               // version 12 and above
  uint32_t field120 = 0;                   // version 13 and above
  uint32_t field124 = 0;                   // version 14 and above
  std::vector<uint32_t> roomOrder;         // first entry: the first room
  std::array<uint64_t, 5> afterRoomOrder{};  // version 14 and above
  float gameSpeed = 60.0f;                   // version 14 and above
};

// Bits of the options chunk's flags word.
namespace OptionFlag {
constexpr uint64_t kFullScreen = 1ull << 0;
constexpr uint64_t kShowCursor = 1ull << 4;
constexpr uint64_t kAltEnter = 1ull << 9;
constexpr uint64_t kPauseInactive = 1ull << 15;
constexpr uint64_t kFatalErrors = 1ull << 21;
constexpr uint64_t kCollisionCompat = 1ull << 27;
constexpr uint64_t kSavePathRules = 1ull << 28;
constexpr uint64_t kCopyOnWrite = 1ull << 29;
constexpr uint64_t kJsonSwitchOff = 1ull << 30;
constexpr uint64_t kStrictNumbersOff = 1ull << 31;
constexpr uint64_t kMethodSelfOff = 1ull << 32;
constexpr uint64_t kAudioSwitchOff = 1ull << 33;
constexpr uint64_t kInstanceChangeCompat = 1ull << 34;
constexpr uint64_t kFurtherSwitch = 1ull << 35;
}  // namespace OptionFlag

struct Options {
  int32_t marker = INT32_MIN;  // negative: the layout below
  uint32_t layoutVersion = 2;
  uint64_t flags = OptionFlag::kShowCursor | OptionFlag::kAltEnter;
  uint32_t field16 = 0;
  uint32_t colour = 0xffffff;
  std::vector<std::pair<std::string, std::string>> constants;  // name, value
};

struct CodeEntry {
  std::string name;
  std::vector<uint8_t> bytes;   // empty for an entry inside another's block
  std::vector<VariableRef> variableRefs;
  std::vector<FunctionRef> functionRefs;
  uint16_t locals = 0;
  uint16_t argumentCount = 0;   // low 13 bits of the argument word
  uint16_t argumentFlags = 0;   // top 3 bits of the argument word (0..7)
  int32_t blockOwner = -1;      // code index whose bytecode block this shares
  uint32_t blockOffset = 0;     // start of this code inside that block
};

struct Variable {
  std::string name;
  int32_t instanceKind = -5;  // -5 global
  int32_t id = -1;
};

struct Script {
  std::string name;
  int32_t codeIndex = 0;  // bit 31 a flag
};

// The VARI header; unset counts are derived from the variables and code.
struct VariableHeader {
  std::optional<uint32_t> globalCount;    // default: variables of kind -5
  std::optional<uint32_t> instanceCount;  // default: the other variables
  std::optional<uint32_t> maxLocals;      // default: largest code local count
};

// Where chunks and addressable items landed; handed to chunk writers.
struct FileLayout {
  struct Placed {
    uint32_t id;
    uint32_t headerOffset;  // offset of the 8-byte chunk header
    uint32_t dataOffset;
    uint32_t size;          // data size including padding
  };
  std::vector<Placed> chunks;
  std::vector<std::string> strings;    // the final STRG table
  std::map<std::string, uint32_t> stringIndex;
  std::vector<uint32_t> stringRecord;  // per string index: its length field
  std::vector<uint32_t> stringText;    // per string index: its first byte
  std::vector<uint32_t> codeRecord;    // per code index: its CODE record
  std::vector<uint32_t> codeBytes;     // per code index: its block's first byte

  uint32_t Text(int32_t stringIndex) const;  // 0 for none or no STRG
  uint32_t Text(const std::string& text) const;
  uint32_t Text(const std::optional<std::string>& text) const;  // 0 when unset
  const Placed* Find(uint32_t id) const;
};

// One chunk of the file. Size must not depend on where the chunk lands;
// Write fills exactly Size bytes (the writer pads after it).
class ChunkWriter {
 public:
  virtual ~ChunkWriter() = default;
  virtual uint32_t Id() const = 0;
  virtual uint32_t Size(const DataFileWriter& game) const = 0;
  virtual void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const = 0;
};

class DataFileWriter {
 public:
  enum class Presence { kAuto, kAlways, kNever };

  DataFileWriter();
  ~DataFileWriter();
  DataFileWriter(const DataFileWriter&) = delete;
  DataFileWriter& operator=(const DataFileWriter&) = delete;

  GeneralInfo& General() { return m_general; }
  const GeneralInfo& General() const { return m_general; }
  Options& SetOptions(Options options = {});
  const std::optional<Options>& GetOptions() const { return m_options; }

  // Strings are entered once; the index is their slot in the STRG table.
  uint32_t AddString(const std::string& text);
  int32_t FindString(const std::string& text) const;  // -1 when absent
  const std::vector<std::string>& Strings() const { return m_strings; }

  uint32_t AddCode(const std::string& name, const Bytecode& code, uint16_t locals = 0,
                   uint16_t argumentCount = 0, uint16_t argumentFlags = 0);
  uint32_t AddCode(CodeEntry entry);
  // A code entry that starts `blockOffset` bytes into `owner`'s bytecode.
  uint32_t AddSharedCode(const std::string& name, uint32_t owner, uint32_t blockOffset,
                         uint16_t locals = 0, uint16_t argumentCount = 0);
  const std::vector<CodeEntry>& Code() const { return m_code; }

  uint32_t AddVariable(const std::string& name, int32_t instanceKind = -5, int32_t id = -1);
  const std::vector<Variable>& Variables() const { return m_variables; }
  VariableHeader& VariableCounts() { return m_variableHeader; }
  const VariableHeader& VariableCounts() const { return m_variableHeader; }

  uint32_t AddFunction(const std::string& name);
  const std::vector<std::string>& Functions() const { return m_functions; }

  uint32_t AddScript(const std::string& name, int32_t codeIndex);
  void AddEmptyScriptSlot();
  const std::vector<std::optional<Script>>& Scripts() const { return m_scripts; }

  void AddGlobalScript(int32_t codeIndex) { m_globalScripts.push_back(codeIndex); }
  void AddGameEndScript(int32_t codeIndex) { m_gameEndScripts.push_back(codeIndex); }
  void AddFeature(const std::string& name);
  const std::vector<int32_t>& GlobalScripts() const { return m_globalScripts; }
  const std::vector<int32_t>& GameEndScripts() const { return m_gameEndScripts; }
  const std::vector<uint32_t>& Features() const { return m_features; }  // string indices

  // Custom chunks go before the first chunk with id `before` (0: at the end).
  void AddChunk(std::unique_ptr<ChunkWriter> chunk, uint32_t before = 0);
  void AddRawChunk(uint32_t id, std::vector<uint8_t> data, uint32_t before = 0);

  // kAuto writes GEN8 and STRG always, the others when they hold anything.
  void SetPresence(uint32_t id, Presence presence) { m_presence[id] = presence; }
  // Chunk data is padded to this alignment; the padding counts in the size.
  void SetChunkAlignment(uint32_t alignment) { m_alignment = alignment == 0 ? 1 : alignment; }
  // Added to the FORM size field (tests of the size check).
  void SetFormSizeDelta(int32_t delta) { m_formSizeDelta = delta; }

  bool CurrentLayout() const { return m_general.version >= 15; }

  // Throws std::invalid_argument for a description that cannot be written
  // (a reference to a missing code entry, variable or function, ...).
  std::vector<uint8_t> Build() const;
  std::vector<uint8_t> Build(FileLayout& layout) const;
  // False with a message when the file cannot be written.
  bool WriteFile(const std::string& path, std::string* error = nullptr) const;

 private:
  struct CustomChunk {
    std::unique_ptr<ChunkWriter> chunk;
    uint32_t before;
  };
  bool Present(const ChunkWriter& chunk) const;
  void Validate() const;

  GeneralInfo m_general;
  std::optional<Options> m_options;
  std::vector<std::string> m_strings;
  std::map<std::string, uint32_t> m_stringIndex;
  std::vector<CodeEntry> m_code;
  std::vector<Variable> m_variables;
  VariableHeader m_variableHeader;
  std::vector<std::string> m_functions;
  std::vector<std::optional<Script>> m_scripts;
  std::vector<int32_t> m_globalScripts;
  std::vector<int32_t> m_gameEndScripts;
  std::vector<uint32_t> m_features;
  std::vector<CustomChunk> m_custom;
  std::map<uint32_t, Presence> m_presence;
  uint32_t m_alignment = 4;
  int32_t m_formSizeDelta = 0;
};

}  // namespace datafile
