#include "platform/linux/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Platform/MemoryManager.h"

HttpLimits g_HttpLimits;

namespace {

constexpr const char* kTag = "platform\\linux\\HttpClient.cpp";
constexpr int32_t kErrorSize = 512;

bool s_open = false;
bool s_openOk = false;
std::mutex s_openLock;

struct Transfer {
  HTTP_REQ_CONTEXT_WIN32* record;
  CURL* curl;
  std::string headers;  // raw header lines of the current response
  bool headersDone = false;
  bool tooLarge = false;
};

// Grows the buffer so that it holds need bytes plus a closing 0.
// exact: grow to need + 1 at once, else by halves.
bool Reserve(HTTP_REQ_CONTEXT* r, int64_t need, bool exact = false) {
  if (need > g_HttpLimits.maxResponse) return false;
  if (need + 1 <= r->m_capacity) return true;
  int64_t capacity = r->m_capacity > 0 ? r->m_capacity : HTTP_DATA_SIZE;
  if (exact) capacity = need + 1;
  while (capacity < need + 1) capacity += capacity / 2;
  const int64_t most = static_cast<int64_t>(g_HttpLimits.maxResponse) + 1;
  if (capacity > most) capacity = most;
  if (need + 1 > capacity) return false;
  uint8_t* data = static_cast<uint8_t*>(MemoryManager::ReAlloc(r->m_pData, (size_t)capacity, kTag, __LINE__, false));
  if (!data) return false;
  r->m_pData = data;
  r->m_capacity = (int32_t)capacity;
  return true;
}

// The header lines of the final response into the record's map: key before
// ": ", value after; the first value of a key is kept.
void StoreHeaders(Transfer* t) {
  HTTP_REQ_CONTEXT* r = t->record;
  long code = 0;
  if (curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) r->m_httpStatus = (int32_t)code;
  DsMutexScope lock;
  if (!DsMap_GetByIndex(r->m_headerMap)) {
    g_pDebugConsole->Output("Unable to find ResponseHeaders map\n");
    return;
  }
  size_t start = 0;
  const std::string& text = t->headers;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t sep = line.find(": ");
    if (sep != std::string::npos) {
      std::string key = line.substr(0, sep);
      std::string value = line.substr(sep + 2);
      DsMap_AddString(r->m_headerMap, key.c_str(), value.c_str());
    }
    start = end + 1;
  }
}

// End of the final response's headers: status, headers, receiving state and
// the announced length.
void HeadersDone(Transfer* t) {
  if (t->headersDone) return;
  t->headersDone = true;
  HTTP_REQ_CONTEXT* r = t->record;
  StoreHeaders(t);
  r->m_status = HTTP_STATUS_RECEIVING;
  curl_off_t length = -1;
  if (curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) length = -1;
  if (length > INT32_MAX - 1) length = INT32_MAX - 1;
  r->m_contentLength = (int32_t)length;
  // Trust the announced length only up to the cap.
  if (length >= r->m_capacity) Reserve(r, length < HTTP_MAX_PREALLOC ? length : HTTP_MAX_PREALLOC, true);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Transfer* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (n >= 5 && memcmp(data, "HTTP/", 5) == 0) {
    // A new response (after a redirect or an interim answer) starts over.
    t->headers.clear();
    t->headersDone = false;
  }
  t->headers.append(data, n);
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Transfer* t = static_cast<Transfer*>(user);
  HTTP_REQ_CONTEXT* r = t->record;
  size_t n = size * count;
  HeadersDone(t);
  int64_t received = r->m_received;
  if (!Reserve(r, received + (int64_t)n)) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  memcpy(r->m_pData + received, data, n);
  r->m_pData[received + n] = 0;
  r->m_received = (int32_t)(received + n);
  return n;
}

const char* CallOf(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return "InternetCrackUrl";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return "InternetConnect";
    case CURLE_WRITE_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return "InternetReadFile";
    default:
      return "HttpSendRequest";
  }
}

