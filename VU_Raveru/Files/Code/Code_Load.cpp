#include "VU_Raveru/Files/Code/Code_Load.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"

GameHeader g_GameHeader;
GameDataFile g_GameData;
bool g_fGameRunInAWindow = false;

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Code\\Code_Load";

void WriteU32(uint8_t* p, uint32_t v) { memcpy(p, &v, sizeof v); }

// The four letters of a chunk id as a text.
struct ChunkName {
  char text[5];
  explicit ChunkName(uint32_t id) {
    for (int i = 0; i < 4; ++i) {
      char c = static_cast<char>((id >> (8 * i)) & 0xff);
      text[i] = c >= 32 && c < 127 ? c : '?';
    }
    text[4] = 0;
  }
};

// Offsets inside the file being walked.
struct FileView {
  uint8_t* start;
  size_t size;

  bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
  // A zero-terminated text at an offset, or null when it does not end
  // inside the file.
  const char* Text(uint32_t offset) const {
    if (offset >= size) return nullptr;
    const void* end = memchr(start + offset, 0, size - offset);
    return end ? reinterpret_cast<const char*>(start + offset) : nullptr;
  }
};

// Set by a corrupt chunk during the second walk; the walk then fails.
bool s_fCorruptSeen = false;

void ReportCorrupt(uint32_t id, const char* what) {
  s_fCorruptSeen = true;
  Error_Report("Error attempting to load wad file: chunk %s is corrupt (%s)\n", ChunkName(id).text, what);
}

