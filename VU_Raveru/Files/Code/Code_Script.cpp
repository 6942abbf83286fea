#include "VU_Raveru/Files/Code/Code_Script.h"

#include "VU_Raveru/Platform/ByteRead.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

RValue* g_pCurrentArgs = nullptr;
int32_t g_CurrentArgCount = 0;
GameCodeData g_GameCode;
VMDispatchHandlers g_VMHandlers = {};

CCode* g_pFirstCode = nullptr;
int32_t g_TotalCodeBlocks = 0;

CScript** g_ppScripts = nullptr;
int32_t g_ScriptCount = 0;
int32_t g_ScriptCapacity = 0;
char** g_ppScriptNames = nullptr;
int32_t g_ScriptNameCount = 0;
CCode** g_ppGlobalScripts = nullptr;
int32_t g_GlobalScriptCount = 0;

struct VMPreparedTables {
  VMHandler* m_pHandlers;
  int32_t* m_pPositions;
  int32_t m_instructionCount;
  int32_t m_size;  // bytes of code the tables cover
  int32_t m_users;
  void* m_pDecoded;
};

namespace {

constexpr const char* kScriptMainTag = "VU_Raveru\\Files\\Script\\Script_Main";
constexpr const char* kVMBufferTag = "VU_Raveru\\Files\\Code\\VMBuffer";
constexpr const char* kScriptPrefix = "qtx_Script_";
constexpr size_t kScriptPrefixLength = 11;


// Whether [p, p + length) lies inside the game data file. With no file
// extent known, offsets cannot be checked and are trusted.
bool InGameFile(const uint8_t* p, size_t length) {
  const GameCodeData& g = g_GameCode;
  if (g.m_pFileStart == nullptr || g.m_fileSize == 0) return true;
  if (p < g.m_pFileStart) return false;
  size_t offset = static_cast<size_t>(p - g.m_pFileStart);
  return offset <= g.m_fileSize && length <= g.m_fileSize - offset;
}
// A text of the game data file at a non-zero offset that ends inside the
// file, or null; trusted, as above, when no file extent is known.
const char* GameFileText(const uint8_t* fileStart, uint32_t offset) {
  const GameCodeData& g = g_GameCode;
  if (offset == 0 || fileStart == nullptr) return nullptr;
  if (fileStart != g.m_pFileStart || g.m_fileSize == 0) return reinterpret_cast<const char*>(fileStart + offset);
  return FileTextAt(fileStart, g.m_fileSize, offset);
}
bool InDebugFile(const uint8_t* p, size_t length) {
  const GameCodeData& g = g_GameCode;
  if (g.m_pDebugStart == nullptr || p < g.m_pDebugStart) return false;
  size_t offset = static_cast<size_t>(p - g.m_pDebugStart);
  return offset <= g.m_debugSize && length <= g.m_debugSize - offset;
}

// Prepared-code map: code start to its shared tables.
struct CodeStartHash {
  static int32_t Hash(const void* p) {
    return static_cast<int32_t>((static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)) + 1u) & 0x7fffffffu);
  }
  static bool Equal(const void* a, const void* b) { return a == b; }
};
using PreparedCodeMap = CHashMap<const void*, VMPreparedTables*, CodeStartHash>;
PreparedCodeMap& PreparedCode() {
  static PreparedCodeMap map(8);
  return map;
}

// Script caches; both remember misses.
using ScriptByFunctionMap = CHashMap<void*, CScript*, CHashMapPointerHash>;
using ScriptByCodeIndexMap = CHashMap<int32_t, CScript*, CHashMapIntHash>;
ScriptByFunctionMap* s_pScriptByFunction = nullptr;
ScriptByCodeIndexMap* s_pScriptByCodeIndex = nullptr;

void ForgetScriptCaches() {
  delete s_pScriptByFunction;
  s_pScriptByFunction = nullptr;
  delete s_pScriptByCodeIndex;
  s_pScriptByCodeIndex = nullptr;
}

std::unordered_map<std::string, int32_t>& ScriptNameMap() {
  static std::unordered_map<std::string, int32_t> map;
  return map;
}

