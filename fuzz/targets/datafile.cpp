// The data-file load path as "dru -game FILE -headless" takes it: read,
// both walks, link-up, preparation and the first room, then the end of the
// session and the state put back as for a relaunch.
#include <cstdio>
#include <string>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "fuzz/FuzzSupport.h"

void Game_Install();

namespace {
std::string s_path;
}

void Fuzz_TargetInit() {
  Game_Install();
  s_path = Fuzz_Root() + "/game/data.win";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(s_path.c_str(), "wb");
  if (f == nullptr) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const std::string line = "-game \"" + s_path + "\" -headless";
  Fuzz_Guard([&] {
    CommandLine_Parse(line.c_str());
    if (!Runner_InitPlatform()) return;
    Runner_StartUp();
    if (!g_fRunning) Run_EndGame();
  });
  // The end of the session, as dru runs it; reports no longer end it.
  Error_SetReportHook(nullptr);
  Runner_EndSession();
  Audio_Quit();
  Runner_Shutdown();
  Runner_ResetStartupState();
  Error_SetReportHook([](const char*) { throw FuzzStop(); });
  return 0;
}