// Calls visit(id, chunk data, chunk size, header offset) for every chunk
// from offset 8; stops at the first visit returning false. False after a
// report when a chunk header or a chunk runs past the end of the file.
template <typename Visit>
bool WalkChunks(uint8_t* data, size_t size, Visit visit) {
  size_t at = 8;
  while (at < size) {
    if (size - at < 8) {
      Error_Report("Error attempting to load wad file: chunk header at offset %u runs past the end of the file (%u bytes)\n",
                   static_cast<unsigned>(at), static_cast<unsigned>(size));
      return false;
    }
    uint32_t id = ReadU32(data + at);
    uint32_t chunkSize = ReadU32(data + at + 4);
    if (chunkSize > size - at - 8) {
      Error_Report("Error attempting to load wad file: chunk %s at offset %u claims %u bytes, only %u remain\n",
                   ChunkName(id).text, static_cast<unsigned>(at), chunkSize, static_cast<unsigned>(size - at - 8));
      return false;
    }
    if (!visit(id, data + at + 8, chunkSize, at)) return false;
    at += 8 + static_cast<size_t>(chunkSize);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The chunk owner table

struct ChunkOwner {
  uint32_t id;
  TChunkLoader loader;
  TGameDataHook reset;
  TGameDataHook afterLoad;
};

std::vector<ChunkOwner>& Owners() {
  static std::vector<ChunkOwner> owners;
  return owners;
}

const ChunkOwner* FindOwner(uint32_t id) {
  for (const ChunkOwner& owner : Owners())
    if (owner.id == id) return &owner;
  return nullptr;
}

// Chunks whose loaders belong to other subsystems.
constexpr const char* kOwnedChunks[] = {"SPRT", "BGND", "FONT", "PATH", "TMLN", "OBJT", "ROOM", "TAGS",
                                        "LANG", "SHDR", "EMBI", "TGIN", "FEDS", "PSEM", "PSYS", "UILR",
                                        "ACRV", "SEQN", "OPTN", "SOND", "AGRP", "AUDO"};
// Chunks the second walk passes over.
constexpr const char* kSkippedChunks[] = {"STRG", "VARI", "DAFL", "EXTN", "HELP", "RASP", "PSPS", "STAT"};

bool IsOneOf(uint32_t id, const char* const* ids, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (ChunkId(ids[i]) == id) return true;
  return false;
}

TGameDataLoadCallback s_pLoadCallback = nullptr;

enum class VariablesResult { kLoaded, kTooShort, kCorrupt };
// VARI in place: ids into the use chains of the bytecode.
VariablesResult LoadVariables(uint8_t* chunk, uint32_t size, uint8_t* fileStart);

// ---------------------------------------------------------------------------
// Header

// Reads fields of a chunk; a field past the chunk's end reads 0 and marks
// the chunk short.
struct ChunkReader {
  const uint8_t* p;
  uint32_t size;
  bool ok = true;
  uint32_t U32(uint32_t at) {
    if (at > size || size - at < 4) {
      ok = false;
      return 0;
    }
    return ReadU32(p + at);
  }
  uint64_t U64(uint32_t at) { return U32(at) | static_cast<uint64_t>(U32(at + 4)) << 32; }
  void Bytes(uint32_t at, uint8_t* out, uint32_t n) {
    if (at > size || size - at < n) {
      ok = false;
      return;
    }
    memcpy(out, p + at, n);
  }
};

constexpr int32_t kMaxWindowSize = 32768;
constexpr float kMinGameSpeed = 0.001f;
constexpr float kMaxGameSpeed = 1000000.0f;

// Room order position by version: {count offset, indices offset}.
void RoomOrderPosition(uint8_t version, uint32_t* countAt, uint32_t* indicesAt) {
  uint32_t at;
  if (version < 8) at = 44;
  else if (version < 10) at = 100;
  else if (version == 10) at = 104;
  else if (version == 11) at = 112;
  else if (version == 12) at = 120;
  else if (version == 13) at = 124;
  else at = 128;
  *countAt = at;
  *indicesAt = at + 4;
}

// Takes the header fields; false after a report when the chunk is too short
// for them or a text offset is bad.
bool ReadHeader(uint32_t id, const uint8_t* chunk, uint32_t size, const FileView& file, bool roomOrder) {
  GameHeader& h = g_GameHeader;
  ChunkReader r{chunk, size};
  if (size < 2) {
    ReportCorrupt(id, "header too short");
    return false;
  }
  h.m_flagByte = chunk[0];
  h.m_version = chunk[1];
  uint8_t version = h.m_version;

  uint32_t configAt = r.U32(8);
  h.m_firstInstanceId = static_cast<int32_t>(r.U32(12));
  h.m_firstTileId = static_cast<int32_t>(r.U32(16));
  for (int i = 0; i < 5; ++i) h.m_gameWords[i] = r.U32(20 + 4 * i);
  uint32_t projectAt = r.U32(40);
  if (!r.ok) {
    ReportCorrupt(id, "header too short");
    return false;
  }
  const char* config = configAt != 0 ? file.Text(configAt) : "Default";
  const char* project = projectAt != 0 ? file.Text(projectAt) : "";
  if (config == nullptr || project == nullptr) {
    ReportCorrupt(id, "name offset outside the file");
    return false;
  }
  h.m_pConfigName = config;
  h.m_pProjectName = project;

  if (version >= 8) {
    int32_t width = static_cast<int32_t>(r.U32(60));
    int32_t height = static_cast<int32_t>(r.U32(64));
    // The window is placed and fitted with plain int arithmetic.
    if (r.ok && (width < 0 || width > kMaxWindowSize || height < 0 || height > kMaxWindowSize)) {
      ReportCorrupt(id, "window size out of range");
      return false;
    }
    h.m_windowWidth = width;
    h.m_windowHeight = height;
    uint32_t flags = r.U32(68);
    h.m_optionFlags = flags;
    if ((flags & 0x600) == 0x600) h.m_scalingMode = 4;
    else if (flags & 0x200) h.m_scalingMode = 1;
    else if (flags & 0x400) h.m_scalingMode = 2;
    else if (flags & 0x800) h.m_scalingMode = 3;
    h.m_fFlag1000 = (flags & 0x1000) != 0;
    h.m_fFlag10000 = (flags & 0x10000) != 0;
    h.m_fFlag20000 = (flags & 0x20000) != 0;
    h.m_windowFlags = g_fGameRunInAWindow ? flags & ~1u : flags;
    h.m_kept72 = r.U32(72);
    r.Bytes(76, h.m_kept76, 16);
    r.Bytes(92, h.m_kept92, 8);
  }
  if (version >= 10 && (h.m_scalingMode == 2 || h.m_scalingMode == 3)) {
    uint32_t displayAt = r.U32(100);
    if (displayAt != 0) {
      const char* display = file.Text(displayAt);
      if (display == nullptr) {
        ReportCorrupt(id, "name offset outside the file");
        return false;
      }
      h.m_pDisplayName = display;
    }
  }
  if (version >= 11) h.m_kept104 = r.U64(104);
  h.m_featureFlags = version >= 12 ? r.U64(112) : ~0ull;
  if (version >= 13) h.m_kept120 = r.U32(120);
  if (version >= 14) h.m_kept124 = r.U32(124);
  if (!r.ok) {
    ReportCorrupt(id, "header too short");
    return false;
  }

  if (!roomOrder) return true;
  uint32_t countAt, indicesAt;
  RoomOrderPosition(version, &countAt, &indicesAt);
  uint32_t count = r.U32(countAt);
  if (!r.ok || count > (size - indicesAt) / 4) {
    ReportCorrupt(id, "room order past the end of the chunk");
    return false;
  }
  MemoryManager::Free(h.m_pRoomOrder);
  h.m_pRoomOrder = nullptr;
  h.m_roomOrderCount = 0;
  if (count > 0) {
    h.m_pRoomOrder =
        static_cast<int32_t*>(MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(int32_t), kTag, __LINE__, false));
    for (uint32_t i = 0; i < count; ++i) h.m_pRoomOrder[i] = static_cast<int32_t>(ReadU32(chunk + indicesAt + 4 * i));
    h.m_roomOrderCount = static_cast<int32_t>(count);
  }
  if (version >= 14) {
    uint32_t speedAt = indicesAt + 4 * count + 40;
    uint32_t bits = r.U32(speedAt);
    if (!r.ok) {
      ReportCorrupt(id, "game speed past the end of the chunk");
      return false;
    }
    float speed;
    memcpy(&speed, &bits, sizeof speed);
    // The clock turns the rate into whole microseconds per frame and
    // frames: 0 (no target) or a rate whose period fits.
    if (!(speed == 0.0f || (speed >= kMinGameSpeed && speed <= kMaxGameSpeed))) {
      ReportCorrupt(id, "game speed out of range");
      return false;
    }
    h.m_gameSpeed = speed;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Tables of offsets and indices

// A u32 count followed by count u32 words, all inside the chunk.
bool CountedTable(uint32_t id, const uint8_t* chunk, uint32_t size, uint32_t* count) {
  if (size < 4 || ReadU32(chunk) > (size - 4) / 4) {
    ReportCorrupt(id, "count past the end of the chunk");
    return false;
  }
  *count = ReadU32(chunk);
  return true;
}

bool LoadStrings(uint32_t id, const uint8_t* chunk, uint32_t size, const FileView& file) {
  uint32_t count;
  if (!CountedTable(id, chunk, size, &count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * i);
    if (!file.Has(at, 4)) {
      ReportCorrupt(id, "string offset outside the file");
      return false;
    }
    uint64_t length = ReadU32(file.start + at);
    if (!file.Has(static_cast<uint64_t>(at) + 4, length + 1) || file.start[at + 4 + length] != 0) {
      ReportCorrupt(id, "string runs past the end of the file");
      return false;
    }
  }
  g_GameData.m_pStrings = chunk + 4;
  g_GameData.m_stringCount = count;
  return true;
}

// Rewrites code of the older bytecode format to the current opcode numbers.
void TranslateOldCode(uint8_t* code, uint32_t length) {
  static const uint8_t kNewOperation[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
  for (uint32_t at = 0; length - at >= 4 && at < length;) {
    uint32_t word = ReadU32(code + at);
    uint32_t oldByte = word >> 24;
    uint32_t operation = kNewOperation[oldByte & 0x1f];
    uint32_t translated = (operation << 24) | (word & 0xE0FFFFFFu);
    // The comparison kind is the whole old opcode byte less 0x10, top bits included.
    if (operation == 21) translated = (translated & ~0xFF00u) | (((oldByte - 0x10) & 0xff) << 8);
    WriteU32(code + at, translated);
    uint32_t operand = 0;
    if (word & 0x40000000u) {
      switch ((word >> 16) & 0xf) {
        case 0:
        case 3:
          operand = 8;
          break;
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
          operand = 4;
          break;
        default:
          break;
      }
    }
    at += 4 + operand;
  }
}

// Every CODE record lies inside the file with its name and its bytecode
// (current layout: at its relative offset; older: after the record's two
// words).
bool CodeRecordsInFile(uint32_t id, const uint8_t* chunk, uint32_t count, const FileView& file, bool current) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * i);
    if (!file.Has(at, current ? 20 : 8)) {
      ReportCorrupt(id, "code record outside the file");
      return false;
    }
    uint32_t nameAt = ReadU32(file.start + at);
    if (nameAt != 0 && FileTextAt(file.start, file.size, nameAt) == nullptr) {
      ReportCorrupt(id, "code name outside the file");
      return false;
    }
    uint32_t length = ReadU32(file.start + at + 4);
    int64_t bytes = current ? static_cast<int64_t>(at) + 12 + static_cast<int32_t>(ReadU32(file.start + at + 12))
                            : static_cast<int64_t>(at) + 8;
    if (bytes < 0 || !file.Has(static_cast<uint64_t>(bytes), length)) {
      ReportCorrupt(id, "code runs past the end of the file");
      return false;
    }
  }
  return true;
}

bool TranslateCodeChunk(uint32_t id, const uint8_t* chunk, uint32_t size, const FileView& file) {
  if (g_GameHeader.m_version >= 15 || g_GameData.m_fOldCodeTranslated) return true;
  uint32_t count;
  if (!CountedTable(id, chunk, size, &count)) return false;
  if (!CodeRecordsInFile(id, chunk, count, file, false)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * i);
    uint32_t length = ReadU32(file.start + at + 4);
    if (static_cast<int32_t>(length) > 0) TranslateOldCode(file.start + at + 8, length);
  }
  g_GameData.m_fOldCodeTranslated = true;
  return true;
}