int32_t s_ScriptNameCapacity = 0;

void AppendScriptName(const char* name) {
  if (g_ScriptNameCount >= s_ScriptNameCapacity) {
    s_ScriptNameCapacity = s_ScriptNameCapacity > 0 ? s_ScriptNameCapacity * 2 : 16;
    MemoryManager_Resize(g_ppScriptNames, static_cast<size_t>(s_ScriptNameCapacity) * sizeof(char*),
                         kScriptMainTag, 93);
  }
  size_t n = strlen(name);
  char* copy = static_cast<char*>(MemoryManager::Alloc(n + 1, kScriptMainTag, 93, false));
  memcpy(copy, name, n + 1);
  g_ppScriptNames[g_ScriptNameCount++] = copy;
}

void FreeScriptNames() {
  for (int32_t i = 0; i < g_ScriptNameCount; ++i) MemoryManager::Free(g_ppScriptNames[i]);
  MemoryManager::Free(g_ppScriptNames);
  g_ppScriptNames = nullptr;
  g_ScriptNameCount = 0;
  s_ScriptNameCapacity = 0;
}

// Bytes of an instruction's operand: bit 30 set, by data type (bits 16-19).
int32_t OperandSize(uint32_t word) {
  if ((word & 0x40000000u) == 0) return 0;
  switch ((word >> 16) & 0xf) {
    case 0:
    case 3:
      return 8;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
      return 4;
    default:
      return 0;
  }
}

constexpr uint32_t kOpPop = 0x05;
constexpr uint32_t kOpConv = 0x07;
constexpr uint32_t kOpCall = 0x19;

VMHandler ChooseHandler(const uint8_t* code, int32_t position, int32_t size, uint32_t word) {
  uint32_t opcode = (word >> 24) & 0x1f;
  uint32_t type1 = (word >> 16) & 0xf;
  uint32_t type2 = (word >> 20) & 0xf;
  bool hasOperand = (word & 0x40000000u) != 0;
  if (opcode == kOpPop && type1 == 5 && type2 == 5 && static_cast<int16_t>(word & 0xffff) == -7 && hasOperand &&
      g_VMHandlers.m_localStore)
    return g_VMHandlers.m_localStore;
  if (opcode == kOpConv && (word & 0xf00) == 0 && ((word >> 16) & 0xff) == 0x52 && g_VMHandlers.m_intToVariable)
    return g_VMHandlers.m_intToVariable;
  if (opcode == kOpCall && type1 == 2 && hasOperand && position + 8 <= size) {
    int32_t target = static_cast<int32_t>(ReadU32(code + position + 4));
    // Only indexes that name a registered builtin take the direct form.
    if (target >= 0 && target < FUNCTION_INDEX_SCRIPT) {
      if (target < g_BuiltinFunctionCount && g_VMHandlers.m_builtinCall) return g_VMHandlers.m_builtinCall;
    } else if (target >= FUNCTION_INDEX_SCRIPT && target <= FUNCTION_INDEX_EXTENSION && target != 499999 &&
               g_VMHandlers.m_scriptCall) {
      return g_VMHandlers.m_scriptCall;
    }
  }
  return g_VMHandlers.m_opcode[opcode];
}

void SetLastErrorText(const char* text) {
  RValue_Release(&g_ErrorLast);
  RValue_InitUndefined(&g_ErrorLast);
  g_ErrorLast.flags = 0;
  RValue_SetString(&g_ErrorLast, text);
}

// Slot of a script number or function index, or -1.
int32_t SlotOf(int32_t number) {
  int32_t slot = number >= FUNCTION_INDEX_SCRIPT ? number - FUNCTION_INDEX_SCRIPT : number;
  return slot >= 0 && slot < g_ScriptCount ? slot : -1;
}

// Saves the current arguments, sets this call's, restores on every exit.
class CurrentArgsScope {
 public:
  CurrentArgsScope(RValue* args, int32_t count) : m_pSaved(g_pCurrentArgs), m_savedCount(g_CurrentArgCount) {
    g_pCurrentArgs = args;
    g_CurrentArgCount = count;
  }
  ~CurrentArgsScope() {
    g_pCurrentArgs = m_pSaved;
    g_CurrentArgCount = m_savedCount;
  }
  CurrentArgsScope(const CurrentArgsScope&) = delete;
  CurrentArgsScope& operator=(const CurrentArgsScope&) = delete;

