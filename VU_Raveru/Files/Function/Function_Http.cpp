#include "VU_Raveru/Files/Function/Function_Http.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Http\\Http_Builtins.cpp";
constexpr uint32_t kBufferRefType = 0x8000001;
constexpr int32_t kPathSize = 1024;

int32_t s_connectTimeout = 60000;

// The live-wallpaper refusal; true when the builtin must stop.
bool RefusedInWallpaper(const char* name) {
  if (!g_fWallpaper) return false;
  Error_Report("Error :: %s invalid in a Live Wallpaper\n", name);
  return true;
}

bool UrlAccepted(const char* url) {
  return url != nullptr && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0);
}

// The part common to every completion map.
int32_t CommonMap(HTTP_REQ_CONTEXT* record, double result, const char* resultText, double status) {
  return DsMap_CreateWithEntries(6, "id", (double)record->m_id, (const char*)nullptr, "url", 0.0,
                                 record->m_pName ? record->m_pName : "", "result", result, resultText,
                                 "http_status", (double)record->m_httpStatus, (const char*)nullptr,
                                 "response_headers", (double)record->m_headerMap, (const char*)nullptr, "status",
                                 status, (const char*)nullptr);
}

void FreePath(HTTP_REQ_CONTEXT* record) {
  if (record->m_pUserData) MemoryManager::Free(record->m_pUserData);
  record->m_pUserData = nullptr;
}

void DropBuffer(HTTP_REQ_CONTEXT* record) {
  HttpBufferTarget* target = static_cast<HttpBufferTarget*>(record->m_pUserData);
  IBuffer* buffer = HttpBufferTarget_Find(target);
  if (buffer && buffer->m_RefCount > 0) --buffer->m_RefCount;
  if (target) MemoryManager::Free(target);
  record->m_pUserData = nullptr;
}

BUILTIN(F_HttpGet) {
  if (RefusedInWallpaper("http_get")) return;
  g_fHttpBuiltinsUsed = true;
  RValue_AssignReal(result, -1.0);
  const char* url = BuiltinArg_GetString(args, 0);
  if (!UrlAccepted(url)) return;
  int32_t id = HttpRequest_PeekId();
  LoadSave_HttpGet(url, Http_CompleteText, nullptr, nullptr, s_connectTimeout);
  RValue_AssignReal(result, id);
}

BUILTIN(F_HttpGetFile) {
  if (RefusedInWallpaper("http_get_file")) return;
  g_fHttpBuiltinsUsed = true;
  RValue_AssignReal(result, -1.0);
  const char* url = BuiltinArg_GetString(args, 0);
  const char* name = BuiltinArg_GetString(args, 1);
  if (!UrlAccepted(url)) return;
  char path[kPathSize];
  LoadSave_MapSavePath(path, kPathSize, name);
  File_CreateParentDirectories(path);
  int32_t id = HttpRequest_PeekId();
  char* copy = MemStrDup(path);
  if (!LoadSave_HttpGet(url, Http_CompleteFile, FreePath, copy, s_connectTimeout)) MemoryManager::Free(copy);
  RValue_AssignReal(result, id);
}

BUILTIN(F_HttpPostString) {
  if (RefusedInWallpaper("http_post_string")) return;
  g_fHttpBuiltinsUsed = true;
  RValue_AssignReal(result, -1.0);
  const char* url = BuiltinArg_GetString(args, 0);
  const char* body = BuiltinArg_GetString(args, 1);
  if (!UrlAccepted(url)) return;
  int32_t id = HttpRequest_PeekId();
  LoadSave_HttpPost(url, body, Http_CompleteText, nullptr, nullptr, s_connectTimeout);
  RValue_AssignReal(result, id);
}