bool LoadFeatures(uint32_t id, const uint8_t* chunk, uint32_t size, const FileView& file) {
  uint32_t count;
  if (!CountedTable(id, chunk, size, &count)) return false;
  MemoryManager::Free(g_GameData.m_ppFeatures);
  g_GameData.m_ppFeatures = nullptr;
  g_GameData.m_featureCount = 0;
  if (count == 0) return true;
  const char** names =
      static_cast<const char**>(MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(char*), kTag, __LINE__, true));
  for (uint32_t i = 0; i < count; ++i) {
    names[i] = file.Text(ReadU32(chunk + 4 + 4 * i));
    if (names[i] == nullptr) {
      MemoryManager::Free(names);
      ReportCorrupt(id, "feature name outside the file");
      return false;
    }
  }
  g_GameData.m_ppFeatures = names;
  g_GameData.m_featureCount = static_cast<int32_t>(count);
  return true;
}

// Follows a chain of uses; false when a use lies outside the file.
bool UseInFile(const FileView& file, uint64_t at, uint64_t before) { return at >= before && file.Has(at, 4); }

[[noreturn]] void FailLoad(const char* format, const char* name) {
  char text[1024];
  snprintf(text, sizeof text, format, name);
  Error_Report("%s", text);
  exit(1);
}

