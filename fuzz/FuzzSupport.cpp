#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window.h"

namespace {
std::string s_root;
}

const std::string& Fuzz_Root() { return s_root; }

void Fuzz_Init() {
  static bool done = false;
  if (done) return;
  done = true;
  MemoryManager::Init();
  g_MainThreadId = Thread_CurrentId();
  Run_MarkMainThread();
  g_fHeadless = true;
  char root[] = "/tmp/dru-fuzz-XXXXXX";
  if (mkdtemp(root) == nullptr) abort();
  const std::string base = root;
  for (const char* sub : {"/data", "/home", "/tmp", "/game"}) mkdir((base + sub).c_str(), 0755);
  setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  setenv("HOME", (base + "/home").c_str(), 1);
  setenv("TMPDIR", (base + "/tmp").c_str(), 1);
  ProgramDirectory_Init((base + "/game/data.win").c_str());
  s_root = base;
  atexit([] {
    if (chdir("/") == 0) Directory_Destroy(s_root.c_str());
  });
  Error_SetReportHook([](const char*) { throw FuzzStop(); });
}

__attribute__((weak)) void Fuzz_TargetInit() {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz_Init();
  Fuzz_TargetInit();
  return 0;
}

std::string Fuzz_WriteSaveFile(const char* name, const uint8_t* data, size_t size) {
  char path[4096];
  if (LoadSave_MapSavePath(path, sizeof path, name) != 0) abort();
  File_CreateParentDirectories(path);
  FILE* f = fopen(path, "wb");
  if (f == nullptr) abort();
  if (size > 0 && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
  return path;
}

std::string Fuzz_Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void Fuzz_Call(const char* name, std::vector<RValue> args, RValue* result) {
  int32_t index = Function_FindBuiltin(name);
  if (index < 0) abort();
  std::vector<RValue*> pointers;
  for (RValue& a : args) pointers.push_back(&a);
  RValue_Destroy(result);
  RValue_InitUndefined(result);
  Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
}

RValue Fuzz_String(const std::string& text) {
  RValue v;
  v.flags = 0;
  RValue_InitUndefined(&v);
  RValue_SetStringN(&v, text.data(), static_cast<int32_t>(text.size()));
  return v;
}

RValue Fuzz_Real(double value) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, value);
  return v;
}

void Fuzz_Collect() {
  static uint32_t calls = 0;
  // The harness runs headless, where GC_CollectFull does nothing.
  if (++calls % 64 == 0) GC_CollectAll();
}
