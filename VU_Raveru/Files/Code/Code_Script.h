// Code entries (CCode), their bytecode buffers (VMBuffer), script records
// (CScript) and the script table: lookups by name, function, code index,
// running a script or builtin by function index, and script preparation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "VU_Raveru/Files/Code/ObjectModel.h"

struct CompiledCodeEntry;

// The arguments of the running call: the interpreter, the argument
// variables and Script_Run keep them up to date.
extern RValue* g_pCurrentArgs;
extern int32_t g_CurrentArgCount;

// What the data file reader keeps for code: the file in memory, the CODE
// chunk, the GLOB list and the debug symbol file's tables. Offsets in the
// file count from m_pFileStart; those of the debug symbol file from
// m_pDebugStart.
struct GameCodeData {
  const uint8_t* m_pFileStart = nullptr;
  size_t m_fileSize = 0;
  bool m_fHasCode = false;        // the file carries a CODE chunk
  bool m_fCurrentLayout = true;   // bytecode version 15 and above
  int32_t m_codeCount = 0;        // CODE records
  const uint8_t* m_pCodeOffsets = nullptr;  // m_codeCount u32 offsets
  const uint8_t* m_pGlobalScripts = nullptr;  // GLOB: i32 code indices
  int32_t m_globalScriptCount = 0;
  const uint8_t* m_pDebugStart = nullptr;
  size_t m_debugSize = 0;
  const uint8_t* m_pDebugSource = nullptr;  // debug SCPT chunk data
  const uint8_t* m_pDebugLines = nullptr;   // DBGI chunk data
};
extern GameCodeData g_GameCode;

// Interpreter handlers are opaque here; the interpreter fills the slots.
typedef void (*VMHandler)();
struct VMDispatchHandlers {
  VMHandler m_opcode[32];         // by opcode (bits 24 to 28)
  VMHandler m_localStore;         // pop of a local with both types 5
  VMHandler m_intToVariable;      // conv int to variable
  VMHandler m_builtinCall;        // call of a builtin by index
  VMHandler m_scriptCall;         // call of a script by index
  // The interpreter's own per-code data (its decoded instructions), made
  // once when a code start is prepared and freed with the tables.
  void* (*m_pBuildDecoded)(const class VMBuffer* buffer);
  void (*m_pFreeDecoded)(void* data);
};
extern VMDispatchHandlers g_VMHandlers;

// Prepared dispatch tables of one code start, shared by every buffer over
// that code and freed with its last user.
struct VMPreparedTables;

class VMBuffer {
 public:
  VMBuffer() = default;
  virtual ~VMBuffer();
  VMBuffer(const VMBuffer&) = delete;
  VMBuffer& operator=(const VMBuffer&) = delete;

  // Builds the handler array and position map, or takes over those of a
  // buffer over the same code. Nothing to do when prepared.
  void Prepare();
  // Lets go of the prepared tables.
  void ReleaseTables();

  int32_t m_size = 0;          // bytes of code
  int32_t m_localCount = 0;
  int32_t m_argumentWord = 0;  // low 13 bits argument count, top 3 flags
  uint8_t* m_pCode = nullptr;
  // The code lies in the game data file or the debug symbol file, which
  // free it (possibly before this buffer goes); otherwise it is the
  // buffer's own block.
  bool m_fCodeInFile = false;
  VMHandler* m_pHandlers = nullptr;  // one per instruction and one more
  int32_t* m_pPositions = nullptr;   // per code word: instruction number or -1
  VMPreparedTables* m_pTables = nullptr;
  void* m_pDecoded = nullptr;  // the interpreter's data of the prepared tables
};

// Instructions in a prepared buffer's handler array.
int32_t VMBuffer_CountInstructions(const VMBuffer* buffer);

class CCode {
 public:
  // index: code index with bit 31 a flag; kind: 0 or 1 (stored + 1).
  CCode(int32_t index, int32_t kind = 0);
  virtual ~CCode();
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  CCode* m_pNext = nullptr;
  int32_t m_kind = 0;
  int32_t m_state = 1;
  const char* m_pSourceText = "";
  int32_t m_reserved[4] = {0, 0, 0, 0};
  RValue m_value;  // constant entries (kind 3)
  VMBuffer* m_pVM = nullptr;
  VMBuffer* m_pVMDebugInfo = nullptr;  // over the debug line table
  const char* m_pSource = "";          // read by error reports
  const char* m_pName = nullptr;
  int32_t m_CodeIndex = 0;
  const CompiledCodeEntry* m_pCompiled = nullptr;
  bool m_fDetached = false;  // not in the list of code entries
  // Compiled: 1 for a script body, else 0. Interpreted: offset of this
  // code inside its shared bytecode block.
  int32_t m_offset = 0;
  uint16_t m_localCount = 0;
  uint16_t m_argumentCount = 0;
  int32_t m_flags = 0;  // argument-word flags in bits 0-2, bit 31 from the index
  XevObjectBase* m_pStatic = nullptr;  // static struct, made on first use
};

// The list of code entries, newest first, and its length.
extern CCode* g_pFirstCode;
extern int32_t g_TotalCodeBlocks;

struct CScript {
  explicit CScript(const char* name) : m_pName(name) {}
  virtual ~CScript();
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;

  CCode* GetCode() { return m_pCode; }

  CCode* m_pCode = nullptr;                       // interpreter mode
  const CompiledCodeEntry* m_pCompiled = nullptr;  // compiled mode
  XevObjectBase* m_pStatic = nullptr;             // static struct, made on first use
  int32_t m_CodeIndex = 0;                        // bit 31: constructor mark
  const char* m_pName;
};

// Arguments held by a list record.
struct ScriptArgList {
  int32_t m_count;
  RValue* m_pValues;
};

void Script_Init();
bool SCPT_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
bool Script_Prepare();
void Script_Free();

CScript* Script_Get(int32_t number);
// number: a script number or a function index (100000 + n).
bool Script_Exists(int32_t number);
int32_t Script_GetCount();
// Slot of exactly that name, or -1.
int32_t Script_Find(const char* name);
// 100000 + the last slot named "qtx_Script_" + name or name; -1.
int32_t Script_FindByName(const char* name);
// Name without "qtx_Script_"; "<undefined>" for an empty or missing slot.
const char* Script_GetName(int32_t number);
CScript* Script_FindByFunction(PFUNC_QTX function);
CScript* Script_FindByCodeIndex(int32_t codeIndex);
// Appends 100000 + slot for every slot.
void Script_GetIds(std::vector<int32_t>& ids);

// Runs script (index >= 100000) or builtin (index below 100000) with a
// contiguous argument array; true on success.
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result, RValue* args);
bool Script_RunWithArgList(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                           const ScriptArgList* list);

// The script table's slots and names (read by the debugger).
extern CScript** g_ppScripts;
extern int32_t g_ScriptCount;
extern int32_t g_ScriptCapacity;
extern char** g_ppScriptNames;
extern int32_t g_ScriptNameCount;
// Code entries of the global scripts.
extern CCode** g_ppGlobalScripts;
extern int32_t g_GlobalScriptCount;