 private:
  RValue* m_pSaved;
  int32_t m_savedCount;
};

class StackTraceScope {
 public:
  StackTraceScope(const char* name, int32_t line) { StackTrace_Push(&m_record, name, line); }
  ~StackTraceScope() { StackTrace_Pop(&m_record); }
  StackTraceScope(const StackTraceScope&) = delete;
  StackTraceScope& operator=(const StackTraceScope&) = delete;

 private:
  StackTraceRecord m_record;
};

}  // namespace

// ---------------------------------------------------------------------------
// VMBuffer

VMBuffer::~VMBuffer() {
  ReleaseTables();
  if (m_pCode != nullptr && !m_fCodeInFile) MemoryManager::Free(m_pCode);
  m_pCode = nullptr;
}

namespace {
// The interpreter's data, made once per prepared tables.
void PrepareDecoded(VMBuffer* buffer, VMPreparedTables* tables) {
  if (tables->m_pDecoded == nullptr && g_VMHandlers.m_pBuildDecoded != nullptr)
    tables->m_pDecoded = g_VMHandlers.m_pBuildDecoded(buffer);
  buffer->m_pDecoded = tables->m_pDecoded;
}
}  // namespace

void VMBuffer::Prepare() {
  if (m_pTables != nullptr) {
    if (m_pDecoded == nullptr) PrepareDecoded(this, m_pTables);
    return;
  }
  PreparedCodeMap& map = PreparedCode();
  VMPreparedTables** shared = map.Find(m_pCode);
  // Tables are shared only over the same bytes of code.
  if (shared && (*shared)->m_size == m_size) {
    m_pTables = *shared;
    ++m_pTables->m_users;
    m_pHandlers = m_pTables->m_pHandlers;
    m_pPositions = m_pTables->m_pPositions;
    PrepareDecoded(this, m_pTables);
    return;
  }

  const uint8_t* code = m_pCode;
  int32_t size = m_pCode != nullptr && m_size > 0 ? m_size : 0;
  int32_t count = 0;
  for (int32_t position = 0; position + 4 <= size;) {
    position += 4 + OperandSize(ReadU32(code + position));
    ++count;
  }

  VMPreparedTables* tables = new VMPreparedTables;
  tables->m_instructionCount = count;
  tables->m_size = m_size;
  tables->m_users = 1;
  tables->m_pDecoded = nullptr;
  tables->m_pHandlers = static_cast<VMHandler*>(
      MemoryManager::Alloc(static_cast<size_t>(count + 1) * sizeof(VMHandler), kVMBufferTag, 159, true));
  int32_t words = size / 4 + 1;
  tables->m_pPositions =
      static_cast<int32_t*>(MemoryManager::Alloc(static_cast<size_t>(words) * sizeof(int32_t), kVMBufferTag, 160, false));
  for (int32_t i = 0; i < words; ++i) tables->m_pPositions[i] = -1;

  int32_t number = 0;
  for (int32_t position = 0; position + 4 <= size; ++number) {
    uint32_t word = ReadU32(code + position);
    tables->m_pPositions[position / 4] = number;
    tables->m_pHandlers[number] = ChooseHandler(code, position, size, word);
    position += 4 + OperandSize(word);
  }

  if (!shared) map.Insert(m_pCode, tables);
  m_pTables = tables;
  m_pHandlers = tables->m_pHandlers;
  m_pPositions = tables->m_pPositions;
  PrepareDecoded(this, tables);
}

