#include "VU_Raveru/Files/Buffer/Buffer_Table.h"

#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

#define BUFFER_TABLE_TAG "VU_Raveru\\Files\\Buffer\\Buffer_Table"

IBuffer** g_ppBuffers = nullptr;
int32_t g_BufferCapacity = 0;
BufferGroupOptions g_BufferGroupOptions;

namespace {

// Held by a slot between its claim and the store of its buffer.
char s_reservedMark;
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(&s_reservedMark);

// Per slot: how many buffers the slot has held. Asynchronous loads keep
// the count they saw, so that a buffer made later in the same slot is not
// taken for theirs.
uint32_t* s_pSerials = nullptr;

// The open group and the nodes waiting for its end (newest first).
char* s_pGroupName = nullptr;
BufferAsyncNode* s_pPendingLoads = nullptr;
BufferAsyncNode* s_pPendingSaves = nullptr;

char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, BUFFER_TABLE_TAG, __LINE__, false));
  memcpy(copy, text, n);
  return copy;
}

void ReplaceText(char** slot, const char* text) {
  if (*slot != nullptr) MemoryManager::Free(*slot);
  *slot = CopyText(text);
}

void FreeNodes(BufferAsyncNode* node) {
  while (node != nullptr) {
    BufferAsyncNode* next = node->m_pNext;
    if (node->m_pFileName != nullptr) MemoryManager::Free(node->m_pFileName);
    if (node->m_pData != nullptr) MemoryManager::Free(node->m_pData);
    MemoryManager::Free(node);
    node = next;
  }
}

BufferAsyncNode* NewNode(int32_t buffer, const char* fileName, int32_t size, int32_t offset, void* user) {
  BufferAsyncNode* node =
      static_cast<BufferAsyncNode*>(MemoryManager::Alloc(sizeof(BufferAsyncNode), BUFFER_TABLE_TAG, __LINE__, true));
  node->m_buffer = buffer;
  node->m_pFileName = CopyText(fileName != nullptr ? fileName : "");
  node->m_size = size;
  node->m_offset = offset;
  node->m_pUserData = user;
  node->m_serial = Buffer_SlotSerial(buffer);
  return node;
}

// The buffer a node was queued for, or null when it is gone.
IBuffer* NodeBuffer(const BufferAsyncNode* node) {
  IBuffer* buffer = Buffer_GetByIndex(node->m_buffer);
  if (buffer == nullptr || s_pSerials[node->m_buffer] != node->m_serial) return nullptr;
  return buffer;
}

// Gives back the reference a load node took on its buffer.
void ReleaseLoadReference(const BufferAsyncNode* node) {
  if (node->m_buffer < 0 || node->m_buffer >= g_BufferCapacity) {
    g_pDebugConsole->Output("Attempting to dec buffer ref count on buffer with invalid index %d\n", node->m_buffer);
    return;
  }
  IBuffer* buffer = NodeBuffer(node);
  if (buffer == nullptr) {
    g_pDebugConsole->Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n",
                            node->m_buffer);
    return;
  }
  if (--buffer->m_RefCount < 0) g_pDebugConsole->Output("Decrementing buffer ref count to less than zero\n");
}

// A file name that does not name a place of its own: shorter than three
// characters, or not starting with a drive, a separator or "\\?\".
bool IsRelativeName(const char* name) {
  if (strlen(name) < 3) return true;
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':' &&
      (name[2] == '\\' || name[2] == '/'))
    return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  return strncmp(name, "\\\\?\\", 4) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

Mutex* Buffer_AllocMutex() {
  static Mutex* mutex = new Mutex("Buffer_Alloc");
  return mutex;
}

// The frame loop's main lock is that mutex.
Mutex* Buffer_FrameMutex() { return Run_GetMainLock(); }

