// Calls by function index: a builtin through Script_Run and straight
// through its table row, and a compiled script through Script_Run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

void AddOne(RValue* result, CInstance*, CInstance*, int, RValue* args) { RValue_AssignReal(result, args[0].val + 1); }

RValue& AddOneScript(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_AssignReal(&result, args[0]->val + 1);
  return result;
}

// The builtin's index, and script 0 over the compiled AddOneScript.
int32_t s_builtin = -1;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Bench_InitRuntime();
  g_GCMultithreaded = false;

  Function_Add("bench_add_one", AddOne, 1);
  Function_Find("bench_add_one", &s_builtin);

  // A data file image with one script record naming compiled code 0 and
  // its SCPT chunk: name text at 8, record at 40, chunk at 48.
  static uint8_t file[56] = {};
  static const char name[] = "qtx_Script_bench_add_one";
  int32_t code = CompiledCode_Add(name, AddOneScript);
  const uint32_t words[] = {8, static_cast<uint32_t>(code), 1, 40};
  memcpy(file + 8, name, sizeof name);
  memcpy(file + 40, words, sizeof words);
  SCPT_Load(file + 48, 8, file);
  Script_Prepare();
}

void BM_BuiltinByIndex_ScriptRun(benchmark::State& state) {
  Setup();
  RValue arg, result;
  RValue_InitReal(&arg, 1);
  RValue_InitReal(&result, 0);
  for (auto _ : state) {
    Script_Run(s_builtin, nullptr, nullptr, 1, &result, &arg);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BuiltinByIndex_ScriptRun);

void BM_BuiltinByIndex_TableRow(benchmark::State& state) {
  Setup();
  RValue arg, result;
  RValue_InitReal(&arg, 1);
  RValue_InitReal(&result, 0);
  for (auto _ : state) {
    g_pBuiltinFunctions[s_builtin].m_pFunction(&result, nullptr, nullptr, 1, &arg);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BuiltinByIndex_TableRow);

void BM_CompiledScript_ScriptRun(benchmark::State& state) {
  Setup();
  RValue arg, result;
  RValue_InitReal(&arg, 1);
  RValue_InitReal(&result, 0);
  for (auto _ : state) {
    Script_Run(100000, nullptr, nullptr, 1, &result, &arg);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CompiledScript_ScriptRun);

// The compiled script through a function value: the method value that
// `method` makes for its index, called with the caller's argument pointers.
void BM_CompiledScript_FunctionValue(benchmark::State& state) {
  Setup();
  RValue method, arg, result;
  RValue_InitUndefined(&method);
  method.flags = 0;
  Method_FromFunctionIndex(&method, 100000);
  RValue_InitReal(&arg, 1);
  RValue_InitReal(&result, 0);
  RValue* argv[1] = {&arg};
  for (auto _ : state) {
    FunctionValue_Call(nullptr, nullptr, &result, 1, &method, argv);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CompiledScript_FunctionValue);

// A read and a write by variable id on a struct of 20 members.
void BM_Struct20_ReadWriteById(benchmark::State& state) {
  Setup();
  RValue target;
  RValue_InitUndefined(&target);
  target.flags = 0;
  XevObjectBase* obj = RValue_SetNewPlainObject(&target, 20);
  GC_AddRoot(obj);
  int32_t ids[20];
  char name[32];
  for (int i = 0; i < 20; ++i) {
    snprintf(name, sizeof name, "bench_member_%d", i);
    ids[i] = Variable_FindOrAdd(name);
    obj->AddMemberReal(ids[i], i);
  }
  RValue value, out;
  RValue_InitReal(&value, 0);
  RValue_InitReal(&out, 0);
  int i = 0;
  for (auto _ : state) {
    int32_t id = ids[i++ % 20];
    Variable_GetValue(&target, id, ARRAY_NO_INDEX, &out, false, false);
    value.val = out.val + 1;
    Variable_SetValue(&target, id, ARRAY_NO_INDEX, &value);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Struct20_ReadWriteById);

}  // namespace