void VMBuffer::ReleaseTables() {
  VMPreparedTables* tables = m_pTables;
  m_pTables = nullptr;
  m_pHandlers = nullptr;
  m_pPositions = nullptr;
  m_pDecoded = nullptr;
  if (tables == nullptr || --tables->m_users > 0) return;
  PreparedCodeMap& map = PreparedCode();
  VMPreparedTables** entry = map.Find(m_pCode);
  if (entry != nullptr && *entry == tables) map.Remove(m_pCode);
  MemoryManager::Free(tables->m_pHandlers);
  MemoryManager::Free(tables->m_pPositions);
  if (tables->m_pDecoded != nullptr && g_VMHandlers.m_pFreeDecoded != nullptr)
    g_VMHandlers.m_pFreeDecoded(tables->m_pDecoded);
  delete tables;
}

int32_t VMBuffer_CountInstructions(const VMBuffer* buffer) {
  return buffer->m_pTables != nullptr ? buffer->m_pTables->m_instructionCount : 0;
}

// ---------------------------------------------------------------------------
// CCode

CCode::CCode(int32_t index, int32_t kind) {
  m_kind = kind + 1;
  RValue_InitUnset(&m_value);
  m_value.flags = 0;
  m_CodeIndex = index & 0x7fffffff;
  m_flags = index & static_cast<int32_t>(0x80000000u);

  const GameCodeData& g = g_GameCode;
  if (g_fCompiledCode) {
    m_pCompiled = CompiledCode_Get(m_CodeIndex);
    if (m_pCompiled != nullptr) {
      m_pName = m_pCompiled->m_pName;
      if (m_pName != nullptr &&
          (strncmp(m_pName, "qtx_Script", 10) == 0 || strncmp(m_pName, "qtx_GlobalScript", 16) == 0))
        m_offset = 1;
    }
  } else if (m_CodeIndex < g.m_codeCount && g.m_pCodeOffsets != nullptr && g.m_pFileStart != nullptr) {
    const uint8_t* record = g.m_pFileStart + ReadU32(g.m_pCodeOffsets + 4 * static_cast<size_t>(m_CodeIndex));
    const size_t recordSize = g.m_fCurrentLayout ? 20 : 8;
    if (InGameFile(record, recordSize)) {
      m_pName = GameFileText(g.m_pFileStart, ReadU32(record));
      uint32_t length = ReadU32(record + 4);
      const uint8_t* bytes;
      int32_t localCount = 0;
      int32_t argumentWord = 0;
      if (g.m_fCurrentLayout) {
        localCount = ReadU16(record + 8);
        argumentWord = ReadU16(record + 10);
        int32_t relative = static_cast<int32_t>(ReadU32(record + 12));
        bytes = record + 12 + relative;
        m_localCount = static_cast<uint16_t>(localCount);
        m_argumentCount = static_cast<uint16_t>(argumentWord & 0x1fff);
        m_offset = static_cast<int32_t>(ReadU32(record + 16));
        m_flags |= (argumentWord >> 13) & 7;
      } else {
        bytes = record + 8;
      }
      // Code that would run past the file is not taken.
      if (length <= 0x7fffffffu && InGameFile(bytes, length)) {
        m_pVM = new VMBuffer;
        m_pVM->m_size = static_cast<int32_t>(length);
        m_pVM->m_localCount = localCount;
        m_pVM->m_argumentWord = argumentWord;
        m_pVM->m_pCode = const_cast<uint8_t*>(bytes);
        m_pVM->m_fCodeInFile = true;
      }
    }
    // Source text and line table from the debug symbol file.
    if (g.m_pDebugSource != nullptr && InDebugFile(g.m_pDebugSource, 4) &&
        static_cast<uint32_t>(m_CodeIndex) < ReadU32(g.m_pDebugSource) &&
        InDebugFile(g.m_pDebugSource + 4 + 4 * static_cast<size_t>(m_CodeIndex), 4)) {
      const uint8_t* holder = g.m_pDebugStart + ReadU32(g.m_pDebugSource + 4 + 4 * static_cast<size_t>(m_CodeIndex));
      if (InDebugFile(holder, 4)) {
        const uint8_t* text = g.m_pDebugStart + ReadU32(holder);
        if (InDebugFile(text, 1)) {
          m_pSourceText = reinterpret_cast<const char*>(text);
          m_pSource = m_pSourceText;
        }
      }
    }
    if (g.m_pDebugLines != nullptr && InDebugFile(g.m_pDebugLines, 4)) {
      const uint8_t* lines = g.m_pDebugLines;
      uint32_t mapped = ReadU32(lines);
      if (static_cast<uint32_t>(m_CodeIndex) < mapped && InDebugFile(lines + 4, 4 * static_cast<size_t>(mapped) + 4)) {
        uint32_t table = ReadU32(lines + 4 + 4 * static_cast<size_t>(m_CodeIndex));
        const uint8_t* tables = lines + 4 + 4 * static_cast<size_t>(mapped);
        uint32_t tableCount = ReadU32(tables);
        if (table < tableCount && InDebugFile(tables + 4 + 4 * static_cast<size_t>(table), 4)) {
          const uint8_t* lineTable = g.m_pDebugStart + ReadU32(tables + 4 + 4 * static_cast<size_t>(table));
          if (InDebugFile(lineTable, 4)) {
            uint32_t entries = ReadU32(lineTable);
            if (entries <= 0x1fffffffu && InDebugFile(lineTable + 4, 4 * static_cast<size_t>(entries))) {
              m_pVMDebugInfo = new VMBuffer;
              m_pVMDebugInfo->m_size = static_cast<int32_t>(entries * 4);
              m_pVMDebugInfo->m_pCode = const_cast<uint8_t*>(lineTable + 4);
              m_pVMDebugInfo->m_fCodeInFile = true;
            }
          }
        }
      }
    }
  }

  m_pNext = g_pFirstCode;
  g_pFirstCode = this;
  ++g_TotalCodeBlocks;
}