int32_t Buffer_AllocSlot() {
  ScopedMutex lock(Buffer_AllocMutex());
  for (int32_t i = 0; i < g_BufferCapacity; ++i) {
    if (g_ppBuffers[i] == nullptr) {
      g_ppBuffers[i] = kReserved;
      return i;
    }
  }
  int32_t old = g_BufferCapacity;
  int32_t grown = old == 0 ? 32 : old * 2;
  MemoryManager_Resize(g_ppBuffers, static_cast<size_t>(grown) * sizeof(IBuffer*), BUFFER_TABLE_TAG, __LINE__);
  MemoryManager_Resize(s_pSerials, static_cast<size_t>(grown) * sizeof(uint32_t), BUFFER_TABLE_TAG, __LINE__);
  g_BufferCapacity = grown;
  g_ppBuffers[old] = kReserved;
  return old;
}

int32_t Buffer_Insert(IBuffer* buffer) {
  int32_t slot = Buffer_AllocSlot();
  ++s_pSerials[slot];
  g_ppBuffers[slot] = buffer;
  return slot;
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
  if (type < eBuffer_Fixed || type > eBuffer_VBuffer) {
    Error_Report("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                 "buffer_vbuffer");
    return -1;
  }
  IBuffer* buffer = type == eBuffer_Fast ? static_cast<IBuffer*>(new Buffer_Fast(size, type, alignment))
                                         : static_cast<IBuffer*>(new Buffer_Standard(size, type, alignment));
  return Buffer_Insert(buffer);
}

int32_t Buffer_CreateFromMemory(void* block, int32_t size, bool owns, int32_t type, int32_t alignment) {
  IBuffer* buffer;
  if (type == eBuffer_Fast) {
    buffer = new Buffer_Fast(size, type, alignment);
    buffer->WriteArray(eBuffer_U8, static_cast<const uint8_t*>(block), size);
  } else {
    buffer = new Buffer_Standard(block, size, type, alignment, owns);
  }
  buffer->m_UsedSize = static_cast<uint32_t>(buffer->m_Size);
  return Buffer_Insert(buffer);
}

IBuffer* Buffer_GetByIndex(int32_t index) {
  if (index < 0 || index >= g_BufferCapacity) return nullptr;
  IBuffer* buffer = g_ppBuffers[index];
  return buffer == kReserved ? nullptr : buffer;
}

uint32_t Buffer_SlotSerial(int32_t index) {
  return index >= 0 && index < g_BufferCapacity ? s_pSerials[index] : 0;
}

void Buffer_Delete(int32_t index) {
  ScopedMutex lock(Buffer_AllocMutex());
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) return;
  g_ppBuffers[index] = nullptr;
  delete buffer;
}

void Buffer_DeleteAll() {
  for (int32_t i = 0; i < g_BufferCapacity; ++i) {
    IBuffer* buffer = Buffer_GetByIndex(i);
    g_ppBuffers[i] = nullptr;
    delete buffer;
  }
}

int32_t Buffer_GetStats(int32_t* highestIndex, int32_t* capacity) {
  int32_t live = 0, highest = -1;
  for (int32_t i = 0; i < g_BufferCapacity; ++i) {
    if (Buffer_GetByIndex(i) == nullptr) continue;
    ++live;
    highest = i;
  }
  if (highestIndex != nullptr) *highestIndex = highest;
  if (capacity != nullptr) *capacity = g_BufferCapacity;
  return live;
}

int32_t Buffer_WriteArrayByIndex(int32_t index, const uint8_t* bytes, int32_t count) {
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) {
    Error_Report("Illegal Buffer Index %d", index);
    return -1;
  }
  return buffer->WriteArray(eBuffer_U8, bytes, count);
}

int32_t buffer_write_direct(int32_t index, int32_t dataType, const RValue* value) {
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) {
    Error_Report("Illegal Buffer Index %d", index);
    return -1;
  }
  return buffer->Write(dataType, value);
}

void Buffer_MakeHandle(RValue* result, int32_t index) {
  RValue_Destroy(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_BUFFER) << 32) | static_cast<uint32_t>(index));
}