// http:// to port 443 goes secure, as the platform client does.
std::string EffectiveUrl(const char* url) {
  std::string result = url ? url : "";
  CURLU* u = curl_url();
  if (curl_url_set(u, CURLUPART_URL, result.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* port = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_PORT, &port, 0);
    if (scheme && port && strcmp(scheme, "http") == 0 && strcmp(port, "443") == 0) {
      curl_url_set(u, CURLUPART_SCHEME, "https", 0);
      char* full = nullptr;
      if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) result = full;
      curl_free(full);
    }
    curl_free(scheme);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return result;
}

}  // namespace

bool HttpClient_Open() {
  std::lock_guard<std::mutex> lock(s_openLock);
  if (!s_open) {
    s_open = true;
    s_openOk = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!s_openOk) g_pDebugConsole->Output("InternetOpen: %s\n", "the HTTP client cannot be started");
  }
  return s_openOk;
}

void HttpClient_SetError(HTTP_REQ_CONTEXT_WIN32* record, const char* call, const char* text) {
  if (!record->m_pError) record->m_pError = static_cast<char*>(malloc(kErrorSize));
  if (record->m_pError) snprintf(record->m_pError, kErrorSize, "%s: %s\n", call, text);
}

int32_t HttpClient_Run(HTTP_REQ_CONTEXT_WIN32* record, HttpKind kind) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    HttpClient_SetError(record, "InternetConnect", "the transfer cannot be made");
    return -1;
  }
  Transfer t{record, curl};
  std::string url = EffectiveUrl(record->m_pName);
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Corvane HTTP");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, g_HttpLimits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, g_HttpLimits.lowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, g_HttpLimits.lowSpeedSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, g_HttpLimits.totalMilliseconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  if (record->m_connectTimeout > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, (long)record->m_connectTimeout);
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  if (kind == HTTP_KIND_GET) {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    record->m_status = HTTP_STATUS_SENT;
  } else {
    if (kind == HTTP_KIND_POST) {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
      headers = curl_slist_append(headers, "Accept: */*");
      record->m_status = HTTP_STATUS_SENT;
    } else {
      HTTP_REQ_CONTEXT_FULL* full = static_cast<HTTP_REQ_CONTEXT_FULL*>(record);
      const char* method = full->m_pMethod ? full->m_pMethod : "GET";
      if (strcmp(method, "POST") == 0) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        record->m_status = HTTP_STATUS_POST_SENT;
      } else if (strcmp(method, "GET") == 0) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        record->m_status = HTTP_STATUS_SENT;
      } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
      }
      if (record->m_status != HTTP_STATUS_SENT) headers = curl_slist_append(headers, "Accept: */*");
      // Header text: lines separated by CR LF or LF.
      if (full->m_pHeaders) {
        std::string text = full->m_pHeaders;
        size_t start = 0;
        while (start < text.size()) {
          size_t end = text.find_first_of("\r\n", start);
          if (end == std::string::npos) end = text.size();
          if (end > start) headers = curl_slist_append(headers, text.substr(start, end - start).c_str());
          start = end + 1;
        }
      }
      if (full->m_fNoCookies) curl_easy_setopt(curl, CURLOPT_COOKIE, nullptr);
    }
    if (record->m_bodyLength > 0 || kind == HTTP_KIND_POST || record->m_status == HTTP_STATUS_POST_SENT) {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, record->m_pData);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, (long)record->m_bodyLength);
    }
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  // The outgoing body lives in the buffer; copy it away before receiving
  // overwrites it.
  std::string body;
  if (record->m_bodyLength > 0 && record->m_pData) {
    body.assign(reinterpret_cast<char*>(record->m_pData), (size_t)record->m_bodyLength);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  }

  CURLcode code = curl_easy_perform(curl);
  int32_t result = 0;
  if (t.tooLarge) {
    HttpClient_SetError(record, "InternetReadFile", "the response is too large");
    result = -1;
  } else if (code != CURLE_OK) {
    HttpClient_SetError(record, CallOf(code), errorText[0] ? errorText : curl_easy_strerror(code));
    result = -1;
  } else {
    HeadersDone(&t);
    record->m_complete = 1;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}