BUILTIN(F_HttpRequest) {
  if (RefusedInWallpaper("http_request")) return;
  g_fHttpBuiltinsUsed = true;
  RValue_AssignReal(result, -1.0);
  const char* url = BuiltinArg_GetString(args, 0);
  const char* method = BuiltinArg_GetString(args, 1);
  int32_t headerMap = BuiltinArg_GetInt32(args, 2);

  // The body length starts at the bytes there are to send; a Content-Length
  // header can only lower it.
  const char* text = nullptr;
  IBuffer* buffer = nullptr;
  int32_t bufferIndex = -1;
  uint32_t serial = 0;
  bool bufferArgument = false;
  int32_t bodyLength = 0;
  if (RValue_Kind(&args[3]) == VALUE_STRING && args[3].pStr && args[3].pStr->m_pText && args[3].pStr->m_pText[0]) {
    text = args[3].pStr->m_pText;
    bodyLength = (int32_t)strnlen(text, INT32_MAX);
  } else {
    bufferArgument = true;
    bufferIndex = BuiltinArg_GetRefIndex(args, 3, kBufferRefType);
    if (bufferIndex >= 0 && g_pHttpBufferLookup) buffer = g_pHttpBufferLookup(bufferIndex, &serial);
    if (buffer && buffer->m_UsedSize != 0) bodyLength = (int32_t)buffer->m_UsedSize;
  }
  bool noCookies = false;
  char* headers = File_BuildHeaderText(headerMap, &bodyLength, &noCookies);
  if (!UrlAccepted(url)) {
    MemoryManager::Free(headers);
    return;
  }
  int32_t id = HttpRequest_PeekId();
  const void* body = nullptr;
  THttpFinish finish = Http_CompleteText;
  THttpCleanup cleanup = nullptr;
  void* user = nullptr;
  if (bufferArgument) {
    if (buffer && buffer->m_UsedSize != 0) {
      body = buffer->m_pData;
    } else if (buffer) {
      // An empty buffer receives the response.
      HttpBufferTarget* target = static_cast<HttpBufferTarget*>(
          MemoryManager::Alloc(sizeof(HttpBufferTarget), kTag, __LINE__, true));
      target->m_index = bufferIndex;
      target->m_serial = serial;
      ++buffer->m_RefCount;
      finish = Http_CompleteBuffer;
      cleanup = DropBuffer;
      user = target;
    }
  } else {
    body = text;
  }
  HTTP_REQ_CONTEXT* record = LoadSave_HttpRequest(url, method, headers, body, finish, cleanup, user,
                                                  s_connectTimeout, bodyLength, noCookies);
  if (!record && user) {
    --buffer->m_RefCount;
    MemoryManager::Free(user);
  }
  MemoryManager::Free(headers);
  RValue_AssignReal(result, id);
}

BUILTIN(F_HttpGetConnectTimeout) {
  if (RefusedInWallpaper("http_get_connect_timeout")) return;
  RValue_AssignReal(result, s_connectTimeout);
}

BUILTIN(F_HttpSetConnectTimeout) {
  if (RefusedInWallpaper("http_set_connect_timeout")) return;
  Http_SetConnectTimeout(BuiltinArg_GetInt32(args, 0));
}

BUILTIN(F_HttpGetRequestCrossOrigin) {
  if (RefusedInWallpaper("http_get_request_crossorigin")) return;
  RValue_SetString(result, "");
}

BUILTIN(F_HttpSetRequestCrossOrigin) {
  RefusedInWallpaper("http_set_request_crossorigin");
}

}  // namespace

IBuffer* (*g_pHttpBufferLookup)(int32_t index, uint32_t* serial) = nullptr;

IBuffer* HttpBufferTarget_Find(const HttpBufferTarget* target) {
  if (!target || !g_pHttpBufferLookup) return nullptr;
  uint32_t serial = 0;
  IBuffer* buffer = g_pHttpBufferLookup(target->m_index, &serial);
  return buffer && serial == target->m_serial ? buffer : nullptr;
}

int32_t Http_GetConnectTimeout() { return s_connectTimeout; }

void Http_SetConnectTimeout(int32_t milliseconds) {
  s_connectTimeout = milliseconds > 600000 ? 600000 : milliseconds <= 0 ? 1 : milliseconds;
}

int32_t Http_CompleteText(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex) {
  return Http_BuiltinFinish(record, user, mapIndex);
}

int32_t Http_CompleteFile(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex) {
  const char* path = static_cast<const char*>(user);
  int32_t received = record->m_received;
  bool written = path && path[0] && LoadSave_WriteSaveFile(path, record->m_pData, received);
  *mapIndex = CommonMap(record, 0.0, path ? path : "", written ? 0.0 : -1.0);
  return HTTP_EVENT;
}