// ---------------------------------------------------------------------------
// Asynchronous requests

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT() {
  FreeNodes(m_pFirst);
  m_pFirst = nullptr;
  if (m_pGroupName != nullptr) MemoryManager::Free(m_pGroupName);
  m_pGroupName = nullptr;
}

bool BufferAsync_GroupOpen() { return s_pGroupName != nullptr; }

namespace {
// The buffer a load or save is queued for; null (reported) when the open
// group already holds requests of the other kind or the slot is free.
IBuffer* QueueTarget(int32_t index, bool groupAllowed, const BufferAsyncNode* otherKind) {
  if (groupAllowed && otherKind != nullptr) {
    Error_Report("mixing async save and loads in the same group");
    return nullptr;
  }
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) Error_Report("Illegal Buffer Index %d", index);
  return buffer;
}
}  // namespace

int32_t Buffer_LoadAsync(int32_t index, const char* fileName, int32_t offset, int32_t size, THttpFinish finish,
                         void* user, void* pathContext, bool groupAllowed, const char* groupName) {
  IBuffer* buffer = QueueTarget(index, groupAllowed, s_pPendingSaves);
  if (buffer == nullptr) return -1;
  ++buffer->m_RefCount;
  BufferAsyncNode* node = NewNode(index, fileName, size, offset, user);
  if (groupAllowed) {
    node->m_pNext = s_pPendingLoads;
    s_pPendingLoads = node;
    if (BufferAsync_GroupOpen()) return -1;
    return BufferAsync_Start(false, node, groupName != nullptr ? groupName : "default", false, finish, pathContext,
                             true);
  }
  return BufferAsync_Start(false, node, groupName != nullptr ? groupName : "default", false, finish, pathContext,
                           false);
}

int32_t Buffer_SaveAsync(int32_t index, const char* fileName, int32_t offset, int32_t size, THttpFinish finish,
                         void* user, void* pathContext, bool groupAllowed, const char* groupName) {
  IBuffer* buffer = QueueTarget(index, groupAllowed, s_pPendingLoads);
  if (buffer == nullptr) return -1;
  int64_t used = buffer->m_UsedSize;
  int64_t from = offset < 0 ? 0 : offset;
  if (from > used) from = used;
  int64_t count = size;
  if (count < 0 || count > used - from) count = used - from;
  BufferAsyncNode* node = NewNode(index, fileName, static_cast<int32_t>(count), static_cast<int32_t>(from), user);
  node->m_pData = static_cast<uint8_t*>(
      MemoryManager::Alloc(static_cast<size_t>(count > 0 ? count : 1), BUFFER_TABLE_TAG, __LINE__, false));
  if (count > 0) memcpy(node->m_pData, buffer->m_pData + from, static_cast<size_t>(count));
  if (groupAllowed && BufferAsync_GroupOpen()) {
    node->m_pNext = s_pPendingSaves;
    s_pPendingSaves = node;
    return -1;
  }
  return BufferAsync_Start(true, node, groupName != nullptr ? groupName : "default", false, finish, pathContext,
                           groupAllowed);
}

