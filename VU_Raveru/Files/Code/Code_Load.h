// The game data file reader: finds and reads the file into memory, walks its
// chunks twice (Code_Load before the window exists, LoadGameData after the
// graphics start) and hands each chunk to the loader of its owner. Every
// offset and count read from the file is checked against the file's size.
#pragma once
#include <cstddef>
#include <cstdint>

class XevObjectBase;

// A chunk id: four ASCII letters, the first in the lowest byte.
constexpr uint32_t ChunkId(const char* letters) {
  return static_cast<uint32_t>(static_cast<uint8_t>(letters[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(letters[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(letters[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(letters[3])) << 24;
}

// A chunk's loader: (chunk data, chunk size, file start). Loaders whose
// chunk wants other arguments adapt inside.
typedef bool (*TChunkLoader)(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
typedef void (*TGameDataHook)();

// The one table of chunk owners. A subsystem registers the loader of its
// chunk id (EXTN runs in the first walk, every other id in the second) and
// may add a reset that runs before the second walk and a step that runs
// after it (before the link-up). A later registration of an id replaces the
// earlier one. A chunk that belongs to a subsystem without a registered
// loader is skipped.
void GameData_RegisterChunkLoader(const char* id, TChunkLoader loader, TGameDataHook reset = nullptr,
                                  TGameDataHook afterLoad = nullptr);
// Forgets every registration.
void GameData_ClearChunkLoaders();

// Reports a chunk that cannot be read ("Error attempting to load wad file:
// chunk ID is corrupt (WHAT)") and makes the running second walk fail, also
// from a reset or after-load step.
void GameData_ReportCorrupt(const char* id, const char* what);

// Called with the global object once the second walk has made it.
typedef void (*TGameDataLoadCallback)(XevObjectBase* globalObject);
void GameData_SetLoadCallback(TGameDataLoadCallback callback);

// What the header chunk (GEN7, GEN8, GENL) gives.
struct GameHeader {
  bool m_fLoaded = false;  // GEN8 read by the second walk
  uint8_t m_flagByte = 0;  // non-zero: message dialogs of the builtins are not shown
  uint8_t m_version = 0;   // bytecode version
  const char* m_pConfigName = "Default";
  int32_t m_firstInstanceId = 0;
  int32_t m_firstTileId = 0;
  uint32_t m_gameWords[5] = {0, 0, 0, 0, 0};  // the first is the game id
  const char* m_pProjectName = "";
  int32_t m_windowWidth = 0;
  int32_t m_windowHeight = 0;
  uint32_t m_optionFlags = 0;
  uint32_t m_windowFlags = 0;  // the option flags, bit 0 cleared in a window run
  int32_t m_scalingMode = 3;
  bool m_fFlag1000 = false;
  bool m_fFlag10000 = false;
  bool m_fFlag20000 = false;
  uint32_t m_kept72 = 0;
  uint8_t m_kept76[16] = {};
  uint8_t m_kept92[8] = {};
  const char* m_pDisplayName = "Made with Corvane";
  uint64_t m_kept104 = 0;
  uint64_t m_featureFlags = ~0ull;
  uint32_t m_kept120 = 0;
  uint32_t m_kept124 = 0;
  int32_t* m_pRoomOrder = nullptr;  // room indices in play order
  int32_t m_roomOrderCount = 0;
  float m_gameSpeed = 0.0f;  // version 14 and above
};
extern GameHeader g_GameHeader;

// -inawindow: the header's full-screen flag is not applied.
extern bool g_fGameRunInAWindow;

// The file in memory and the tables the reader keeps besides those of the
// code layer (g_GameCode).
struct GameDataFile {
  uint8_t* m_pData = nullptr;  // owned when read by RunnerLoadGame
  size_t m_size = 0;
  char* m_pPath = nullptr;
  char* m_pGameName = nullptr;
  const uint8_t* m_pStrings = nullptr;  // STRG: m_stringCount u32 offsets
  uint32_t m_stringCount = 0;
  const uint8_t* m_pVariables = nullptr;  // VARI chunk data
  uint32_t m_variablesWords = 0;
  int32_t m_globalVariableCount = 0;
  int32_t m_instanceVariableCount = 0;
  int32_t m_localVariableMax = 0;
  const uint8_t* m_pGameEndScripts = nullptr;  // CVEN: i32 code indices
  int32_t m_gameEndScriptCount = 0;
  const char** m_ppFeatures = nullptr;  // FEAT
  int32_t m_featureCount = 0;
  const uint8_t* m_pTexturePages = nullptr;  // TXTR chunk data
  uint32_t m_texturePagesSize = 0;
  const uint8_t* m_pTextureEntries = nullptr;  // TPAG chunk data
  uint32_t m_textureEntriesSize = 0;
  uint8_t* m_pDebugData = nullptr;  // the debug symbol file, when read
  const uint8_t* m_pDebugInstances = nullptr;  // its INST chunk data
  bool m_fOldCodeTranslated = false;
};
extern GameDataFile g_GameData;

// Finds and reads the game file. Does not return when it cannot be found or
// read (exit code 1). gameName: from the command line, or null.
void RunnerLoadGame(const char* gameName);
// The first walk: header, strings, code, variables, extensions; registers
// the builtins. False when the size field is wrong or the file is corrupt.
bool Code_Load(uint8_t* data, size_t size);
// The second walk over the file RunnerLoadGame read.
bool LoadGameData();
// The second walk and the link-up; false when an unknown chunk was met or
// the file is corrupt.
bool Wad_ProcessChunks(uint8_t* data, size_t size);
// Releases what the reader owns (shutdown).
void GameData_Free();

// Reads the debug symbol file beside the game file (".xevdebug"), when one
// exists; false when there is none or it is not usable.
bool DebugSymbols_Load(const char* gameFilePath);

// Chunk loaders of this reader.
bool GEN8_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
bool FUNC_Load(uint8_t* chunk, uint32_t size, uint8_t* fileStart);
bool VARI_Load(uint8_t* chunk, uint32_t size, uint8_t* fileStart);
bool TXTR_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);

// The game folder: the game file's path up to its last separator ("" when
// it has none).
void ProgramDirectory_Init(const char* gameFilePath);
const char* ProgramDirectory_Get();
