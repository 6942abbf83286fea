// Headless runs of the game that repeat exactly, for replay tests: each run
// is a fresh child process that boots the game's own data file in private
// folders with stand-in clocks (the timer moves by one frame period before
// every frame, the calendar stands still), the random generator seeded,
// and the keyboard and mouse taken from a frame dump (-playback) or the
// window's input recorded into one (-record). Gamepads are not polled while
// a dump plays, and no pad is connected in a test. After every frame the
// child sends the state hash (StateHash.h) to the parent.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "support/GameFolders.h"
#include "support/StateHash.h"

namespace replay {

struct Options {
  int frames = 300;
  // A frame dump to play back, or to record the window's input into; at
  // most one.
  std::string playback, record;
  uint32_t seed = 0;
  int64_t frameMicroseconds = 16667;
  int64_t calendarSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
  // Builtins entered before the link-up (the stand-ins of GameStandIns.h).
  void (*standIns)() = standins::Install;
  // The scenario: runs in the child once the game has started, before
  // frame f (room changes, instances, the window's key events when
  // recording). Whatever it does must depend on f alone.
  std::function<void(int f)> beforeFrame;
};

namespace detail {

// The options of the child's run.
inline const Options*& Current() {
  static const Options* options = nullptr;
  return options;
}
// The stand-in timer, in microseconds.
inline int64_t& Now() {
  static int64_t now = 0;
  return now;
}

// The game booted as GameFoldersTest boots it, with the input seam opened
// at the start-up's place (before the game data is linked).
struct Boot : GameFoldersTest {
  void TestBody() override {}
  void BeforeStart() override {
    BeforeLinkUp() = [] {
      if (Current()->standIns) Current()->standIns();
      IO_Init();
    };
  }
  using GameFoldersTest::Reports;
  using GameFoldersTest::SetUp;
  using GameFoldersTest::TearDown;
};

// The child's whole life: boot, frames, hashes down the pipe.
[[noreturn]] inline void Child(const Options& o, int out) {
  Current() = &o;
  Now() = 0;
  g_ClockSources = {[] { return Now(); }, [] { return Current()->calendarSeconds; }};
  Random_SetSeed(o.seed);
  const std::string& file = o.playback.empty() ? o.record : o.playback;
  g_fPlaybackInput = !o.playback.empty();
  g_fRecordInput = !o.record.empty();
  g_pRecordFileName = file.empty() ? nullptr : const_cast<char*>(file.c_str());
  Boot boot;
  boot.SetUp();
  int code = ::testing::Test::HasFailure() ? 2 : 0;
  for (int f = 0; code == 0 && f < o.frames; ++f) {
    if (!g_fGameRunning) {
      fprintf(stderr, "replay: the game ended before frame %d\n", f);
      code = 3;
      break;
    }
    if (o.beforeFrame) o.beforeFrame(f);
    Now() += o.frameMicroseconds;
    Run_Frame();
    const uint64_t hash = statehash::Hash();
    if (write(out, &hash, sizeof hash) != static_cast<ssize_t>(sizeof hash)) code = 4;
  }
  // A script error is a failed run: the game would have stopped on it.
  for (const std::string& report : Boot::Reports()) fprintf(stderr, "replay: reported: %s\n", report.c_str());
  if (code == 0 && !Boot::Reports().empty()) code = 5;
  IO_Shutdown();
  boot.TearDown();
  if (code == 0 && ::testing::Test::HasFailure()) code = 2;
  close(out);
  fflush(nullptr);
  _exit(code);
}

}  // namespace detail

// One run: the state hash after each frame, fewer when the child stopped
// early (its reason on stderr, its exit status in *status: 0 when every
// frame ran without a reported error).
inline std::vector<uint64_t> Run(const Options& options, int* status = nullptr) {
  std::vector<uint64_t> hashes;
  int fds[2];
  if (pipe(fds) != 0) return hashes;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    detail::Child(options, fds[1]);
  }
  close(fds[1]);
  uint64_t hash;
  while (pid > 0 && read(fds[0], &hash, sizeof hash) == static_cast<ssize_t>(sizeof hash)) hashes.push_back(hash);
  close(fds[0]);
  int st = -1;
  if (pid > 0) waitpid(pid, &st, 0);
  if (status) *status = st;
  return hashes;
}

// The first frame at which two runs' hashes differ; -1 when they agree
// over their common length.
inline int FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace replay