int32_t BufferAsync_Start(bool save, BufferAsyncNode* first, const char* groupName, bool group, THttpFinish finish,
                          void* pathContext, bool clearPending) {
  if (clearPending) {
    // The nodes now belong to this request.
    s_pPendingLoads = nullptr;
    s_pPendingSaves = nullptr;
  }
  if (!save) {
    int32_t files = 0;
    for (BufferAsyncNode* n = first; n != nullptr; n = n->m_pNext) ++files;
    int32_t bundleFiles = 0;
    if (files > 1) {
      for (BufferAsyncNode* n = first; n != nullptr; n = n->m_pNext) {
        g_pDebugConsole->Output("LOAD: checking file %s\n", n->m_pFileName);
        if (bundleFiles == 0 && LoadSave_BundleFileExists(n->m_pFileName)) bundleFiles = 1;
      }
    }
    g_pDebugConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", files, bundleFiles);
    if (bundleFiles != 0) {
      // The request is refused: its buffers are given back, so that they
      // can still be deleted.
      for (BufferAsyncNode* n = first; n != nullptr; n = n->m_pNext) ReleaseLoadReference(n);
      FreeNodes(first);
      Error_Report("Do not mix buffer loads from bundle and savedata in one group.");
      return -1;
    }
  }
  ASYNC_SAVE_LOAD_REQ_CONTEXT* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(
      nullptr, 0, finish != nullptr ? finish : BufferAsync_OnFinish, nullptr,
      first != nullptr ? first->m_pUserData : nullptr, true);
  request->m_pFirst = first;
  request->m_pGroupName = CopyText(groupName);
  request->m_fSave = save;
  request->m_fGroup = group;
  request->m_fNoGroupName = groupName == nullptr || groupName[0] == 0;
  request->m_pPathContext = pathContext;
  request->m_pPerPass = BufferAsync_Process;
  return request->m_id;
}

void BufferAsync_Process(HTTP_REQ_CONTEXT* base) {
  ASYNC_SAVE_LOAD_REQ_CONTEXT* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (request->m_status == HTTP_STATUS_FINISHED) return;
  const char* group = request->m_pGroupName != nullptr ? request->m_pGroupName : "";
  std::string folder;
  if (request->m_fSave) {
    char mapped[1024];
    if (group[0] != 0 && LoadSave_MapSavePath(mapped, sizeof mapped, group) == 0) folder = mapped;
  } else {
    folder = group;
  }
  const bool useFolder = !folder.empty() && !request->m_fNoGroupName;
  for (BufferAsyncNode* node = request->m_pFirst; node != nullptr; node = node->m_pNext) {
    const char* name = node->m_pFileName;
    std::string path = useFolder && IsRelativeName(name) ? folder + (request->m_fSave ? "\\" : "/") + name : name;
    if (request->m_fSave) {
      if (!LoadSave_WriteSaveFile(path.c_str(), node->m_pData, node->m_size)) request->m_result = 0;
      continue;
    }
    int32_t length = 0;
    char* bytes = nullptr;
    for (const char* tryName : {path.c_str(), name}) {
      if (LoadSave_SaveFileExists(tryName))
        bytes = LoadSave_ReadSaveFile(tryName, &length);
      else
        bytes = LoadSave_ReadBundleFile(tryName, &length);
      if (bytes != nullptr || path == name) break;
    }
    if (bytes == nullptr) {
      request->m_result = 0;
      continue;
    }
    IBuffer* buffer = NodeBuffer(node);
    if (buffer != nullptr)
      Buffer_CopyMemory(buffer, reinterpret_cast<uint8_t*>(bytes), length, 0, node->m_size, node->m_offset, true,
                        false, false);
    MemoryManager::Free(bytes);
  }
  request->m_status = HTTP_STATUS_FINISHED;
}

int32_t BufferAsync_OnFinish(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex) {
  ASYNC_SAVE_LOAD_REQ_CONTEXT* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (!request->m_fSave)
    for (BufferAsyncNode* node = request->m_pFirst; node != nullptr; node = node->m_pNext) ReleaseLoadReference(node);
  *mapIndex = DsMap_CreateWithEntries(3, "id", static_cast<double>(request->m_id), static_cast<const char*>(nullptr),
                                      "status", static_cast<double>(request->m_result),
                                      static_cast<const char*>(nullptr), "error",
                                      static_cast<double>(request->m_error), static_cast<const char*>(nullptr));
  return BUFFER_ASYNC_EVENT;
}

// ---------------------------------------------------------------------------
// Groups

