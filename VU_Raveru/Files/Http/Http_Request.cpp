#include "VU_Raveru/Files/Http/Http_Request.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "platform/linux/HttpClient.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Http\\Http_Request.cpp";

HTTP_REQ_CONTEXT* s_pHead = nullptr;
int32_t s_nextId = 0;

struct ThreadEntry {
  pthread_t thread;
  HTTP_REQ_CONTEXT_WIN32* record;
  HttpKind kind;
  std::atomic<bool> done;
  int32_t exitCode;
};
ThreadEntry* s_threads[HTTP_MAX_THREADS];
int32_t s_threadCount = 0;

char* CopyText(const char* text) {
  if (!text) return nullptr;
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, kTag, __LINE__, false));
  memcpy(copy, text, n);
  return copy;
}

// Queued-event payload.
struct QueuedEvent {
  int32_t mapIndex;
  int32_t bufferIndex;
  int32_t eventNumber;
};

int32_t QueuedFinish(HTTP_REQ_CONTEXT*, void* user, int32_t* mapIndex) {
  QueuedEvent* e = static_cast<QueuedEvent*>(user);
  *mapIndex = e->mapIndex;
  return e->eventNumber;
}

void QueuedCleanup(HTTP_REQ_CONTEXT* record) {
  QueuedEvent* e = static_cast<QueuedEvent*>(record->m_pUserData);
  if (!e) return;
  if (e->bufferIndex >= 0 && g_pAsyncDeleteBuffer) g_pAsyncDeleteBuffer(e->bufferIndex);
  MemoryManager::Free(e);
  record->m_pUserData = nullptr;
}

void* Worker(void* arg) {
  ThreadEntry* entry = static_cast<ThreadEntry*>(arg);
  entry->exitCode = HttpClient_Run(entry->record, entry->kind);
  entry->done = true;
  return nullptr;
}

// Starts the record's thread, or leaves it waiting when all slots are busy.
void HttpThreads_Start(HTTP_REQ_CONTEXT_WIN32* record, HttpKind kind) {
  if (s_threadCount >= HTTP_MAX_THREADS) {
    record->m_status = kind == HTTP_KIND_GET    ? HTTP_STATUS_WAIT_GET
                       : kind == HTTP_KIND_POST ? HTTP_STATUS_WAIT_POST
                                                : HTTP_STATUS_WAIT_REQUEST;
    return;
  }
  ThreadEntry* entry = new ThreadEntry();
  entry->record = record;
  entry->kind = kind;
  entry->done = false;
  entry->exitCode = 0;
  if (pthread_create(&entry->thread, nullptr, Worker, entry) != 0) {
    delete entry;
    g_pDebugConsole->Output("Create Http Thread: %s\n", "the thread cannot be created");
    HttpRequestList_Remove(record);
    return;
  }
  s_threads[s_threadCount++] = entry;
}

HttpKind WaitingKind(int32_t status) {
  return status == HTTP_STATUS_WAIT_GET ? HTTP_KIND_GET
         : status == HTTP_STATUS_WAIT_POST ? HTTP_KIND_POST
                                           : HTTP_KIND_REQUEST;
}

bool IsWaiting(int32_t status) {
  return status == HTTP_STATUS_WAIT_POST || status == HTTP_STATUS_WAIT_GET || status == HTTP_STATUS_WAIT_REQUEST;
}

HTTP_REQ_CONTEXT_WIN32* MakeRecord(const char* url, THttpFinish finish, THttpCleanup cleanup, void* user,
                                   int32_t connectTimeout, const void* body, int32_t bodyLength, bool full) {
  int32_t size = bodyLength > HTTP_DATA_SIZE ? bodyLength : HTTP_DATA_SIZE;
  HTTP_REQ_CONTEXT_WIN32* record =
      full ? new HTTP_REQ_CONTEXT_FULL(url, size, finish, cleanup, user, false)
           : new HTTP_REQ_CONTEXT_WIN32(url, size, finish, cleanup, user, false);
  record->m_connectTimeout = connectTimeout;
  if (body && bodyLength > 0) {
    memcpy(record->m_pData, body, (size_t)bodyLength);
    record->m_bodyLength = bodyLength;
  }
  return record;
}

}  // namespace

bool g_fHttpBuiltinsUsed = false;
void (*g_pAsyncDeleteBuffer)(int32_t bufferIndex) = nullptr;
void (*g_pAsyncRaiseEvent)(int32_t number) = nullptr;

Mutex* Http_GetMutex() {
  static Mutex* mutex = new Mutex("HttpMutex");
  return mutex;
}

int32_t HttpRequest_PeekId() { return s_nextId; }
int32_t* HttpRequest_Counter() { return &s_nextId; }

