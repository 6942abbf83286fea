#include "VU_Raveru/Files/Debug/Debug_Link.h"

#include <cstring>
#include <mutex>

#include "VU_Raveru/Platform/MemoryManager.h"

bool g_fDebugWantsConsoleOutput = false;

namespace {
constexpr size_t kConsoleBufferSize = 32768;
char* s_consoleText = nullptr;
size_t s_consoleLength = 0;
std::mutex s_consoleLock;
}  // namespace

bool Debug_IsConnected() {
  // No network link is built yet, so the debugger is never connected.
  return false;
}

void Debug_SendConsoleText(const char* text) {
  if (!text) return;
  std::lock_guard<std::mutex> lock(s_consoleLock);
  if (!s_consoleText) {
    s_consoleText = static_cast<char*>(
        MemoryManager::Alloc(kConsoleBufferSize, "VU_Raveru\\Files\\Debug\\Debug_Link.cpp", __LINE__, true));
    s_consoleLength = 0;
  }
  size_t n = strlen(text);
  if (s_consoleLength + n > kConsoleBufferSize - 2) return;
  memcpy(s_consoleText + s_consoleLength, text, n);
  s_consoleLength += n;
  s_consoleText[s_consoleLength] = '\0';
}

const char* Debug_PendingConsoleText() { return s_consoleText ? s_consoleText : ""; }

void Debug_ClearConsoleText() {
  std::lock_guard<std::mutex> lock(s_consoleLock);
  s_consoleLength = 0;
  if (s_consoleText) s_consoleText[0] = '\0';
}

void Debug_PauseLoop(const char* errorText) {
  // Without a connection there is nothing to pause for.
  (void)errorText;
}
