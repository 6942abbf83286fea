#include "VU_Raveru/Files/Extension/Extension_Interface.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

namespace {

const char kSource[] = "VU_Raveru\\Files\\Extension\\Extension_Interface";

// A 32-bit variable the engine neither reads nor writes.
int32_t g_ReservedWord = 0;

void DebugPrint(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_pDebugConsole->Output("%s", text);
}

void ReleasePrint(const char* format, ...) {
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  const int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  g_pOutputConsole->Output("%s", text.c_str());
}

void ReportError(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Error_Report("%s", text);
}

void* Alloc(size_t size) { return MemoryManager::Alloc(size, kSource, __LINE__, false); }
void* Realloc(void* block, size_t size) { return MemoryManager::ReAlloc(block, size, kSource, __LINE__, false); }
void Free(void* block) { MemoryManager::Free(block); }

void* ArgPointer(RValue* args, int index) { return BuiltinArg_GetPointer(args, index); }

bool ValueBool(const RValue* v) { return RValue_ToBool(v); }
double ValueReal(const RValue* v) { return RValue_AsReal(v); }

int64_t ValuePointer(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL: return static_cast<int64_t>(v->val);
    case VALUE_STRING: return v->pStr && v->pStr->m_pText ? static_cast<int64_t>(strtoull(v->pStr->m_pText, nullptr, 16)) : 0;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_INT64: return v->v64;
    case VALUE_INT32:
    case VALUE_REF: return static_cast<int64_t>(v->v32);
    case VALUE_UNDEFINED: Error_Report("PTR argument is undefined"); return 0;
    case VALUE_UNSET: Error_Report("PTR argument is unset"); return 0;
    default: Error_Report("PTR argument incorrect type %d", static_cast<int>(RValue_Kind(v))); return 0;
  }
}

int64_t ValueInt64(const RValue* v) { return RValue_ToInt64(v); }
int32_t ValueInt32(const RValue* v) { return RValue_ToInt32(v); }
int32_t ValueHash(const RValue* v) { return RValue_Hash32(v); }

void ArraySet(RValue* variable, const RValue* value, int32_t index) {
  RValue_ArraySet(variable, value, g_pCurrentSelf, index);
}
bool ArrayGet(RValue* result, RValue* array, int32_t index) {
  return RValue_ArrayGet(result, array, g_pCurrentSelf, index, false, false);
}
void ValueCopy(RValue* destination, const RValue* source) { RValue_Assign(destination, source); }
int32_t ValueKind(const RValue* v) { return static_cast<int32_t>(RValue_Kind(v)); }
int32_t ValueFree(RValue* v) {
  RValue_Release(v);
  RValue_InitUndefined(v);
  return 0;
}
void ValueSetRealArray(RValue* value, int32_t count, const double* reals) {
  RValue_Release(value);
  RValue_MakeArray(value, count);
  for (int32_t i = 0; i < count; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(value, i), reals[i]);
}

int32_t ScriptFind(const char* name) { return name ? Script_FindByName(name) : -1; }
bool ScriptRun(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* args, RValue* result) {
  return Script_Run(index, self, other, argc, result, args);
}
int32_t FunctionFind(const char* name) {
  int32_t index = -1;
  Function_Find(name, &index);
  return index;
}

int32_t RequestId(HTTP_REQ_CONTEXT* record) { return record ? record->m_id : -1; }
int32_t HttpGet(const char* url, TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup, void* user) {
  return RequestId(LoadSave_HttpGet(url, finish, cleanup, user, 0));
}
int32_t HttpPost(const char* url, const char* body, TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup,
                 void* user) {
  return RequestId(LoadSave_HttpPost(url, body, finish, cleanup, user, 0));
}
int32_t HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                    TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup, void* user, int32_t bodyLength) {
  return RequestId(LoadSave_HttpRequest(url, method, headers, body, finish, cleanup, user, 0, bodyLength, false));
}

// Sprites made from a download need the sprite table, which is not built
// yet: no sprite is made and no event is queued.
int32_t SpriteAddHandler(HTTP_REQ_CONTEXT*, void*, int32_t*) { return -1; }
void SpriteAddCleanup(HTTP_REQ_CONTEXT*) {}
void* SpriteAddRequest(int32_t* sprite, int32_t, int32_t, int32_t, int32_t) {
  if (sprite) *sprite = -1;
  return nullptr;
}

int64_t TimeMicroseconds() { return Timer_GetMicroseconds(); }
void SleepMicroseconds(int64_t microseconds) { Timer_Sleep(microseconds, false); }

void* MutexCreate(const char* name) { return new Mutex(name ? name : "ExtensionMutex"); }
void MutexDestroy(void* mutex) { delete static_cast<Mutex*>(mutex); }
void MutexLock(void* mutex) {
  if (mutex) static_cast<Mutex*>(mutex)->Lock();
}
void MutexUnlock(void* mutex) {
  if (mutex) static_cast<Mutex*>(mutex)->Unlock();
}

