// dru_gamedata FILE: writes the game's data file to FILE.
// dru_gamedata --stubs: lists the builtins the game links that are stubs
// (no landed subsystem provides them yet) and the size of the stub list.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Stubs.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/gamedata/GameData.h"

void Game_Install();

namespace {

int ReportStubs() {
  MemoryManager::Init();
  // The builtin families announce themselves on the debug console.
  tagIConsole* console = g_pDebugConsole;
  g_pDebugConsole = g_pSilentConsole;
  Runner_SetBuiltinFamilies();
  InitQTXFunctions();
  g_pDebugConsole = console;
  Game_Install();
  CompiledCodeLink_Create();
  const std::vector<const char*> linked = Stubs_LinkedByTheGame();
  int32_t listed = 0;
  Stubs_Names(&listed);
  std::printf("builtins the game links that are stubs: %zu\n", linked.size());
  for (const char* name : linked) std::printf("  %s\n", name);
  std::printf("names in the stub list: %d\n", static_cast<int>(listed));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--stubs") == 0) return ReportStubs();
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE | --stubs\n", argc > 0 ? argv[0] : "dru_gamedata");
    return 2;
  }
  Game_Install();
  datafile::DataFileWriter writer;
  std::string error;
  try {
    datafile::GameData_Describe(writer);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "dru_gamedata: %s\n", e.what());
    return 1;
  }
  if (!writer.WriteFile(argv[1], &error)) {
    std::fprintf(stderr, "dru_gamedata: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", argv[1]);
  return 0;
}