HTTP_REQ_CONTEXT* HttpRequestList_Head() { return s_pHead; }

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* name, int32_t size, THttpFinish finish, THttpCleanup cleanup,
                                   void* user, bool append)
    : m_pUserData(user), m_pFinish(finish), m_pCleanup(cleanup), m_capacity(size) {
  ScopedMutex lock(Http_GetMutex());
  if (size > 0) {
    m_pData = static_cast<uint8_t*>(MemoryManager::Alloc((size_t)size, kTag, __LINE__, false));
    memset(m_pData, 0xFF, (size_t)size);
  }
  m_pName = CopyText(name);
  m_id = s_nextId++;
  m_headerMap = DsMap_CreateWithEntries(0);
  if (append) {
    HTTP_REQ_CONTEXT** link = &s_pHead;
    while (*link) link = &(*link)->m_pNext;
    *link = this;
  } else {
    m_pNext = s_pHead;
    s_pHead = this;
  }
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
  ScopedMutex lock(Http_GetMutex());
  if (m_pData) MemoryManager::Free(m_pData);
  if (m_pName) MemoryManager::Free(m_pName);
  DestroyDsMap(m_headerMap, true);
}

HTTP_REQ_CONTEXT_WIN32::~HTTP_REQ_CONTEXT_WIN32() { free(m_pError); }

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL() {
  if (m_pMethod) MemoryManager::Free(m_pMethod);
  if (m_pHeaders) MemoryManager::Free(m_pHeaders);
}

void QueueAsyncEventBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber) {
  QueuedEvent* e = static_cast<QueuedEvent*>(MemoryManager::Alloc(sizeof(QueuedEvent), kTag, __LINE__, true));
  e->mapIndex = mapIndex;
  e->bufferIndex = bufferIndex;
  e->eventNumber = eventNumber;
  ScopedMutex lock(Http_GetMutex());
  HTTP_REQ_CONTEXT* record = new HTTP_REQ_CONTEXT(nullptr, 0, QueuedFinish, QueuedCleanup, e, true);
  record->m_status = HTTP_STATUS_FINISHED;
}

void QueueAsyncEventMap(int32_t mapIndex, int32_t eventNumber) { QueueAsyncEventBuffer(mapIndex, -1, eventNumber); }

void HttpRequestList_Remove(HTTP_REQ_CONTEXT* record) {
  {
    ScopedMutex lock(Http_GetMutex());
    for (HTTP_REQ_CONTEXT** link = &s_pHead; *link; link = &(*link)->m_pNext)
      if (*link == record) {
        *link = record->m_pNext;
        break;
      }
  }
  delete record;
}

HTTP_REQ_CONTEXT* LoadSave_HttpGet(const char* url, THttpFinish finish, THttpCleanup cleanup, void* user,
                                   int32_t connectTimeout) {
  if (!HttpClient_Open()) return nullptr;
  HTTP_REQ_CONTEXT_WIN32* record = MakeRecord(url, finish, cleanup, user, connectTimeout, nullptr, 0, false);
  HttpThreads_Start(record, HTTP_KIND_GET);
  return record;
}

HTTP_REQ_CONTEXT* LoadSave_HttpPost(const char* url, const char* body, THttpFinish finish, THttpCleanup cleanup,
                                    void* user, int32_t connectTimeout) {
  if (!HttpClient_Open()) return nullptr;
  int32_t length = body ? (int32_t)strlen(body) : 0;
  HTTP_REQ_CONTEXT_WIN32* record = MakeRecord(url, finish, cleanup, user, connectTimeout, body, length, false);
  HttpThreads_Start(record, HTTP_KIND_POST);
  return record;
}

HTTP_REQ_CONTEXT* LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                                       THttpFinish finish, THttpCleanup cleanup, void* user, int32_t connectTimeout,
                                       int32_t bodySize, bool noCookies) {
  if (!HttpClient_Open()) return nullptr;
  int32_t length = bodySize >= 0 ? bodySize : (body ? (int32_t)strlen(static_cast<const char*>(body)) : 0);
  HTTP_REQ_CONTEXT_FULL* record =
      static_cast<HTTP_REQ_CONTEXT_FULL*>(MakeRecord(url, finish, cleanup, user, connectTimeout, body, length, true));
  record->m_pMethod = CopyText(method);
  record->m_pHeaders = CopyText(headers);
  record->m_fNoCookies = noCookies ? 1 : 0;
  HttpThreads_Start(record, HTTP_KIND_REQUEST);
  return record;
}