CCode::~CCode() {
  if (!m_fDetached) {
    for (CCode** link = &g_pFirstCode; *link != nullptr; link = &(*link)->m_pNext) {
      if (*link == this) {
        *link = m_pNext;
        --g_TotalCodeBlocks;
        break;
      }
    }
  }
  RValue_Destroy(&m_value);
  delete m_pVM;
  delete m_pVMDebugInfo;
}

// ---------------------------------------------------------------------------
// CScript and the script table

CScript::~CScript() { delete m_pCode; }

void Script_Init() {
  if (g_ppScripts == nullptr) return;
  g_pDebugConsole->Output("Script_Init called with Script_Main_number %d\n", g_ScriptCount);
  FreeScriptNames();
  MemoryManager::Free(g_ppScripts);
  g_ppScripts = nullptr;
  g_ScriptCount = 0;
  g_ScriptCapacity = 0;
  ScriptNameMap().clear();
  ForgetScriptCaches();
}

bool SCPT_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  uint32_t count = size >= 4 ? ReadU32(chunk) : 0;
  // Never read offsets past the chunk.
  if (size >= 4 && count > (size - 4) / 4) count = (size - 4) / 4;
  if (count > 0x7fffffffu / sizeof(CScript*)) count = 0;

  MemoryManager_Resize(g_ppScripts, static_cast<size_t>(count) * sizeof(CScript*), kScriptMainTag, 79);
  g_ScriptCount = static_cast<int32_t>(count);
  g_ScriptCapacity = static_cast<int32_t>(count);

  for (int32_t i = 0; i < g_ScriptCount; ++i) {
    if (g_ScriptNameCount != i) Error_Report("Script_Main_names mismatch");
    uint32_t offset = ReadU32(chunk + 4 + 4 * static_cast<size_t>(i));
    const uint8_t* record = fileStart + offset;
    if (offset == 0 || !InGameFile(record, 8)) {
      g_ppScripts[i] = nullptr;
      AppendScriptName("Missing Func");
      continue;
    }
    uint32_t nameOffset = ReadU32(record);
    const char* name = nameOffset != 0 ? GameFileText(fileStart, nameOffset) : "";
    if (name == nullptr) {
      g_ScriptCount = i;
      GameData_ReportCorrupt("SCPT", "script name outside the file");
      return false;
    }
    CScript* script = new CScript(name);
    script->m_CodeIndex = static_cast<int32_t>(ReadU32(record + 4));
    g_ppScripts[i] = script;
    AppendScriptName(name);
    ScriptNameMap()[name] = i;
  }
  return true;
}

