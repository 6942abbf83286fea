// Entry point of dru. The runner's start-up sequence (data file, window,
// frame loop) comes with the loader and shell; until then the program
// starts its runtime core and says what it cannot do yet.
#include <cstdio>
#include <cstring>

#include "VU_Raveru/Platform/MemoryManager.h"

int main(int argc, char** argv) {
  MemoryManager::Init();
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-version") == 0 || strcmp(argv[i], "--version") == 0) {
      printf("dru (Dodivi runtime)\n");
      return 0;
    }
  }
  printf("dru: the value runtime is ready, but this build cannot load a game data file yet:\n"
         "the loader, window and frame loop are not built. Nothing to run.\n");
  return 0;
}