void HttpThreads_Poll() {
  bool removed = false;
  for (int32_t i = 0; i < s_threadCount; ++i) {
    ThreadEntry* entry = s_threads[i];
    if (!entry->done) continue;
    pthread_join(entry->thread, nullptr);
    HTTP_REQ_CONTEXT_WIN32* record = entry->record;
    if (record->m_pError && g_fHttpBuiltinsUsed) g_pDebugConsole->Output("HttpError:%s\n", record->m_pError);
    record->m_status = HTTP_STATUS_FINISHED;
    delete entry;
    // The moved-in last entry is looked at on the next poll.
    s_threads[i] = s_threads[--s_threadCount];
    removed = true;
  }
  // Waiting requests start oldest first (they entered at the head).
  while (removed && s_threadCount < HTTP_MAX_THREADS) {
    HTTP_REQ_CONTEXT_WIN32* oldest = nullptr;
    {
      ScopedMutex lock(Http_GetMutex());
      for (HTTP_REQ_CONTEXT* r = s_pHead; r; r = r->m_pNext)
        if (IsWaiting(r->m_status)) oldest = static_cast<HTTP_REQ_CONTEXT_WIN32*>(r);
    }
    if (!oldest) break;
    HttpKind kind = WaitingKind(oldest->m_status);
    oldest->m_status = HTTP_STATUS_CREATED;
    HttpThreads_Start(oldest, kind);
  }
}

int32_t HttpThreads_Running() { return s_threadCount; }

int32_t Http_BuiltinFinish(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  const char* result = "";
  if (record->m_pData && record->m_received < record->m_capacity) {
    record->m_pData[record->m_received] = 0;
    result = reinterpret_cast<const char*>(record->m_pData);
  }
  *mapIndex = DsMap_CreateWithEntries(6, "id", (double)record->m_id, (const char*)nullptr, "url", 0.0,
                                      record->m_pName ? record->m_pName : "", "result", 0.0, result, "http_status",
                                      (double)record->m_httpStatus, (const char*)nullptr, "response_headers",
                                      (double)record->m_headerMap, (const char*)nullptr, "status",
                                      record->m_complete ? 0.0 : -1.0, (const char*)nullptr);
  return HTTP_EVENT;
}

namespace {

void RaiseEvent(int32_t number, int32_t mapIndex) {
  int32_t previous = g_AsyncLoadMap;
  g_AsyncLoadMap = mapIndex;
  if (g_pAsyncRaiseEvent)
    g_pAsyncRaiseEvent(number);
  else if (g_RunHooks.PerformEventAll)
    g_RunHooks.PerformEventAll(EVENT_OTHER, number);
  g_AsyncLoadMap = previous;
}

}  // namespace

void HttpRequestList_Pass() {
  ScopedMutex lock(Http_GetMutex());
  HTTP_REQ_CONTEXT* record = s_pHead;
  while (record) {
    if (!record->m_fActive) {
      record = record->m_pNext;
      continue;
    }
    if (record->m_pPerPass) record->m_pPerPass(record);
    int32_t status = record->m_status;
    if (status == HTTP_STATUS_RECEIVING && record->m_pFinish) {
      int32_t map = DsMap_CreateWithEntries(5, "id", (double)record->m_id, (const char*)nullptr, "status", 1.0,
                                            (const char*)nullptr, "url", 0.0, record->m_pName ? record->m_pName : "",
                                            "contentLength", (double)record->m_contentLength, (const char*)nullptr,
                                            "sizeDownloaded", (double)record->m_received, (const char*)nullptr);
      RaiseEvent(HTTP_EVENT, map);
      DestroyDsMap(map, true);
    } else if (status == HTTP_STATUS_FINISHED) {
      for (HTTP_REQ_CONTEXT** link = &s_pHead; *link; link = &(*link)->m_pNext)
        if (*link == record) {
          *link = record->m_pNext;
          break;
        }
      int32_t map = -1;
      int32_t number = record->m_pFinish ? record->m_pFinish(record, record->m_pUserData, &map) : -1;
      if (number >= 60) RaiseEvent(number, map);
      if (map >= 0) DestroyDsMap(map, true);
      if (record->m_pCleanup) record->m_pCleanup(record);
      delete record;
      record = s_pHead;
      continue;
    }
    record = record->m_pNext;
  }
}

void Async_DispatchPass() {
  HttpThreads_Poll();
  HttpRequestList_Pass();
}

void Async_InstallHooks() { g_RunHooks.AsyncPass = Async_DispatchPass; }

void HttpRequestList_Shutdown() {
  while (s_threadCount > 0) {
    ThreadEntry* entry = s_threads[--s_threadCount];
    pthread_join(entry->thread, nullptr);
    delete entry;
  }
  for (;;) {
    HTTP_REQ_CONTEXT* record;
    {
      ScopedMutex lock(Http_GetMutex());
      record = s_pHead;
      if (!record) break;
      s_pHead = record->m_pNext;
    }
    if (record->m_pCleanup) record->m_pCleanup(record);
    delete record;
  }
}