bool BufferAsync_GroupBegin(const char* name) {
  if (BufferAsync_GroupOpen()) {
    Error_Report("only one buffer group at a time");
    return false;
  }
  if (name == nullptr || strpbrk(name, " \t\r\n\\/") != nullptr) {
    Error_Report("Group name should not contain whitespace or slash characters.");
    return false;
  }
  s_pGroupName = CopyText(name);
  return true;
}

int32_t BufferAsync_GroupEnd() {
  if (!BufferAsync_GroupOpen()) {
    Error_Report("no matching buffer_group_begin");
    return -1;
  }
  if (s_pPendingLoads == nullptr && s_pPendingSaves == nullptr) {
    Error_Report("no content in group to save");
    return -1;
  }
  // The group closes whatever the request makes of it.
  struct NameGuard {
    char* m_pName;
    ~NameGuard() { MemoryManager::Free(m_pName); }
  } name{s_pGroupName};
  s_pGroupName = nullptr;
  g_BufferGroupOptions.m_accountIndex = -1;
  if (s_pPendingLoads != nullptr)
    return BufferAsync_Start(false, s_pPendingLoads, name.m_pName, true, BufferAsync_OnFinish, nullptr, true);
  return BufferAsync_Start(true, s_pPendingSaves, name.m_pName, true, BufferAsync_OnFinish, nullptr, true);
}

int32_t BufferAsync_GroupOption(const char* name, const RValue* value) {
  RValue* arg = const_cast<RValue*>(value);
  BufferGroupOptions& o = g_BufferGroupOptions;
  static const char* const kTitleOptions[4] = {"ps4_titleid", "ps4_fingerprint", "ps5_titleid", "ps5_fingerprint"};
  if (strcmp(name, "subtitle") == 0 || strcmp(name, "slottitle") == 0) {
    ReplaceText(name[1] == 'u' ? &o.m_pSubtitle : &o.m_pSlotTitle, BuiltinArg_GetString(arg, 0));
    return 1;
  }
  for (int i = 0; i < 4; ++i) {
    if (strcmp(name, kTitleOptions[i]) != 0) continue;
    const char* text = BuiltinArg_GetString(arg, 0);
    ReplaceText(&o.m_pTexts[i], nullptr);
    if (text[0] != 0) o.m_pTexts[i] = CopyText(text);
    return 1;
  }
  if (strcmp(name, "showdialog") == 0) {
    o.m_fShowDialog = BuiltinArg_GetBool(arg, 0);
    return 1;
  }
  struct IntOption {
    const char* name;
    int32_t* slot;
  } const ints[] = {{"savepadindex", &o.m_savePadIndex},
                    {"saveslotsize", &o.m_saveSlotSize},
                    {"vita_outofspace_msg", &o.m_vitaOutOfSpaceMessage},
                    {"accountindex", &o.m_accountIndex},
                    {"ps_create_backup", &o.m_psCreateBackup}};
  for (const IntOption& option : ints) {
    if (strcmp(name, option.name) != 0) continue;
    *option.slot = BuiltinArg_GetInt32(arg, 0);
    return 0;
  }
  if (strcmp(name, "ps5_nospace_dialog") == 0 || strcmp(name, "ps5_retrysavewhennospace") == 0) {
    (strcmp(name, "ps5_nospace_dialog") == 0 ? o.m_fPs5NoSpaceDialog : o.m_fPs5RetryWhenNoSpace) =
        BuiltinArg_GetInt32(arg, 0) != 0;
    return 0;
  }
  if (strcmp(name, "temprloc") == 0) {
    PathAllowList_Add(&g_pWriteAllowList, BuiltinArg_GetString(arg, 0), 1);
    return 0;
  }
  g_pDebugConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", name);
  return 0;
}

void BufferAsync_Reset() {
  FreeNodes(s_pPendingLoads);
  FreeNodes(s_pPendingSaves);
  s_pPendingLoads = nullptr;
  s_pPendingSaves = nullptr;
  if (s_pGroupName != nullptr) MemoryManager::Free(s_pGroupName);
  s_pGroupName = nullptr;
}