bool Script_Prepare() {
  MethodPrototype_Get();

  for (int32_t i = 0; i < g_ScriptCount; ++i) {
    CScript* script = g_ppScripts[i];
    if (script == nullptr) continue;
    if (g_fCompiledCode) {
      script->m_pCompiled = CompiledCode_Get(script->m_CodeIndex & 0x7fffffff);
      continue;
    }
    if (!g_GameCode.m_fHasCode) {
      char text[1024];
      snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", script->m_pName ? script->m_pName : "",
               Error_GetLastText());
      Error_Report("%s", text);
      return false;
    }
    delete script->m_pCode;
    script->m_pCode = new CCode(script->m_CodeIndex);
  }
  // Compiled entries are set now: earlier misses are no longer true.
  ForgetScriptCaches();

  // Waiting for the debugger to connect belongs to the debugger link; it
  // has no connection to wait for yet.

  const GameCodeData& g = g_GameCode;
  if (g.m_pGlobalScripts != nullptr && g.m_globalScriptCount > 0) {
    MemoryManager_Resize(g_ppGlobalScripts,
                         static_cast<size_t>(g_GlobalScriptCount + g.m_globalScriptCount) * sizeof(CCode*),
                         kScriptMainTag, 180);
    CInstance* global = reinterpret_cast<CInstance*>(g_pGlobalObject);
    for (int32_t i = 0; i < g.m_globalScriptCount; ++i) {
      if (New_Room == ROOM_CHANGE_QUIT) break;
      int32_t codeIndex = static_cast<int32_t>(ReadU32(g.m_pGlobalScripts + 4 * static_cast<size_t>(i)));
      CCode* code = new CCode(codeIndex);
      g_ppGlobalScripts[g_GlobalScriptCount++] = code;
      struct Result {
        RValue v;
        Result() {
          RValue_InitUndefined(&v);
          v.flags = 0;
        }
        ~Result() { RValue_Destroy(&v); }
      } result;
      Code_ExecuteOrReport(global, global, code, &result.v, 0);
    }
  }
  return true;
}

void Script_Free() {
  g_pDebugConsole->Output("Script_Free called with %d and global %d\n", g_ScriptCount, g_GlobalScriptCount);
  for (int32_t i = 0; i < g_ScriptCount; ++i) delete g_ppScripts[i];
  MemoryManager::Free(g_ppScripts);
  g_ppScripts = nullptr;
  g_ScriptCount = 0;
  g_ScriptCapacity = 0;
  FreeScriptNames();
  for (int32_t i = 0; i < g_GlobalScriptCount; ++i) delete g_ppGlobalScripts[i];
  MemoryManager::Free(g_ppGlobalScripts);
  g_ppGlobalScripts = nullptr;
  g_GlobalScriptCount = 0;
  ScriptNameMap().clear();
  // The caches would point at destroyed scripts.
  ForgetScriptCaches();
}

CScript* Script_Get(int32_t number) {
  if (number < 0 || number >= g_ScriptCount) return nullptr;
  return g_ppScripts[number];
}

bool Script_Exists(int32_t number) {
  int32_t slot = SlotOf(number);
  return slot >= 0 && g_ppScripts[slot] != nullptr;
}

int32_t Script_GetCount() { return g_ScriptCount; }

int32_t Script_Find(const char* name) {
  if (name == nullptr) return -1;
  auto& map = ScriptNameMap();
  auto found = map.find(name);
  return found != map.end() ? found->second : -1;
}

int32_t Script_FindByName(const char* name) {
  if (name == nullptr) return -1;
  std::string prefixed = std::string(kScriptPrefix) + name;
  for (int32_t i = g_ScriptCount - 1; i >= 0; --i) {
    const CScript* script = g_ppScripts[i];
    if (script == nullptr || script->m_pName == nullptr) continue;
    if (strcmp(script->m_pName, prefixed.c_str()) == 0 || strcmp(script->m_pName, name) == 0)
      return FUNCTION_INDEX_SCRIPT + i;
  }
  return -1;
}

