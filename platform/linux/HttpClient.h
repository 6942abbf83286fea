// The HTTP client under the request threads, over libcurl.
#pragma once
#include <cstdint>

struct HTTP_REQ_CONTEXT_WIN32;

enum HttpKind : int32_t { HTTP_KIND_GET = 0, HTTP_KIND_POST = 1, HTTP_KIND_REQUEST = 2 };

// The announced length grows the receive buffer at once only up to this;
// beyond it the buffer grows as bytes really arrive.
constexpr int32_t HTTP_MAX_PREALLOC = 16 * 1024 * 1024;
// A response larger than this ends the transfer with an error.
constexpr int32_t HTTP_MAX_RESPONSE = 512 * 1024 * 1024;

// Limits of every request, so that no server holds a request thread for
// ever: a transfer slower than lowSpeedBytes a second for lowSpeedSeconds,
// or one that lasts longer than totalMilliseconds, ends with a time-out; at
// most maxRedirects redirects are followed; a response larger than
// maxResponse bytes ends with an error. Tests lower them.
struct HttpLimits {
  long lowSpeedBytes = 32;
  long lowSpeedSeconds = 60;
  long totalMilliseconds = 60L * 60 * 1000;
  long maxRedirects = 20;
  int32_t maxResponse = HTTP_MAX_RESPONSE;
};
extern HttpLimits g_HttpLimits;

// Opens the client once; false when it cannot be opened.
bool HttpClient_Open();
// Runs one request of the kind on the calling thread: fills the record's
// status, HTTP status, headers, buffer and counters; 0 on success, else -1
// with the record's error text set.
int32_t HttpClient_Run(HTTP_REQ_CONTEXT_WIN32* record, HttpKind kind);
// Stores "call: text\n" as the record's error text.
void HttpClient_SetError(HTTP_REQ_CONTEXT_WIN32* record, const char* call, const char* text);