char* CopyText(const char* text) {
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, kTag, __LINE__, false));
  memcpy(copy, text, n);
  return copy;
}

std::string& ProgramDirectory() {
  static std::string directory;
  return directory;
}
bool s_fProgramDirectorySet = false;

// Reads a whole file into an engine block; null when it cannot be read.
uint8_t* ReadWholeFile(const char* path, size_t* size) {
  int32_t length = 0;
  char* data = LoadSave_ReadWholeFile(path, &length);
  if (data == nullptr || length < 0) {
    MemoryManager::Free(data);
    return nullptr;
  }
  *size = static_cast<size_t>(length);
  return reinterpret_cast<uint8_t*>(data);
}

bool FileExists(const char* path) { return path != nullptr && path[0] != 0 && LoadSave_PathIsFile(path); }

void FreeDebugSymbols() {
  MemoryManager::Free(g_GameData.m_pDebugData);
  g_GameData.m_pDebugData = nullptr;
  g_GameData.m_pDebugInstances = nullptr;
  g_GameCode.m_pDebugStart = nullptr;
  g_GameCode.m_debugSize = 0;
  g_GameCode.m_pDebugSource = nullptr;
  g_GameCode.m_pDebugLines = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

void GameData_RegisterChunkLoader(const char* id, TChunkLoader loader, TGameDataHook reset, TGameDataHook afterLoad) {
  if (id == nullptr || strlen(id) != 4) return;
  uint32_t key = ChunkId(id);
  for (ChunkOwner& owner : Owners()) {
    if (owner.id == key) {
      owner = ChunkOwner{key, loader, reset, afterLoad};
      return;
    }
  }
  Owners().push_back(ChunkOwner{key, loader, reset, afterLoad});
}

void GameData_ClearChunkLoaders() { Owners().clear(); }

void GameData_ReportCorrupt(const char* id, const char* what) {
  ReportCorrupt(id != nullptr && strlen(id) == 4 ? ChunkId(id) : 0, what);
}

void GameData_SetLoadCallback(TGameDataLoadCallback callback) { s_pLoadCallback = callback; }

void ProgramDirectory_Init(const char* gameFilePath) {
  if (s_fProgramDirectorySet) return;
  s_fProgramDirectorySet = true;
  std::string path = gameFilePath ? gameFilePath : "";
  size_t cut = path.rfind('/');
  if (cut == std::string::npos) cut = path.rfind('\\');
  ProgramDirectory() = cut == std::string::npos ? std::string() : path.substr(0, cut);
  std::string rule(73, '#');
  g_pDebugConsole->Output("%s\n", rule.c_str());
  g_pDebugConsole->Output("####!!!!$$$$$$ pwd - %s\n", ProgramDirectory().c_str());
  g_pDebugConsole->Output("%s\n", rule.c_str());
}

const char* ProgramDirectory_Get() { return ProgramDirectory().c_str(); }

bool DebugSymbols_Load(const char* gameFilePath) {
  FreeDebugSymbols();
  if (gameFilePath == nullptr) return false;
  std::string path = gameFilePath;
  size_t dot = path.rfind('.');
  size_t separator = path.find_last_of("/\\");
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) path.resize(dot);
  path += ".xevdebug";
  if (!FileExists(path.c_str())) return false;

  size_t size = 0;
  uint8_t* data = ReadWholeFile(path.c_str(), &size);
  if (data == nullptr) return false;
  if (size < 8 || ReadU32(data + 4) != size - 8) {
    MemoryManager::Free(data);
    return false;
  }
  const uint8_t* lines = nullptr;
  const uint8_t* source = nullptr;
  const uint8_t* instances = nullptr;
  bool walked = WalkChunks(data, size, [&](uint32_t id, uint8_t* chunk, uint32_t chunkSize, size_t) {
    g_pDebugConsole->Output("Process Chunk: %s   %d\n", ChunkName(id).text, static_cast<int>(chunkSize));
    if (id == ChunkId("DBGI")) lines = chunk;
    else if (id == ChunkId("SCPT")) source = chunk;
    else if (id == ChunkId("INST")) instances = chunk;
    return true;
  });
  // A damaged symbol file is of no use: run without it.
  if (!walked) {
    MemoryManager::Free(data);
    return false;
  }
  g_GameData.m_pDebugData = data;
  g_GameData.m_pDebugInstances = instances;
  g_GameCode.m_pDebugStart = data;
  g_GameCode.m_debugSize = size;
  g_GameCode.m_pDebugLines = lines;
  g_GameCode.m_pDebugSource = source;
  return true;
}

