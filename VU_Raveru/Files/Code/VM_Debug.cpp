#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Files/Debug/Debug_Link.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

VMBreakpoint g_VMBreakpoints[VM_BREAKPOINT_COUNT];
bool g_fVMBreakpointsLifted = false;
bool (*g_pVMBreakpointCondition)(const VMBreakpoint* entry) = nullptr;
void (*g_pVMPauseLoop)() = nullptr;
VMDebuggerState g_VMDebugger;
void (*g_pVMDebugPoll)() = nullptr;
int32_t g_VMDebugPollCounter = 0;

bool VM_DebuggerConnected() { return g_VMDebugger.m_fConnected || Debug_IsConnected(); }

namespace {
// The interpreter links with the runtime whenever error reports do.
struct InstallHandlers {
  InstallHandlers() { VM_InstallHandlers(); }
} s_installHandlers;

const char* const kDebugTag = "VU_Raveru\\Files\\Code\\VM_Debug";

struct LineStart {
  int32_t m_position;  // character position of the break before the line
  int32_t m_line;
  char* m_pFile;
};
struct SourceLineIndex {
  int32_t m_count;
  int32_t m_length;
  LineStart* m_pEntries;  // m_count + 1 entries
};

// Length of the UTF-8 sequence starting with byte c (1 for stray bytes).
int32_t CodePointLength(uint8_t c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}
int32_t Advance(const char* text, int32_t at) {
  int32_t n = CodePointLength(static_cast<uint8_t>(text[at]));
  for (int32_t i = 1; i < n; ++i)
    if (text[at + i] == 0) return at + i;
  return at + n;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

SourceLineIndex* BuildIndex(const char* text) {
  int32_t breaks = 0;
  for (int32_t at = 0; text[at]; at = Advance(text, at))
    if (text[at] == '\n') ++breaks;
  SourceLineIndex* index = new SourceLineIndex;
  index->m_count = breaks + 1;
  index->m_length = static_cast<int32_t>(strlen(text));
  index->m_pEntries = new LineStart[breaks + 2];
  index->m_pEntries[0] = {0, 1, nullptr};
  int32_t n = 1, line = 1, characters = 0;
  char* file = nullptr;
  for (int32_t at = 0; text[at]; at = Advance(text, at), ++characters) {
    if (text[at] != '\n') continue;
    const char* after = text + at + 1;
    if (strncmp(after, "#line ", 6) == 0) {
      const char* p = after + 6;
      while (IsSpace(*p)) ++p;
      const char* name = p;
      while (*p && !IsSpace(*p) && *p != '\n') ++p;
      size_t length = static_cast<size_t>(p - name);
      file = static_cast<char*>(MemoryManager::Alloc(length + 1, kDebugTag, __LINE__, false));
      memcpy(file, name, length);
      file[length] = 0;
      while (IsSpace(*p)) ++p;
      line = static_cast<int32_t>(strtol(p, nullptr, 10));
    } else {
      ++line;
    }
    index->m_pEntries[n++] = {characters, line, file};
  }
  index->m_pEntries[n] = {characters, line, nullptr};
  return index;
}

SourceLineIndex* IndexOf(const char* text) {
  // Keyed by the source text's address; a text lives as long as its code.
  static auto* cache = new CHashMap<const char*, SourceLineIndex*, CHashMapPointerHash>(16);
  if (SourceLineIndex** found = cache->Find(text)) return *found;
  SourceLineIndex* index = BuildIndex(text);
  cache->Insert(text, index);
  return index;
}
}  // namespace

const VMLineEntry* DebugInfo_FindLineEntry(const void* lineTable, int32_t tableSize, int32_t offset) {
  if (!lineTable || tableSize < 8) return nullptr;
  const VMLineEntry* pairs = static_cast<const VMLineEntry*>(lineTable);
  int32_t count = tableSize / 8;
  if (pairs[0].m_codeOffset > offset) return nullptr;
  int32_t lo = 0, hi = count - 1;
  while (lo < hi) {
    int32_t mid = (lo + hi + 1) / 2;
    if (pairs[mid].m_codeOffset <= offset)
      lo = mid;
    else
      hi = mid - 1;
  }
  return &pairs[lo];
}

int32_t Debug_GetSourceLine(const VMLineEntry* pair, const char* sourceText, char** file) {
  if (!pair || !sourceText) return -1;
  SourceLineIndex* index = IndexOf(sourceText);
  int32_t position = pair->m_sourcePosition;
  int32_t lo = 0, hi = index->m_count - 1;
  // Entries 0..count-1 start lines; entry count closes the last one.
  if (position < index->m_pEntries[0].m_position || position >= index->m_pEntries[index->m_count].m_position)
    return -1;
  while (lo < hi) {
    int32_t mid = (lo + hi + 1) / 2;
    if (index->m_pEntries[mid].m_position <= position)
      lo = mid;
    else
      hi = mid - 1;
  }
  const LineStart& entry = index->m_pEntries[lo];
  if (file && entry.m_pFile) *file = String_Duplicate(entry.m_pFile);
  return entry.m_line;
}

const char* Debug_GetSourceLineText(const VMLineEntry* pair, const char* sourceText) {
  static char s_line[256];
  if (!pair || !sourceText) return "<unknown source line>";
  int32_t characters = 0;
  for (int32_t at = 0; sourceText[at]; at = Advance(sourceText, at)) ++characters;
  int32_t p = pair->m_sourcePosition < characters - 1 ? pair->m_sourcePosition : characters - 1;
  int32_t at = 0, lineStart = 0;
  for (int32_t i = 0; i < p && sourceText[at]; ++i) {
    if (sourceText[at] == '\n') lineStart = at + 1;
    at = Advance(sourceText, at);
  }
  if (p >= 0 && sourceText[at] == '\n') lineStart = at + 1;
  int32_t n = 0;
  for (at = lineStart; sourceText[at] && sourceText[at] != '\n';) {
    int32_t next = Advance(sourceText, at);
    if (n + (next - at) > 255) break;
    while (at < next) s_line[n++] = sourceText[at++];
  }
  s_line[n] = 0;
  return s_line;
}

bool VM_GetSourceLocation(const VMExec* context, VMSourceLocation* out) {
  out->m_pSourceName = nullptr;
  out->m_line = 0;
  out->m_pLineText = nullptr;
  if (!context || !context->m_pLineTable || !context->m_pSourceText) return false;
  const VMLineEntry* pair =
      DebugInfo_FindLineEntry(context->m_pLineTable, context->m_lineTableSize, context->m_instructionPosition);
  if (!pair) return false;
  out->m_pSourceName = context->m_pName;
  out->m_line = Debug_GetSourceLine(pair, context->m_pSourceText, nullptr);
  out->m_pLineText = Debug_GetSourceLineText(pair, context->m_pSourceText);
  return true;
}

// ---------------------------------------------------------------------------
// Breakpoints

void VM_ResetBreakpoints() {
  for (VMBreakpoint& b : g_VMBreakpoints) {
    b.m_pAddress = nullptr;
    b.m_savedWord = 0;
  }
}

void VM_Init() {
  for (VMBreakpoint& b : g_VMBreakpoints) {
    b.m_pAddress = nullptr;
    b.m_savedWord = 0;
    b.m_conditionLength = 0;
    b.m_pCondition = nullptr;
  }
  g_VMDebugPollCounter = 0;
}

void VM_AddBreakpoint(uint32_t* address, int32_t conditionLength, const uint8_t* condition) {
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT - 1; ++i)
    if (g_VMBreakpoints[i].m_pAddress == address) return;
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT - 1; ++i) {
    VMBreakpoint& b = g_VMBreakpoints[i];
    if (b.m_pAddress) continue;
    b.m_pAddress = address;
    b.m_conditionLength = conditionLength;
    b.m_pCondition = condition;
    b.m_savedWord = *address;
    return;
  }
}

