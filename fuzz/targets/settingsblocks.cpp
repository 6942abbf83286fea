// The two settings blocks of online rooms as a peer sends them: the game
// started headless from its own data file once, then each input read as
// a battle settings block and as a stage settings block, from a buffer
// that holds exactly the input.
#include <string>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "fuzz/FuzzSupport.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/gamedata/GameData.h"

void Game_Install();

namespace {
int32_t s_battle = -1;
int32_t s_stage = -1;
}  // namespace

void Fuzz_TargetInit() {
  Game_Install();
  const std::string path = Fuzz_Root() + "/game/data.win";
  datafile::DataFileWriter w;
  datafile::GameData_Describe(w);
  const std::vector<uint8_t> image = w.Build();
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(image.data(), 1, image.size(), f);
    fclose(f);
  }
  const std::string line = "-game \"" + path + "\" -headless";
  Fuzz_Guard([&] {
    CommandLine_Parse(line.c_str());
    if (Runner_InitPlatform()) Runner_StartUp();
  });
  s_battle = Script_FindByName("battlesettings_read_from_buffer");
  s_stage = Script_FindByName("bstagesettings_read_from_buffer");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (s_battle < 0 || s_stage < 0) return 0;
  Fuzz_WriteSaveFile("block.bin", data, size);
  RValue buffer;
  RValue_InitUndefined(&buffer);
  Fuzz_Guard([&] {
    Fuzz_Call("buffer_load", {Fuzz_String("block.bin")}, &buffer);
    for (int32_t script : {s_battle, s_stage}) {
      RValue seek;
      RValue_InitUndefined(&seek);
      Fuzz_Call("buffer_seek", {buffer, Fuzz_Real(0), Fuzz_Real(0)}, &seek);
      RValue result;
      RValue_InitUndefined(&result);
      RValue args[1] = {buffer};
      Script_Run(script, nullptr, nullptr, 1, &result, args);
      RValue_Destroy(&result);
    }
  });
  Fuzz_Guard([&] {
    RValue gone;
    RValue_InitUndefined(&gone);
    Fuzz_Call("buffer_delete", {buffer}, &gone);
  });
  RValue_Destroy(&buffer);
  Fuzz_Collect();
  return 0;
}