const char* Script_GetName(int32_t number) {
  int32_t slot = SlotOf(number);
  const CScript* script = slot >= 0 ? g_ppScripts[slot] : nullptr;
  if (script == nullptr || script->m_pName == nullptr) return "<undefined>";
  const char* name = script->m_pName;
  if (strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0) name += kScriptPrefixLength;
  return name;
}

CScript* Script_FindByFunction(PFUNC_QTX function) {
  void* key = reinterpret_cast<void*>(function);
  if (s_pScriptByFunction == nullptr) s_pScriptByFunction = new ScriptByFunctionMap(8);
  if (CScript** cached = s_pScriptByFunction->Find(key)) return *cached;
  CScript* found = nullptr;
  for (int32_t i = 0; i < g_ScriptCount && found == nullptr; ++i) {
    CScript* script = g_ppScripts[i];
    if (script != nullptr && script->m_pCompiled != nullptr && script->m_pCompiled->m_pFunction == function)
      found = script;
  }
  s_pScriptByFunction->Insert(key, found);
  return found;
}

CScript* Script_FindByCodeIndex(int32_t codeIndex) {
  if (s_pScriptByCodeIndex == nullptr) s_pScriptByCodeIndex = new ScriptByCodeIndexMap(8);
  if (CScript** cached = s_pScriptByCodeIndex->Find(codeIndex)) return *cached;
  CScript* found = nullptr;
  for (int32_t i = 0; i < g_ScriptCount && found == nullptr; ++i) {
    CScript* script = g_ppScripts[i];
    if (script == nullptr) continue;
    int32_t index = script->m_pCode != nullptr ? script->m_pCode->m_CodeIndex : (script->m_CodeIndex & 0x7fffffff);
    if (index == codeIndex) found = script;
  }
  s_pScriptByCodeIndex->Insert(codeIndex, found);
  return found;
}

void Script_GetIds(std::vector<int32_t>& ids) {
  for (int32_t i = 0; i < g_ScriptCount; ++i) ids.push_back(FUNCTION_INDEX_SCRIPT + i);
}

bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result, RValue* args) {
  CurrentArgsScope currentArgs(args, argc);

  if (index >= FUNCTION_INDEX_SCRIPT) {
    int32_t slot = index - FUNCTION_INDEX_SCRIPT;
    if (slot >= g_ScriptCount) return false;
    CScript* script = g_ppScripts[slot];
    if (script == nullptr) return false;
    if (CCode* code = script->m_pCode) {
      if (code->m_pCompiled != nullptr || (code->m_pVM != nullptr && code->m_pVM->m_size == 0)) return true;
      if (!Code_ExecuteOrError(self, other, code, result, argc)) {
        char text[1024];
        snprintf(text, sizeof text, "In script %s:\n%s", script->m_pName ? script->m_pName : "<undefined>",
                 Error_GetLastText());
        SetLastErrorText(text);
        return false;
      }
      return true;
    }
    // A script whose row was never found has nothing to call.
    if (script->m_pCompiled == nullptr || script->m_pCompiled->m_pFunction == nullptr) return false;
    RValue* local[16];
    std::vector<RValue*> heap;
    RValue** pointers = local;
    if (argc > 16) {
      heap.resize(static_cast<size_t>(argc));
      pointers = heap.data();
    }
    for (int32_t i = 0; i < argc; ++i) pointers[i] = &args[i];
    script->m_pCompiled->m_pFunction(self, other, *result, argc, argc > 0 ? pointers : nullptr);
    return true;
  }

  if (index < 0 || index >= g_BuiltinFunctionCount) return false;
  const BuiltinFunctionEntry* row = &g_pBuiltinFunctions[index];
  StackTraceScope trace(row->m_pName, -1);
  CurrentBuiltinScope current(row);
  row->m_pFunction(result, self, other, argc, args);
  return true;
}

bool Script_RunWithArgList(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                           const ScriptArgList* list) {
  // Never more arguments than the list holds.
  RValue* values = list != nullptr ? list->m_pValues : nullptr;
  int32_t available = list != nullptr && values != nullptr ? list->m_count : 0;
  if (argc > available) argc = available;
  if (argc < 0) argc = 0;
  return Script_Run(index, self, other, argc, result, values);
}