void RunnerLoadGame(const char* gameName) {
  g_pDebugConsole->Output("RunnerLoadGame: %s\n", gameName ? gameName : "(null)");
  CompiledCodeLink* link = CompiledCodeLink_Create();

  std::string path;
  if (link->m_pEmbeddedData == nullptr) {
    if (gameName != nullptr && gameName[0] != 0) {
      // The name as given is the installation copy (a path on the command
      // line may lie anywhere); otherwise the save area's copy.
      path = gameName;
      if (!FileExists(path.c_str())) {
        g_pDebugConsole->Output("not in bundle\n");
        char saved[4096];
        if (LoadSave_MapSavePath(saved, sizeof saved, gameName) == 0 && saved[0] != 0) path = saved;
      }
    } else {
      if (g_fHeadless) exit(1);
      char* chosen = ChooseGameFile();
      if (chosen == nullptr) exit(1);
      path = chosen;
      MemoryManager::Free(chosen);
    }
    g_pDebugConsole->Output("RunnerLoadGame() - %s\n", path.c_str());
    ProgramDirectory_Init(path.c_str());
  }

  g_pDebugConsole->Output("XevG Game launching. Game file: %s\n", path.c_str());
  size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos) {
    std::string ini = path.substr(0, separator) + "/options.ini";
    g_pDebugConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
    if (FileExists(ini.c_str())) {
      g_pDebugConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
      IniFile options(ini.c_str(), true, true);
      Options_ReadPreGraphics(&options);
      Options_ReadDefaults(&options);
    }
  }

  DebugSymbols_Load(path.c_str());

  uint8_t* data = nullptr;
  size_t size = 0;
  if (link->m_pEmbeddedData != nullptr) {
    size = link->m_embeddedSize;
    data = static_cast<uint8_t*>(MemoryManager::Alloc(size + 1, kTag, __LINE__, false));
    memcpy(data, link->m_pEmbeddedData, size);
  } else {
    int64_t t0 = Timer_GetMicroseconds();
    data = ReadWholeFile(path.c_str(), &size);
    if (data == nullptr) g_pDebugConsole->Output("FAILED to load File %s\n", path.c_str());
    g_pDebugConsole->Output("Reading File %s took %d ms\n", path.c_str(),
                            static_cast<int>((Timer_GetMicroseconds() - t0) / 1000));
  }

  if (data != nullptr) {
    MemoryManager::Free(g_GameData.m_pData);
    g_GameData.m_pData = data;
    g_GameData.m_size = size;
    MemoryManager::Free(g_GameData.m_pPath);
    g_GameData.m_pPath = CopyText(path.c_str());
    MemoryManager::Free(g_GameData.m_pGameName);
    g_GameData.m_pGameName = CopyText(gameName ? gameName : path.c_str());
    return;
  }
  char text[1024];
  snprintf(text, sizeof text, "Unable to find game!!: %s", path.c_str());
  ShowMessageBox(text);
  exit(1);
}

