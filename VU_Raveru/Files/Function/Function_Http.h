// The http_* builtins over the request list: http_get, http_get_file,
// http_post_string, http_request, the connect time-out and the
// cross-origin stubs. Results come back as event 62 with a ds_map.
#pragma once
#include <cstdint>

class IBuffer;
struct RValue;
struct HTTP_REQ_CONTEXT;

// Connect time-out of requests started from now on, in milliseconds
// (60000 at start, kept within 1..600000).
int32_t Http_GetConnectTimeout();
void Http_SetConnectTimeout(int32_t milliseconds);

// Completion routines: each builds the result map and returns 62.
// Text: "result" is the body as a string.
int32_t Http_CompleteText(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);
// File: user is the owned save path; the body is written as that file.
int32_t Http_CompleteFile(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);
// Buffer: user is an HttpBufferTarget; its buffer, when it still exists,
// receives the body at its position.
int32_t Http_CompleteBuffer(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);

// The header text of a ds_map ("key: value\r\n" per entry, walk order).
// A Content-Length key (any case) whose value is a byte count lowers
// bodyLength (or sets it when negative), and its line carries bodyLength;
// one that is not a byte count is left out, and so is every entry whose
// key or value text holds a line break. A Cookie key (any case) sets
// noCookies. A new engine string.
char* File_BuildHeaderText(int32_t mapIndex, int32_t* bodyLength, bool* noCookies);
// Whether a header text can stand on one line (no CR, no LF).
bool Http_HeaderTextAllowed(const char* text);
// A Content-Length value: decimal digits (blanks around them allowed) of
// at most 2147483647; false for anything else.
bool Http_ParseContentLength(const RValue* value, int32_t* length);

// How http_request finds a buffer by index; set by the buffer table. Null
// (or a null answer) means the buffer does not exist. The serial tells the
// buffer from a later one in the same slot.
extern IBuffer* (*g_pHttpBufferLookup)(int32_t index, uint32_t* serial);

// The buffer a request fills, named by slot and serial rather than held:
// the buffer table may delete it while the request runs (or at game end),
// and the request then finds it gone.
struct HttpBufferTarget {
  int32_t m_index;
  uint32_t m_serial;
};
// Its buffer, or null when the slot is free or holds a later buffer.
IBuffer* HttpBufferTarget_Find(const HttpBufferTarget* target);

void Http_AddBuiltins();
