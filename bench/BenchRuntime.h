// The value runtime every benchmark stands on, made once per program: the
// allocator's pools, the main thread and the global object.
#pragma once
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"

inline void Bench_InitRuntime() {
  static bool done = false;
  if (done) return;
  done = true;
  MemoryManager::Init();
  Run_MarkMainThread();
  if (!g_pGlobalObject) GlobalObject_Create(0);
}