bool Code_Load(uint8_t* data, size_t size) {
  FileView file{data, size};
  g_GameCode.m_pFileStart = data;
  g_GameCode.m_fileSize = size;
  if (data == nullptr || size < 8) {
    Error_Report("Error attempting to load wad file with unexpected size %d szFORM %d\n", static_cast<int>(size), -1);
    return false;
  }
  uint32_t form = ReadU32(data + 4);
  if (size != static_cast<size_t>(form) + 8) {
    Error_Report("Error attempting to load wad file with unexpected size %d szFORM %d\n", static_cast<int>(size),
                 static_cast<int>(form));
    return false;
  }

  const uint8_t* codeChunk = nullptr;
  uint32_t codeCount = 0;
  bool walked = WalkChunks(data, size, [&](uint32_t id, uint8_t* chunk, uint32_t chunkSize, size_t) {
    if (chunkSize == 0) return true;
    if (id == ChunkId("STRG")) {
      g_pDebugConsole->Output("ID_STRG\n");
      return LoadStrings(id, chunk, chunkSize, file);
    }
    if (id == ChunkId("CODE")) {
      g_pDebugConsole->Output("Code_Load()\n");
      g_GameCode.m_fHasCode = true;
      uint32_t count;
      if (!CountedTable(id, chunk, chunkSize, &count)) return false;
      codeChunk = chunk;
      codeCount = count;
      if (!g_fCompiledCode) {
        g_GameCode.m_codeCount = static_cast<int32_t>(count & 0x7fffffff);
        g_GameCode.m_pCodeOffsets = chunk + 4;
      }
      return true;
    }
    if (id == ChunkId("VARI")) {
      g_pDebugConsole->Output("VARI_Load()\n");
      if (LoadVariables(chunk, chunkSize, data) == VariablesResult::kCorrupt) return false;
      g_GameData.m_pVariables = chunk;
      g_GameData.m_variablesWords = chunkSize / 4;
      return true;
    }
    if (id == ChunkId("EXTN")) {
      const ChunkOwner* owner = FindOwner(id);
      if (owner != nullptr && owner->loader != nullptr) owner->loader(chunk, chunkSize, data);
      return true;
    }
    if (id == ChunkId("GEN7") || id == ChunkId("GEN8") || id == ChunkId("GENL")) {
      g_pDebugConsole->Output("Get Header Information\n");
      if (!ReadHeader(id, chunk, chunkSize, file, false)) return false;
      g_GameCode.m_fCurrentLayout = g_GameHeader.m_version >= 15;
      g_pDebugConsole->Output("InitQTXFunctions\n");
      InitQTXFunctions();
      return true;
    }
    return true;
  });
  // The records are read with the header's layout, known once the walk is
  // done.
  if (walked && codeChunk != nullptr &&
      !CodeRecordsInFile(ChunkId("CODE"), codeChunk, codeCount, file, g_GameHeader.m_version >= 15))
    return false;
  return walked;
}

bool GEN8_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  FileView file{const_cast<uint8_t*>(fileStart), g_GameCode.m_fileSize};
  if (!ReadHeader(ChunkId("GEN8"), chunk, size, file, true)) return false;
  g_GameCode.m_fCurrentLayout = g_GameHeader.m_version >= 15;
  g_GameHeader.m_fLoaded = true;
  if (g_GameHeader.m_version >= 14) g_GameClock.SetFPS(g_GameHeader.m_gameSpeed);
  return true;
}

bool FUNC_Load(uint8_t* chunk, uint32_t size, uint8_t* fileStart) {
  FileView file{fileStart, g_GameCode.m_fileSize};
  const uint32_t id = ChunkId("FUNC");
  bool current = g_GameHeader.m_version >= 15;
  uint32_t count;
  const uint8_t* records;
  if (current) {
    if (size < 4 || ReadU32(chunk) > (size - 4) / 12) {
      ReportCorrupt(id, "count past the end of the chunk");
      return false;
    }
    count = ReadU32(chunk);
    records = chunk + 4;
  } else {
    count = size / 12;
    records = chunk;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = records + 12 * static_cast<size_t>(i);
    const char* name = file.Text(ReadU32(record));
    if (name == nullptr) {
      ReportCorrupt(id, "function name outside the file");
      return false;
    }
    int32_t index = -1;
    Function_Find(name, &index);
    if (index < 0) FailLoad("Error on load\nUnable to find function %s\n", name);
    uint32_t uses = ReadU32(record + 4);
    uint64_t use = ReadU32(record + 8);
    for (uint32_t u = 0; u < uses; ++u) {
      uint64_t operand = current ? use : use + 4;
      // The current layout reads the instruction word before the operand.
      if (!UseInFile(file, operand, current ? 4 : 0)) {
        ReportCorrupt(id, "use outside the file");
        return false;
      }
      uint8_t* at = fileStart + operand;
      int32_t distance = static_cast<int32_t>(ReadU32(at));
      uint32_t value = static_cast<uint32_t>(index);
      if (current && ReadU16(at - 4) == 0xfff5) value += 0x05000000u;
      WriteU32(at, value);
      use = static_cast<uint64_t>(static_cast<int64_t>(use) + distance);
    }
  }
  return true;
}