// The buffer table is not built yet: no index names a buffer.
bool BufferGetContent(int32_t, void** block, int32_t* size) {
  if (block) *block = nullptr;
  if (size) *size = 0;
  return false;
}
int32_t BufferWriteContent(int32_t, int32_t, const void*, int32_t, bool, bool) { return -1; }
int32_t BufferCreate(int32_t, int32_t, int32_t) { return -1; }
IBuffer* BufferGet(int32_t) { return nullptr; }
int32_t BufferPosition(IBuffer* buffer) { return buffer ? static_cast<int32_t>(buffer->m_Position) : 0; }
void* BufferData(IBuffer* buffer) { return buffer ? buffer->m_pData : nullptr; }

int32_t DsListCreate() { return DsList_Create(); }

// Destroys the structures marked as nested in the values of a container.
void FreeNestedValue(RValue* v) {
  if (v->kind & (DS_MARK_MAP | DS_MARK_LIST)) Ds_DestroyNested(v);
}
void DsMapFreeNested(int32_t index) {
  DsMutexScope lock;
  CDS_Map* map = DsMap_GetByIndex(index);
  if (!map) return;
  for (const RValue* key = map->FindFirst(); key; key = map->FindNext(key))
    if (DsMapEntry* e = map->Find(key)) FreeNestedValue(&e->m_value);
}
void DsListFreeNested(int32_t index) {
  DsMutexScope lock;
  CDS_List* list = DsList_GetByIndex(index);
  if (!list) return;
  for (int32_t i = 0; i < list->Size(); ++i)
    if (RValue* item = list->GetItem(i)) FreeNestedValue(item);
}

bool BundleFilePath(char* out, int32_t size, const char* name) {
  LoadSave_MapBundlePath(out, size, name);
  return out[0] != '\0';
}
bool SaveFilePath(char* out, int32_t size, const char* name) { return LoadSave_MapSavePath(out, size, name) >= 0; }

bool Base64Encode(const void* source, size_t size, char* out, size_t outSize) {
  const size_t groups = (size + 2) / 3;
  if (outSize < 4 || outSize / 4 - 1 < groups) return false;
  Base64_EncodeToBuffer(static_cast<const uint8_t*>(source), static_cast<int32_t>(size), out,
                        static_cast<int32_t>(outSize));
  return true;
}

void AllowDirectory(PathAllowEntry** list, const char* path) {
  if (path && !PathAllowList_ContainsDirectory(*list, path)) PathAllowList_Add(list, path, 1);
}
void AllowFile(PathAllowEntry** list, const char* path) {
  if (path && !PathAllowList_Contains(*list, path)) PathAllowList_Add(list, path, 0);
}
void AllowReadDirectory(const char* path) { AllowDirectory(&g_pReadAllowList, path); }
void AllowReadFile(const char* path) { AllowFile(&g_pReadAllowList, path); }
void AllowWriteDirectory(const char* path) { AllowDirectory(&g_pWriteAllowList, path); }
void AllowWriteFile(const char* path) { AllowFile(&g_pWriteAllowList, path); }
bool ReadDirectoryAllowed(const char* path) { return path && PathAllowList_ContainsDirectory(g_pReadAllowList, path); }
bool WritePathAllowed(const char* path) { return path && PathAllowList_Contains(g_pWriteAllowList, path); }
void AllowRead(const char* path, bool directory) {
  if (directory) AllowReadDirectory(path);
  else AllowReadFile(path);
}
bool DirectoryExistsSlot(const char* path) { return path && DirectoryExists(path); }

bool DsMapAddBool(int32_t map, const char* key, bool value) { return DsMap_TryAddBool(map, key, value ? 1 : 0); }
void DsMapDestroy(int32_t map) { DestroyDsMap(map, true); }

// Struct builders on the struct a value holds.
XevObjectBase* StructOf(RValue* value) {
  return value && RValue_Kind(value) == VALUE_OBJECT ? value->pObj : nullptr;
}
void StructCreate(RValue* value) {
  RValue_Release(value);
  RValue_SetNewPlainObject(value);
}
void StructAddBool(RValue* value, const char* name, bool member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMemberBool(name, member ? 1 : 0);
}
void StructAddReal(RValue* value, const char* name, double member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMemberReal(name, member);
}
void StructAddInt(RValue* value, const char* name, int32_t member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMemberInt(name, member);
}
void StructAddValue(RValue* value, const char* name, const RValue* member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMember(name, member);
}
void StructAddString(RValue* value, const char* name, const char* member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMemberString(name, member);
}
void StructAddInt64(RValue* value, const char* name, int64_t member) {
  if (XevObjectBase* s = StructOf(value)) s->AddMemberInt64(name, member);
}
RValue* StructGetMember(RValue* value, const char* name) {
  XevObjectBase* s = StructOf(value);
  return s && name ? s->FindMember(name) : nullptr;
}
// Fills names (room for *count) with the member names; *count becomes the
// number written; the member count is returned.
int32_t StructGetKeys(RValue* value, const char** names, int32_t* count) {
  XevObjectBase* s = StructOf(value);
  const int32_t room = count ? *count : 0;
  int32_t members = 0;
  for (int32_t i = 0; s && s->m_pVars && i < s->m_pVars->m_curSize; ++i) {
    const CVariableMap::Element& e = s->m_pVars->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue) continue;
    if (names && members < room) names[members] = Variable_GetName(e.m_key);
    ++members;
  }
  if (count) *count = members < room ? members : room;
  return members;
}
RValue* ArgStruct(RValue* args, int index) { return BuiltinArg_GetStruct(args, index) ? &args[index] : nullptr; }

