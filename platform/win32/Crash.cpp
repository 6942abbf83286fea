#include "platform/win32/Crash.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
TCrashFilter s_filter = nullptr;
bool s_installed = false;
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
alignas(16) char s_altStack[64 * 1024];

uint32_t CodeOfSignal(int sig) {
  switch (sig) {
    case SIGSEGV: return 0xC0000005u;  // access violation
    case SIGBUS: return 0xC0000006u;   // in-page error
    case SIGILL: return 0xC000001Du;   // illegal instruction
    case SIGFPE: return 0xC0000094u;   // integer divide by zero
    case SIGABRT: return 0x40000015u;  // fatal application exit
    default: return 0;
  }
}

void OnSignal(int sig, siginfo_t* info, void*) {
  // A second fault inside the filter ends the process at once.
  static volatile sig_atomic_t s_inFilter = 0;
  if (s_inFilter) _exit(1);
  s_inFilter = 1;
  CrashInfo crash;
  crash.m_signal = sig;
  crash.m_code = CodeOfSignal(sig);
  crash.m_pAddress = info ? info->si_addr : nullptr;
  crash.m_threadId = (uint64_t)syscall(SYS_gettid);
  if (s_filter) s_filter(&crash);
  _exit(1);
}

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= (size_t)n;
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }
}  // namespace

void Crash_InstallHandlers(TCrashFilter filter) {
  s_filter = filter;
  if (s_installed) return;
  stack_t ss;
  ss.ss_sp = s_altStack;
  ss.ss_size = sizeof(s_altStack);
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  struct sigaction sa;
  memset(&sa, 0, sizeof(sa));
  sa.sa_sigaction = OnSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  // backtrace loads its unwinder lazily; load it now, outside any crash.
  void* frames[2];
  backtrace(frames, 2);
  s_installed = true;
}

bool Crash_HandlersInstalled() { return s_installed; }

namespace {
TCrashAssertHandler s_assertHandler = nullptr;
}  // namespace

void Crash_SetAssertHandler(TCrashAssertHandler handler) { s_assertHandler = handler; }

void Crash_ReportAssert(int32_t kind, const char* file, int32_t line, const char* text) {
  if (s_assertHandler) s_assertHandler(kind, file, line, text);
}

void Crash_NewUuidText(char* out, size_t size) {
  uint8_t b[16];
  bool filled = false;
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    filled = read(fd, b, sizeof(b)) == (ssize_t)sizeof(b);
    close(fd);
  }
  if (!filled) {
    uint64_t seed = (uint64_t)time(nullptr) ^ ((uint64_t)getpid() << 32) ^ (uint64_t)(uintptr_t)&b;
    for (uint8_t& x : b) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      x = (uint8_t)(seed >> 56);
    }
  }
  b[6] = (uint8_t)((b[6] & 0x0F) | 0x40);
  b[8] = (uint8_t)((b[8] & 0x3F) | 0x80);
  snprintf(out, size, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3],
           b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

int Crash_WriteReport(const char* path, const CrashInfo* info, const char* const* scriptStack, int32_t scriptCount,
                      bool full) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno ? errno : EIO;
  char line[512];
  WriteText(fd, "dru crash report\n");
  if (info) {
    snprintf(line, sizeof(line), "signal: %d (%s)\ncode: %08x\naddress: %p\nthread: %llu\n", info->m_signal,
             strsignal(info->m_signal), info->m_code, info->m_pAddress, (unsigned long long)info->m_threadId);
  } else {
    snprintf(line, sizeof(line), "signal: none (report requested)\nthread: %llu\n",
             (unsigned long long)syscall(SYS_gettid));
  }
  WriteText(fd, line);
  snprintf(line, sizeof(line), "process: %d\n", (int)getpid());
  WriteText(fd, line);

  WriteText(fd, "\nscript call stack:\n");
  for (int32_t i = 0; i < scriptCount; ++i) {
    WriteText(fd, "  ");
    WriteText(fd, scriptStack[i] ? scriptStack[i] : "<null>");
    WriteText(fd, "\n");
  }

  WriteText(fd, "\nnative stack:\n");
  void* frames[128];
  int count = backtrace(frames, 128);
  backtrace_symbols_fd(frames, count, fd);

  if (full) {
    WriteText(fd, "\nmemory map:\n");
    int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(maps, buffer, sizeof(buffer))) > 0) WriteAll(fd, buffer, (size_t)n);
      close(maps);
    }
  }
  close(fd);
  return 0;
}