namespace {

VariablesResult LoadVariables(uint8_t* chunk, uint32_t size, uint8_t* fileStart) {
  FileView file{fileStart, g_GameCode.m_fileSize};
  const uint32_t id = ChunkId("VARI");
  GameDataFile& g = g_GameData;
  if (size < 32) {
    Variable_Tables_Reset(0, 0, 0);
    return VariablesResult::kTooShort;
  }
  bool current = g_GameHeader.m_version >= 15;
  uint32_t first = 0;
  uint32_t recordSize = 12;
  if (current) {
    // The counts size the variable tables: never beyond the records the
    // chunk lists.
    const uint32_t records = (size - 12) / 20;
    g.m_globalVariableCount = static_cast<int32_t>(std::min(ReadU32(chunk), records));
    uint32_t instances = std::min(ReadU32(chunk + 4), records);
    g.m_instanceVariableCount = static_cast<int32_t>(instances == 0 ? 2 : instances);
    g.m_localVariableMax = static_cast<int32_t>(ReadU32(chunk + 8));
    Variable_Tables_Reset(g.m_globalVariableCount, g.m_localVariableMax, static_cast<int32_t>((size + 7) / 20));
    first = 12;
    recordSize = 20;
  }
  for (uint32_t at = first; size - at >= recordSize; at += recordSize) {
    const uint8_t* record = chunk + at;
    uint32_t nameAt = ReadU32(record);
    if (current && nameAt == 0) break;
    const char* name = file.Text(nameAt);
    if (name == nullptr) {
      ReportCorrupt(id, "variable name outside the file");
      return VariablesResult::kCorrupt;
    }
    int32_t variable;
    uint32_t uses;
    uint64_t use;
    if (current) {
      variable = Variable_Global_FindOrAdd(name, static_cast<int32_t>(ReadU32(record + 4)),
                                           static_cast<int32_t>(ReadU32(record + 8)));
      uses = ReadU32(record + 12);
      use = ReadU32(record + 16);
    } else {
      variable = Variable_FindOrAddUser(name);
      uses = ReadU32(record + 4);
      use = ReadU32(record + 8);
    }
    if (variable < 0) FailLoad("Error on load\nUnable to find variable %s\n", name);
    const int shift = current ? 4 : 3;  // 28-bit or 29-bit distance
    for (uint32_t u = 0; u < uses; ++u) {
      if (!UseInFile(file, use + 4, 0)) {
        ReportCorrupt(id, "use outside the file");
        return VariablesResult::kCorrupt;
      }
      uint8_t* operand = fileStart + use + 4;
      uint32_t word = ReadU32(operand);
      int32_t distance = static_cast<int32_t>(word << shift) >> shift;
      WriteU32(operand, (word & 0xF8000000u) | (static_cast<uint32_t>(variable) & 0x07FFFFFFu));
      use = static_cast<uint64_t>(static_cast<int64_t>(use) + distance);
    }
  }
  return VariablesResult::kLoaded;
}

}  // namespace

bool VARI_Load(uint8_t* chunk, uint32_t size, uint8_t* fileStart) {
  return LoadVariables(chunk, size, fileStart) == VariablesResult::kLoaded;
}

bool TXTR_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  FileView file{const_cast<uint8_t*>(fileStart), g_GameCode.m_fileSize};
  const uint32_t id = ChunkId("TXTR");
  uint32_t count;
  if (!CountedTable(id, chunk, size, &count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * i);
    if (!file.Has(at, 28)) {
      ReportCorrupt(id, "texture page record outside the file");
      return false;
    }
    uint32_t length = ReadU32(file.start + at + 8);
    uint32_t image = ReadU32(file.start + at + 24);
    if (image != 0 && !file.Has(image, length)) {
      ReportCorrupt(id, "texture page image outside the file");
      return false;
    }
  }
  g_GameData.m_pTexturePages = chunk;
  g_GameData.m_texturePagesSize = size;
  // The pages become textures in the graphics layer's loader.
  const ChunkOwner* owner = FindOwner(id);
  if (owner != nullptr && owner->loader != nullptr) return owner->loader(chunk, size, fileStart);
  return true;
}

