#include "VU_Raveru/Files/Code/Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Debug/Debug_Link.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define CONSOLE_SOURCE "VU_Raveru\\Files\\Code\\Console.cpp"

namespace {
// Keeps a console alive through static destruction, so that late messages
// still find a working object.
template <typename T>
union Immortal {
  template <typename... A>
  constexpr explicit Immortal(A... args) : m_obj(args...) {}
  ~Immortal() {}
  T m_obj;
};

constinit Immortal<TConsole> s_outputConsole(uint8_t{0});
constinit Immortal<TConsole> s_debugConsole(uint8_t{1});
constinit Immortal<DummyConsole> s_dummyConsole;
constinit Immortal<TConsole> s_silentWorkingConsole(uint8_t{0});

constexpr size_t kConsoleBufferSize = 4096;
constexpr size_t kPrintfBufferSize = 1024;

char* CopyName(const char* name) {
  size_t n = strlen(name) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, CONSOLE_SOURCE, __LINE__, false));
  memcpy(copy, name, n);
  return copy;
}

void ReplaceName(const char*& slot, const char* name) {
  if (slot) MemoryManager::Free(const_cast<char*>(slot));
  slot = name ? CopyName(name) : nullptr;
}
}  // namespace

tagIConsole* g_pOutputConsole = &s_outputConsole.m_obj;
tagIConsole* g_pDebugConsole = &s_debugConsole.m_obj;
tagIConsole* g_pSilentConsole = &s_dummyConsole.m_obj;

const char* g_pOutputFileName = nullptr;
bool g_fOutputFileEnabled = false;
const char* g_pDebugOutputFileName = nullptr;
bool g_fDebugOutputFileEnabled = false;
bool g_fOutputDebugString = false;
TConsoleTextCallback g_pConsoleTextCallback = nullptr;

bool tagIConsole::IsAvailable() { return true; }

const char* TConsole::Output(const char* format, ...) {
  if (!format) return nullptr;
  char text[kConsoleBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);

  if (g_fDebugWantsConsoleOutput) Debug_SendConsoleText(text);
  if (g_pConsoleTextCallback) g_pConsoleTextCallback(text);
  if (g_fOutputDebugString) {
    // Stand-in for OutputDebugStringA: the process's error stream.
    fputs(text, stderr);
    fflush(stderr);
  }

  const char* fileName = nullptr;
  if (m_fDebugFile == 0) {
    if (g_fOutputFileEnabled) fileName = g_pOutputFileName;
  } else if (g_fDebugOutputFileEnabled) {
    fileName = g_pDebugOutputFileName;
  }
  if (fileName) {
    if (FILE* f = fopen(fileName, "a+")) {
      fprintf(f, "%s", text);
      fclose(f);
    }
  }

  // "\r\n" and "\n\r" become a single "\n" on the standard output.
  char out[kConsoleBufferSize];
  size_t n = 0;
  for (const char* p = text; *p; ++p) {
    if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
      out[n++] = '\n';
      ++p;
    } else {
      out[n++] = *p;
    }
  }
  fwrite(out, 1, n, stdout);
  fflush(stdout);
  return nullptr;
}

const char* DummyConsole::Output(const char* format, ...) { return nullptr; }

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(START_CAPACITY),
      m_pText(static_cast<char*>(MemoryManager::Alloc(START_CAPACITY, CONSOLE_SOURCE, __LINE__, false))) {
  m_pText[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { MemoryManager::Free(m_pText); }

const char* TErrStreamConsole::Output(const char* format, ...) {
  if (!format) return nullptr;
  // One scratch per thread: reports may be built on any thread.
  thread_local char scratch[SCRATCH_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(scratch, sizeof scratch, format, args);
  va_end(args);

  size_t stored = strlen(m_pText);
  size_t added = strlen(scratch);
  if (stored + added + 2 > static_cast<size_t>(m_capacity)) {
    m_capacity += static_cast<int32_t>(added) + 1024;
    m_pText = static_cast<char*>(MemoryManager::ReAlloc(m_pText, m_capacity, CONSOLE_SOURCE, __LINE__, false));
  }
  memcpy(m_pText + stored, scratch, added + 1);
  return m_pText + stored;
}

void Console_SetOutputFile(const char* fileName) {
  ReplaceName(g_pOutputFileName, fileName);
  g_fOutputFileEnabled = g_pOutputFileName != nullptr;
}

void Console_SetDebugOutputFile(const char* fileName) {
  ReplaceName(g_pDebugOutputFileName, fileName);
  g_fDebugOutputFileEnabled = g_pDebugOutputFileName != nullptr;
  g_pSilentConsole = g_fDebugOutputFileEnabled ? static_cast<tagIConsole*>(&s_silentWorkingConsole.m_obj)
                                               : static_cast<tagIConsole*>(&s_dummyConsole.m_obj);
}

void Console_Printf(const char* format, ...) {
  if (!format) return;
  char text[kPrintfBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_pDebugConsole->Output("%s", text);
}
