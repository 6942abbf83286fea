// The asynchronous request list: every result that finishes outside the
// frame (HTTP transfers, dialogs, queued event maps) waits here as a
// record until the frame's async pass raises its event. HTTP requests run
// one thread each, at most HTTP_MAX_THREADS at a time; the rest wait.
#pragma once
#include <atomic>
#include <cstdint>

class Mutex;
struct HTTP_REQ_CONTEXT;

// Finish: hands back the result map index and returns the event number.
typedef int32_t (*THttpFinish)(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);
typedef void (*THttpCleanup)(HTTP_REQ_CONTEXT* record);
typedef void (*THttpPerPass)(HTTP_REQ_CONTEXT* record);

constexpr int32_t HTTP_MAX_THREADS = 8;
constexpr int32_t HTTP_DATA_SIZE = 0x20000;
constexpr int32_t HTTP_EVENT = 62;

// Record status.
enum : int32_t {
  HTTP_STATUS_CREATED = 1,
  HTTP_STATUS_RECEIVING = 3,
  HTTP_STATUS_SENT = 5,
  HTTP_STATUS_POST_SENT = 6,
  HTTP_STATUS_FINISHED = 7,
  HTTP_STATUS_WAIT_POST = 8,
  HTTP_STATUS_WAIT_GET = 9,
  HTTP_STATUS_WAIT_REQUEST = 10,
};

struct HTTP_REQ_CONTEXT {
  // Built under "HttpMutex"; append puts it at the end of the list, else
  // at the head. size 0 makes no buffer.
  HTTP_REQ_CONTEXT(const char* name, int32_t size, THttpFinish finish, THttpCleanup cleanup, void* user,
                   bool append);
  virtual ~HTTP_REQ_CONTEXT();
  HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
  HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

  HTTP_REQ_CONTEXT* m_pNext = nullptr;
  uint8_t* m_pData = nullptr;
  void* m_pUserData;
  char* m_pName = nullptr;
  THttpFinish m_pFinish;
  THttpCleanup m_pCleanup;
  THttpPerPass m_pPerPass = nullptr;
  uint8_t m_fActive = 1;
  // Written by the request thread, read by the main thread for progress.
  std::atomic<int32_t> m_status{HTTP_STATUS_CREATED};
  int32_t m_id;
  int32_t m_complete = 0;
  int32_t m_httpStatus = 200;
  int32_t m_headerMap;
  int32_t m_kind = 0;
  int32_t m_capacity;
  std::atomic<int32_t> m_received{0};
  std::atomic<int32_t> m_contentLength{-1};
};

// A request of the HTTP client: transfer handle, body length, error text
// (made on the first error) and connect time-out in milliseconds.
struct HTTP_REQ_CONTEXT_WIN32 : HTTP_REQ_CONTEXT {
  using HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT;
  ~HTTP_REQ_CONTEXT_WIN32() override;
  void* m_hRequest = nullptr;
  void* m_hConnect = nullptr;
  int32_t m_bodyLength = 0;
  char* m_pError = nullptr;
  int32_t m_connectTimeout = 0;
};

// A general request: its method, header text and no-cookies flag.
struct HTTP_REQ_CONTEXT_FULL : HTTP_REQ_CONTEXT_WIN32 {
  using HTTP_REQ_CONTEXT_WIN32::HTTP_REQ_CONTEXT_WIN32;
  ~HTTP_REQ_CONTEXT_FULL() override;
  char* m_pMethod = nullptr;
  char* m_pHeaders = nullptr;
  uint8_t m_fNoCookies = 0;
};

// "HttpMutex" (made on first use).
Mutex* Http_GetMutex();
// The id the next record takes (builtins read it before making one).
int32_t HttpRequest_PeekId();
// The counter itself: extensions number their own requests with it.
int32_t* HttpRequest_Counter();
// Set by the http_* builtins: enables the "HttpError" console lines.
extern bool g_fHttpBuiltinsUsed;
// Head of the list (read under "HttpMutex").
HTTP_REQ_CONTEXT* HttpRequestList_Head();

// A queued event with this map: fires at the next pass.
void QueueAsyncEventMap(int32_t mapIndex, int32_t eventNumber);
// The same; the buffer is deleted after the event through this (set by the
// buffer table).
extern void (*g_pAsyncDeleteBuffer)(int32_t bufferIndex);
void QueueAsyncEventBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber);
// Unlinks the record and deletes it.
void HttpRequestList_Remove(HTTP_REQ_CONTEXT* record);

// Start requests; each returns the record (null when none was made).
HTTP_REQ_CONTEXT* LoadSave_HttpGet(const char* url, THttpFinish finish, THttpCleanup cleanup, void* user,
                                   int32_t connectTimeout);
HTTP_REQ_CONTEXT* LoadSave_HttpPost(const char* url, const char* body, THttpFinish finish, THttpCleanup cleanup,
                                    void* user, int32_t connectTimeout);
// bodySize -1: body is a 0-terminated text.
HTTP_REQ_CONTEXT* LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                                       THttpFinish finish, THttpCleanup cleanup, void* user, int32_t connectTimeout,
                                       int32_t bodySize, bool noCookies);

// Reaps ended request threads and starts waiting requests.
void HttpThreads_Poll();
// Request threads running now.
int32_t HttpThreads_Running();

// The finish callback of the http_* builtins: the result map {"id", "url",
// "result", "http_status", "response_headers", "status"}; returns 62.
int32_t Http_BuiltinFinish(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);

// The async pass ------------------------------------------------------------

// While an event runs, g_AsyncLoadMap (Run_GameValues.h) holds its map.
// Raises async event n for every instance that has it (default: the other
// event n of every instance of the room).
extern void (*g_pAsyncRaiseEvent)(int32_t number);
// One walk over the list under "HttpMutex": progress events of running
// downloads, the final event of finished records.
void HttpRequestList_Pass();
// Per frame: HttpThreads_Poll, then the walk.
void Async_DispatchPass();
// Plugs Async_DispatchPass into the frame's async pass.
void Async_InstallHooks();
// Ends every request thread's wait and empties the list (shutdown, tests).
void HttpRequestList_Shutdown();