bool Wad_ProcessChunks(uint8_t* data, size_t size) {
  g_pDebugConsole->Output("initialise everything! %p, %u\n", static_cast<void*>(data), static_cast<unsigned>(size));
  s_fCorruptSeen = false;
  Script_Init();
  Object_ResetTable();
  for (const ChunkOwner& owner : Owners())
    if (owner.reset != nullptr) owner.reset();
  // The entries of an earlier load belonged to the rooms just reset.
  Code_DeleteEntries();

  if (g_pCompiledCodeLink != nullptr) CompiledCodeLink_EnterGlobals();

  for (int i = 0; i < GC_NUM_GENERATIONS; ++i) g_GCGenerations[i].m_acceptedGeneration = i;
  g_GCNewObjectGeneration = 4;
  int32_t hint = g_GameData.m_globalVariableCount > g_GameData.m_instanceVariableCount
                     ? g_GameData.m_globalVariableCount
                     : g_GameData.m_instanceVariableCount;
  GlobalObject_Create(hint);
  g_GCNewObjectGeneration = 4;
  if (g_GCMultithreaded) {
    GC_AddRoot(g_pGlobalObject);
    GC_StartThread();
  }
  if (s_pLoadCallback != nullptr) s_pLoadCallback(g_pGlobalObject);

  if (data == nullptr) {
    g_GCNewObjectGeneration = 0;
    return false;
  }
  FileView file{data, size};
  g_GameCode.m_pFileStart = data;
  g_GameCode.m_fileSize = size;

  bool result = true;
  if (size >= 8 && size == static_cast<size_t>(ReadU32(data + 4)) + 8) {
    bool walked = WalkChunks(data, size, [&](uint32_t id, uint8_t* chunk, uint32_t chunkSize, size_t) {
      ChunkName name(id);
      g_pDebugConsole->Output("Process Chunk: %s   %u  (%4.2fMB)\n", name.text, chunkSize,
                              static_cast<double>(static_cast<float>(chunkSize) / 1048576.0f));
      if (chunkSize == 0) return true;
      bool ok = true;
      if (id == ChunkId("GEN8")) ok = GEN8_Load(chunk, chunkSize, data);
      else if (id == ChunkId("GLOB") || id == ChunkId("CVEN")) {
        uint32_t count;
        ok = CountedTable(id, chunk, chunkSize, &count);
        if (ok && id == ChunkId("GLOB")) {
          g_GameCode.m_pGlobalScripts = chunk + 4;
          g_GameCode.m_globalScriptCount = static_cast<int32_t>(count & 0x7fffffff);
        } else if (ok) {
          g_GameData.m_pGameEndScripts = chunk + 4;
          g_GameData.m_gameEndScriptCount = static_cast<int32_t>(count & 0x7fffffff);
        }
      } else if (id == ChunkId("FUNC")) ok = FUNC_Load(chunk, chunkSize, data);
      else if (id == ChunkId("CODE")) ok = TranslateCodeChunk(id, chunk, chunkSize, file);
      else if (id == ChunkId("NINE")) g_pDebugConsole->Output("Nine-slice resource type not handled yet\n");
      else if (id == ChunkId("TPAG")) {
        g_GameData.m_pTextureEntries = chunk;
        g_GameData.m_textureEntriesSize = chunkSize;
      } else if (id == ChunkId("TXTR")) ok = TXTR_Load(chunk, chunkSize, data);
      else if (id == ChunkId("FEAT")) ok = LoadFeatures(id, chunk, chunkSize, file);
      else if (id == ChunkId("SCPT")) ok = SCPT_Load(chunk, chunkSize, data);
      else if (IsOneOf(id, kSkippedChunks, sizeof kSkippedChunks / sizeof *kSkippedChunks)) {
      } else if (IsOneOf(id, kOwnedChunks, sizeof kOwnedChunks / sizeof *kOwnedChunks)) {
        const ChunkOwner* owner = FindOwner(id);
        if (owner != nullptr && owner->loader != nullptr) ok = owner->loader(chunk, chunkSize, data);
      } else {
        g_pDebugConsole->Output("unknown Chunk %s:%d\n", name.text, static_cast<int>(id));
        result = false;
      }
      // A chunk that cannot be read ends the walk: later chunks may lean
      // on it.
      return ok;
    });
    if (!walked) result = false;
  }

  for (const ChunkOwner& owner : Owners())
    if (owner.afterLoad != nullptr) owner.afterLoad();
  if (g_pCompiledCodeLink != nullptr) CompiledCodeLink_LinkUp();
  g_GCNewObjectGeneration = 0;
  return result && !s_fCorruptSeen;
}

bool LoadGameData() {
  g_pDebugConsole->Output("LoadGameData()\n");
  return Wad_ProcessChunks(g_GameData.m_pData, g_GameData.m_size);
}

void GameData_Free() {
  const ChunkOwner* path = FindOwner(ChunkId("PATH"));
  if (path != nullptr && path->reset != nullptr) path->reset();
  const ChunkOwner* timelines = FindOwner(ChunkId("TMLN"));
  if (timelines != nullptr && timelines->reset != nullptr) timelines->reset();
  Sprite_FreeAll();
  Tileset_Shutdown();

  FreeDebugSymbols();
  CompiledCodeLink_Free();
  MemoryManager::Free(g_GameHeader.m_pRoomOrder);
  MemoryManager::Free(g_GameData.m_ppFeatures);
  MemoryManager::Free(g_GameData.m_pData);
  MemoryManager::Free(g_GameData.m_pPath);
  MemoryManager::Free(g_GameData.m_pGameName);
  g_GameData = GameDataFile();
  g_GameHeader = GameHeader();
  g_GameCode = GameCodeData();
}