void VM_ClearBreakpoint(uint32_t* address) {
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT - 1; ++i) {
    VMBreakpoint& b = g_VMBreakpoints[i];
    if (b.m_pAddress != address) continue;
    b.m_pAddress = nullptr;
    b.m_savedWord = 0;
    return;
  }
}

void VM_RestoreBreakpoints() {
  for (VMBreakpoint& b : g_VMBreakpoints)
    if (b.m_pAddress) *b.m_pAddress = b.m_savedWord;
}

void VM_ArmBreakpoints() {
  if (g_fVMBreakpointsLifted) return;
  for (VMBreakpoint& b : g_VMBreakpoints)
    if (b.m_pAddress) *b.m_pAddress = VM_BREAK_WORD;
}

VMBreakpoint* VM_FindBreakpoint(const uint32_t* address) {
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT - 1; ++i)
    if (g_VMBreakpoints[i].m_pAddress == address) return &g_VMBreakpoints[i];
  return nullptr;
}

BUILTIN(F_DebugGetCallstack) {
  int32_t max = argc > 0 ? BuiltinArg_GetInt32(args, 0) : 100;
  int32_t count = 0;
  for (const StackTraceRecord* r = g_pStackTrace; r; r = r->m_pPrev) ++count;
  int32_t shown = count < max ? count : max;
  if (shown < 0) shown = 0;
  RValue_MakeArray(result, shown + 1);
  const StackTraceRecord* r = g_pStackTrace;
  for (int32_t i = 0; i < shown; ++i, r = r->m_pPrev) {
    char text[512];
    VM_CallstackEntryText(r, text, sizeof text);
    RValue* element = RValue_ArrayElementForWrite(result, i);
    RValue_SetString(element, text);
  }
}

void VM_CallstackEntryText(const StackTraceRecord* record, char* out, size_t size) {
  const char* name = record->m_pName ? record->m_pName : "";
  if (record->m_line >= 0)
    snprintf(out, size, "%s:%d", name, record->m_line + 1);
  else
    snprintf(out, size, "%s", name);
}

