// A grid query of the game through the helper layer, against the same
// arithmetic in plain C++: tilesy_gx called directly (as game code calls
// it), by script index, and the bare round-and-clamp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "game/core/Grid.h"
#include "game/qtx/Qtx_Engine.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/gamedata/GameData.h"

namespace {

bool StartGame() {
  static bool started = false;
  if (started) return true;
  started = true;
  MemoryManager::Init();
  Run_MarkMainThread();
  g_GCMultithreaded = false;
  Game_Install();
  datafile::DataFileWriter w;
  datafile::GameData_Describe(w);
  char path[] = "/tmp/dru_bench_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  if (!w.WriteFile(path)) return false;
  RunnerLoadGame(path);
  unlink(path);
  Runner_SetBuiltinFamilies();
  Runner_RegisterChunkOwners();
  if (!Code_Load(g_GameData.m_pData, g_GameData.m_size)) return false;
  if (!LoadGameData()) return false;
  Variable_Global_Init();
  if (!PrepareGame()) return false;
  RValue w14 = RValue_Undefined();
  RValue_InitReal(&w14, 14.0);
  Variable_SetGlobal(Variable_Find("active_map_w_minus_1"), ARRAY_NO_INDEX, &w14);
  return true;
}

void BM_TilesyGx_Direct(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("game did not start");
  double x = 0;
  for (auto _ : state) {
    V r = tilesy_gx(x);
    benchmark::DoNotOptimize(qtx::Raw(r)->val);
    x = x < 20 ? x + 0.5 : -3;
  }
}
BENCHMARK(BM_TilesyGx_Direct);

void BM_TilesyGx_ByScriptIndex(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("game did not start");
  const int32_t index = Script_FindByName("tilesy_gx");
  RValue arg = RValue_Undefined();
  RValue_InitReal(&arg, 0.0);
  for (auto _ : state) {
    RValue result = RValue_Undefined();
    Script_Run(index, nullptr, nullptr, 1, &result, &arg);
    benchmark::DoNotOptimize(result.val);
    RValue_InitReal(&arg, arg.val < 20 ? arg.val + 0.5 : -3);
  }
}
BENCHMARK(BM_TilesyGx_ByScriptIndex);

void BM_TilesyGx_PlainCpp(benchmark::State& state) {
  double x = 0;
  volatile double width = 14;
  for (auto _ : state) {
    double r = std::fmin(width, std::fmax(0.0, std::nearbyint(x)));
    benchmark::DoNotOptimize(r);
    x = x < 20 ? x + 0.5 : -3;
  }
}
BENCHMARK(BM_TilesyGx_PlainCpp);

}  // namespace