void ExtensionOptionValue(RValue* result, const char* extension, const char* option) {
  Extension_GetOptionValue(Extension_FindPackage(extension), option, result);
}
// Texts live until the end of the frame.
const char* FrameText(const char* text) {
  const size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(Nursery_Alloc(n));
  memcpy(copy, text, n);
  return copy;
}
const char* ExtensionOptionString(const char* extension, const char* option) {
  RValue value = RValue_Undefined();
  ExtensionOptionValue(&value, extension, option);
  const char* text = nullptr;
  if (RValue_Kind(&value) == VALUE_STRING) text = FrameText(value.pStr->m_pText);
  RValue_Destroy(&value);
  return text;
}
double ExtensionOptionReal(const char* extension, const char* option) {
  RValue value = RValue_Undefined();
  ExtensionOptionValue(&value, extension, option);
  const uint32_t kind = RValue_Kind(&value);
  const double real = kind == VALUE_REAL || kind == VALUE_BOOL ? value.val : 0.0;
  RValue_Destroy(&value);
  return real;
}
const char* ExtensionVersion(const char* extension) {
  RValue value = RValue_Undefined();
  Extension_GetVersion(Extension_FindPackage(extension), &value);
  const char* text = RValue_Kind(&value) == VALUE_STRING ? FrameText(value.pStr->m_pText) : nullptr;
  RValue_Destroy(&value);
  return text;
}

bool HeaderFlagBit16() { return g_GameHeader.m_fFlag10000; }
int32_t ArrayLength(const RValue* value) {
  if (!value || RValue_Kind(value) != VALUE_ARRAY || !value->pArr) return -1;
  return value->pArr->m_length;
}

}  // namespace

void Extension_FillRunnerInterface(XevRunnerInterface* t) {
  *t = XevRunnerInterface{
      DebugPrint,          ReleasePrint,       ShowMessageBox,     ReportError,
      Alloc,               Realloc,            Free,               String_Duplicate,
      BuiltinArg_GetBool,  BuiltinArg_GetFloat, BuiltinArg_GetReal, BuiltinArg_GetInt32,
      BuiltinArg_GetUInt32, BuiltinArg_GetInt64, ArgPointer,        BuiltinArg_GetNumberOrPointer,
      BuiltinArg_GetString, ValueBool,         ValueReal,          ValuePointer,
      ValueInt64,          ValueInt32,         ValueHash,          ArraySet,
      ArrayGet,            ValueCopy,          ValueKind,          ValueFree,
      RValue_SetString,    ValueSetRealArray,  ScriptFind,         ScriptRun,
      FunctionFind,        HttpGet,            HttpPost,           HttpRequest,
      SpriteAddHandler,    SpriteAddCleanup,   SpriteAddRequest,   TimeMicroseconds,
      SleepMicroseconds,   MutexCreate,        MutexDestroy,       MutexLock,
      MutexUnlock,         QueueAsyncEventMap, QueueAsyncEventBuffer, DsMap_CreateWithEntries,
      DsMap_AddReal,       DsMap_AddString,    DsMap_AddInt64,     BufferGetContent,
      BufferWriteContent,  BufferCreate,       &g_ReservedWord,    HttpRequest_Counter(),
      DsListCreate,        DsMap_AddList,      DsList_AddMap,      DsMapFreeNested,
      DsListFreeNested,    LoadSave_BundleFileExists, BundleFilePath, LoadSave_SaveFileExists,
      SaveFilePath,        Base64Encode,       DsList_AddInt64,    AllowReadDirectory,
      AllowReadFile,       AllowWriteDirectory, AllowWriteFile,    RValue_KindName,
      DsMapAddBool,        DsMap_AddValue,     DsMapDestroy,       StructCreate,
      StructAddBool,       StructAddReal,      StructAddInt,       StructAddValue,
      StructAddString,     ReadDirectoryAllowed, WritePathAllowed, AllowRead,
      DirectoryExistsSlot, BufferGet,          BufferPosition,     BufferData,
      GetSavePrePend,      StructAddInt,       StructAddInt64,     StructGetMember,
      StructGetKeys,       ArgStruct,          ExtensionOptionValue, ExtensionOptionString,
      ExtensionOptionReal, HeaderFlagBit16,    ArrayLength,        ExtensionVersion,
  };
}
