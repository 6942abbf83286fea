#include "platform/linux/Launch.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

#include <thread>

extern char** environ;

namespace {

bool SpawnDetached(const char* const* argv) {
  if (!argv || !argv[0] || !argv[0][0]) return false;
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  // Reap the child when it ends so it leaves no zombie; the caller does not wait.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

TLaunchProcess g_pLauncher = SpawnDetached;

}  // namespace

bool Launch_Process(const char* const* argv) { return g_pLauncher(argv); }

TLaunchProcess Launch_SetLauncher(TLaunchProcess launcher) {
  TLaunchProcess previous = g_pLauncher;
  g_pLauncher = launcher ? launcher : SpawnDetached;
  return previous;
}
