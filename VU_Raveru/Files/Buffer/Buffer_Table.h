// The buffer table: buffer numbers are slots of one growing array of
// buffer objects. Also the asynchronous saves and loads of buffers, alone
// or in named groups, whose results reach scripts as async event 72.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Http/Http_Request.h"

class IBuffer;
class Mutex;

// Ref types of buffers and of the handles the buffer builtins accept.
constexpr uint32_t REFTYPE_BUFFER = 0x8000001;
constexpr uint32_t REFTYPE_VERTEX_BUFFER = 0x8000002;
constexpr uint32_t REFTYPE_SURFACE = 0x8000004;
// The async event of buffer saves and loads.
constexpr int32_t BUFFER_ASYNC_EVENT = 72;

// The table: slots (null when free) and their count.
extern IBuffer** g_ppBuffers;
extern int32_t g_BufferCapacity;
// "Buffer_Alloc": slot claims and deletions. "g_pBufferMutex": held by the
// frame loop around each frame; extension callbacks take it before they
// touch buffer bytes. Both made on first use.
Mutex* Buffer_AllocMutex();
Mutex* Buffer_FrameMutex();

// Claims the lowest free slot (the table starts at 32 slots and doubles);
// the slot is reserved until a buffer is stored in it.
int32_t Buffer_AllocSlot();
// A new buffer of type 0..4 in a new slot; -1 (reported) for another type.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// A buffer over block (type 3: a copy of it); used size = size.
int32_t Buffer_CreateFromMemory(void* block, int32_t size, bool owns, int32_t type, int32_t alignment);
// Stores a buffer made elsewhere in a new slot.
int32_t Buffer_Insert(IBuffer* buffer);
// The buffer of a slot, or null (free, reserved, outside the table).
IBuffer* Buffer_GetByIndex(int32_t index);
// How many buffers a slot has held (0 outside the table): with the index
// it names one buffer, since a later buffer in the slot has another count.
uint32_t Buffer_SlotSerial(int32_t index);
// Destroys the buffer of a slot (reference count not consulted).
void Buffer_Delete(int32_t index);
// Destroys every buffer (game end); no lock, no reference counts.
void Buffer_DeleteAll();
// Live buffers; the highest live slot (-1 when none) and the capacity.
int32_t Buffer_GetStats(int32_t* highestIndex, int32_t* capacity);
// IBuffer::WriteArray (data type 1) on a buffer by number; -1 with
// "Illegal Buffer Index %d" for a free slot.
int32_t Buffer_WriteArrayByIndex(int32_t index, const uint8_t* bytes, int32_t count);
// buffer_write for compiled code: the status, or -1 (reported).
int32_t buffer_write_direct(int32_t index, int32_t dataType, const RValue* value);
// A ref value naming slot index (index -1 names none).
void Buffer_MakeHandle(RValue* result, int32_t index);

// Asynchronous saves and loads ---------------------------------------------

// One file of a request.
struct BufferAsyncNode {
  BufferAsyncNode* m_pNext;
  int32_t m_buffer;
  char* m_pFileName;
  uint8_t* m_pData;  // bytes to save (own copy); null for loads
  int32_t m_size;    // bytes to save; for loads bytes to take, -1 all
  int32_t m_offset;  // for loads the destination offset
  void* m_pUserData;
  uint32_t m_serial;  // the slot's fill count when queued: a later buffer in the slot is another one
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
  using HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT;
  ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;
  BufferAsyncNode* m_pFirst = nullptr;
  char* m_pGroupName = nullptr;
  bool m_fSave = false;
  int32_t m_result = 1;  // 1 while every file went through
  int32_t m_error = 0;
  bool m_fGroup = false;
  bool m_fNoGroupName = false;
  void* m_pPathContext = nullptr;
};

int32_t Buffer_LoadAsync(int32_t index, const char* fileName, int32_t offset, int32_t size, THttpFinish finish,
                         void* user, void* pathContext, bool groupAllowed, const char* groupName);
int32_t Buffer_SaveAsync(int32_t index, const char* fileName, int32_t offset, int32_t size, THttpFinish finish,
                         void* user, void* pathContext, bool groupAllowed, const char* groupName);
// Makes the request of a list of nodes; its id, or -1 when a group load
// mixes files of the game folder and the save area.
int32_t BufferAsync_Start(bool save, BufferAsyncNode* first, const char* groupName, bool group, THttpFinish finish,
                          void* pathContext, bool clearPending);
bool BufferAsync_GroupOpen();
void BufferAsync_Process(HTTP_REQ_CONTEXT* request);
int32_t BufferAsync_OnFinish(HTTP_REQ_CONTEXT* request, void* user, int32_t* mapIndex);

// The open group (buffer_async_group_begin / _end).
// Refuses a second group or a name with white space or slashes.
bool BufferAsync_GroupBegin(const char* name);
// Starts the group's request: its id, or -1 (reported).
int32_t BufferAsync_GroupEnd();
// Stores a group option; 1 for the text options and "showdialog".
int32_t BufferAsync_GroupOption(const char* name, const RValue* value);

// The group options as stored (this platform uses none of them).
struct BufferGroupOptions {
  char* m_pSubtitle = nullptr;
  char* m_pSlotTitle = nullptr;
  char* m_pTexts[4] = {};  // ps4_titleid, ps4_fingerprint, ps5_titleid, ps5_fingerprint
  bool m_fShowDialog = false;
  int32_t m_savePadIndex = 0;
  int32_t m_saveSlotSize = 0;
  int32_t m_vitaOutOfSpaceMessage = 0;
  int32_t m_accountIndex = -1;
  int32_t m_psCreateBackup = 0;
  bool m_fPs5NoSpaceDialog = false;
  bool m_fPs5RetryWhenNoSpace = false;
};
extern BufferGroupOptions g_BufferGroupOptions;

// Frees the pending group and its nodes (shutdown, tests).
void BufferAsync_Reset();