int32_t Http_CompleteBuffer(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex) {
  IBuffer* buffer = HttpBufferTarget_Find(static_cast<const HttpBufferTarget*>(user));
  int32_t received = record->m_received;
  double position = 0.0;
  if (buffer) {
    // Copy at the position, growing the buffer as needed.
    uint64_t end = (uint64_t)buffer->m_Position + (uint64_t)received;
    if (end > (uint64_t)buffer->m_Size && end <= (uint64_t)INT32_MAX) buffer->Resize((int32_t)end);
    if (received > 0 && end <= (uint64_t)buffer->m_Size) {
      memcpy(buffer->m_pData + buffer->m_Position, record->m_pData, (size_t)received);
      buffer->m_Position = (uint32_t)end;
      if (end > buffer->m_UsedSize) buffer->m_UsedSize = (uint32_t)end;
    }
    position = buffer->m_Position;
  }
  *mapIndex = CommonMap(record, position, nullptr, record->m_complete ? 0.0 : -1.0);
  DsMap_AddReal(*mapIndex, "contentLength", received);
  DsMap_AddReal(*mapIndex, "sizeDownloaded", received);
  return HTTP_EVENT;
}

char* File_BuildHeaderText(int32_t mapIndex, int32_t* bodyLength, bool* noCookies) {
  DsMutexScope lock;
  CDS_Map* map = mapIndex >= 0 ? DsMap_GetByIndex(mapIndex) : nullptr;
  if (!map) return MemStrDup("");
  auto isLength = [](const RValue* key) {
    return RValue_Kind(key) == VALUE_STRING && key->pStr && key->pStr->m_pText &&
           strcasecmp(key->pStr->m_pText, "Content-Length") == 0;
  };
  map->ForEach([&](DsMapEntry* e) {
    if (isLength(&e->m_key)) {
      int32_t length;
      if (Http_ParseContentLength(&e->m_value, &length) && (*bodyLength < 0 || *bodyLength > length))
        *bodyLength = length;
    } else if (RValue_Kind(&e->m_key) == VALUE_STRING && e->m_key.pStr && e->m_key.pStr->m_pText &&
               strcasecmp(e->m_key.pStr->m_pText, "Cookie") == 0) {
      *noCookies = true;
    }
  });
  TextBuilder tb;
  map->ForEach([&](DsMapEntry* e) {
    char* key = RValue_ToText(&e->m_key);
    char* value = RValue_ToText(&e->m_value);
    int32_t length;
    const bool lengthLine = isLength(&e->m_key);
    if (!Http_HeaderTextAllowed(key) || !Http_HeaderTextAllowed(value)) {
      // A line break would end the header line and start another.
      g_pDebugConsole->Output("http_request: a header with a line break in its name or value is left out\n");
    } else if (lengthLine && !Http_ParseContentLength(&e->m_value, &length)) {
      g_pDebugConsole->Output("http_request: a Content-Length header that is not a byte count is left out\n");
    } else {
      TextBuilder_Append(&tb, key ? key : "");
      TextBuilder_Append(&tb, ": ");
      if (lengthLine) {
        // The number of bytes that are sent.
        char number[16];
        snprintf(number, sizeof number, "%d", *bodyLength);
        TextBuilder_Append(&tb, number);
      } else {
        TextBuilder_Append(&tb, value ? value : "");
      }
      TextBuilder_Append(&tb, "\r\n");
    }
    MemFree(key);
    MemFree(value);
  });
  char* text = MemStrDup(tb.m_pData ? tb.m_pData : "");
  TextBuilder_Free(&tb);
  return text;
}

bool Http_HeaderTextAllowed(const char* text) { return text == nullptr || strpbrk(text, "\r\n") == nullptr; }

bool Http_ParseContentLength(const RValue* value, int32_t* length) {
  char* text = RValue_ToText(value);
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t') ++p;
  int64_t n = 0;
  bool digits = false, tooLarge = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    digits = true;
    n = n * 10 + (*p - '0');
    if (n > INT32_MAX) {
      tooLarge = true;
      break;
    }
  }
  while (*p == ' ' || *p == '\t') ++p;
  const bool ok = digits && !tooLarge && *p == '\0';
  MemFree(text);
  if (ok) *length = static_cast<int32_t>(n);
  return ok;
}

void Http_AddBuiltins() {
  Function_Add("http_get", F_HttpGet, 1);
  Function_Add("http_get_file", F_HttpGetFile, 2);
  Function_Add("http_post_string", F_HttpPostString, 2);
  Function_Add("http_request", F_HttpRequest, 4);
  Function_Add("http_get_connect_timeout", F_HttpGetConnectTimeout, 0);
  Function_Add("http_set_connect_timeout", F_HttpSetConnectTimeout, 1);
  Function_Add("http_get_request_crossorigin", F_HttpGetRequestCrossOrigin, 0);
  Function_Add("http_set_request_crossorigin", F_HttpSetRequestCrossOrigin, 1);
}
