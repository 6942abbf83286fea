// The interpreter on bytecode: recursive fib(27), a counting loop of 10
// million, a 100,000-character string and filling and summing an array of
// one million.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr uint32_t W(uint32_t op, uint32_t t1, uint32_t t2, int32_t imm) {
  return (op << 24) | (t2 << 20) | (t1 << 16) | (static_cast<uint32_t>(imm) & 0xffff);
}
constexpr uint32_t kPlain = 0xA0000000u;  // scope in the word, no index
constexpr uint32_t kIndexed = 0x20000000u;
constexpr int32_t kI = 100010, kS = 100011, kA = 100012, kT = 100013;

struct Asm {
  std::vector<uint32_t> w;
  int32_t Here() const { return static_cast<int32_t>(w.size() * 4); }
  void Op(uint32_t word) { w.push_back(word); }
  void Op(uint32_t word, uint32_t operand) {
    w.push_back(word | 0x40000000u);
    w.push_back(operand);
  }
  void PushD(double d) {
    uint64_t bits;
    memcpy(&bits, &d, 8);
    w.push_back(W(0xC0, 0, 0, 0) | 0x40000000u);
    w.push_back(static_cast<uint32_t>(bits));
    w.push_back(static_cast<uint32_t>(bits >> 32));
  }
  void PushLocal(int32_t id, uint32_t flags = kPlain) { Op(W(0xC0, 5, 0, -7), flags | id); }
  void PopLocal(int32_t id, uint32_t type, uint32_t flags = kPlain) { Op(W(0x45, 5, type, -7), flags | id); }
  int32_t Branch(uint32_t op, int32_t target = -1) {
    int32_t at = Here();
    w.push_back(op << 24);
    if (target >= 0) Patch(at, target);
    return at;
  }
  void Patch(int32_t at, int32_t target) {
    uint32_t& word = w[static_cast<size_t>(at / 4)];
    word = (word & 0xFF800000u) | (static_cast<uint32_t>((target - at) / 4) & 0x7FFFFFu);
  }
};

CCode* MakeCode(const Asm& a, uint16_t locals, uint16_t args) {
  CCode* code = new CCode(0x7ffffff0);
  code->m_pVM = new VMBuffer;
  size_t bytes = a.w.size() * 4;
  code->m_pVM->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
  memcpy(code->m_pVM->m_pCode, a.w.data(), bytes);
  code->m_pVM->m_size = static_cast<int32_t>(bytes);
  code->m_localCount = locals;
  code->m_argumentCount = args;
  return code;
}

// Entered as script 0 so that code can call it by index.
void EnterScript(CCode* code) {
  static uint8_t chunk[16];
  static uint8_t file[64];
  uint32_t count = 1, record = 16, name = 0, index = 0;
  memcpy(chunk, &count, 4);
  memcpy(chunk + 4, &record, 4);
  memcpy(file + 16, &name, 4);
  memcpy(file + 20, &index, 4);
  Script_Init();
  SCPT_Load(chunk, 8, file);
  g_ppScripts[0]->m_pCode = code;
}

void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  Bench_InitRuntime();
}

double Run(CCode* code, double argument) {
  RValue arg, result;
  arg.flags = result.flags = 0;
  RValue_InitReal(&arg, argument);
  RValue_InitUndefined(&result);
  g_VMCallBridge.m_pExecute(code, g_pGlobalObject, g_pGlobalObject, &result, nullptr, 1, &arg, nullptr);
  double d = RValue_ToReal(&result);
  RValue_Destroy(&result);
  return d;
}

void BM_Fib27(benchmark::State& state) {
  Init();
  // fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2); argument 0 by position.
  Asm a;
  const uint32_t arg0 = kPlain | 0;
  a.Op(W(0xC0, 5, 0, -13), arg0);
  a.PushD(2);
  a.Op(W(0x15, 0, 5, 1 << 8));
  int32_t recurse = a.Branch(0xB8);
  a.Op(W(0xC0, 5, 0, -13), arg0);
  a.Op(W(0x9C, 5, 0, 0));
  a.Patch(recurse, a.Here());
  a.Op(W(0xC0, 5, 0, -13), arg0);
  a.PushD(1);
  a.Op(W(0x0D, 0, 5, 0));
  a.Op(W(0xD9, 2, 0, 1), 100000);
  a.Op(W(0xC0, 5, 0, -13), arg0);
  a.PushD(2);
  a.Op(W(0x0D, 0, 5, 0));
  a.Op(W(0xD9, 2, 0, 1), 100000);
  a.Op(W(0x0C, 5, 5, 0));
  a.Op(W(0x9C, 5, 0, 0));
  CCode* code = MakeCode(a, 0, 1);
  EnterScript(code);
  for (auto _ : state) benchmark::DoNotOptimize(Run(code, 27));
}

void BM_CountTo10M(benchmark::State& state) {
  Init();
  Asm a;
  a.PushD(0);
  a.Op(W(0x07, 0, 5, 0));
  a.PopLocal(kI, 5);
  int32_t loop = a.Here();
  a.PushLocal(kI);
  a.PushD(1e7);
  a.Op(W(0x15, 0, 5, 1 << 8));
  int32_t exit = a.Branch(0xB8);
  a.PushLocal(kI);
  a.PushD(1);
  a.Op(W(0x0C, 0, 5, 0));
  a.PopLocal(kI, 5);
  a.Branch(0xB6, loop);
  a.Patch(exit, a.Here());
  a.PushLocal(kI);
  a.Op(W(0x9C, 5, 0, 0));
  CCode* code = MakeCode(a, 4, 0);
  for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
}

void BM_BuildString100K(benchmark::State& state) {
  Init();
  Asm a;
  a.Op(W(0xC0, 2, 0, 0), 7);  // "7" is one character
  a.Op(W(0x07, 2, 6, 0));
  a.Op(W(0x07, 6, 5, 0));
  a.PopLocal(kS, 5);
  a.PushD(0);
  a.Op(W(0x07, 0, 5, 0));
  a.PopLocal(kI, 5);
  int32_t loop = a.Here();
  a.PushLocal(kI);
  a.PushD(99999);
  a.Op(W(0x15, 0, 5, 1 << 8));
  int32_t exit = a.Branch(0xB8);
  a.PushLocal(kS);
  a.Op(W(0xC0, 2, 0, 0), 7);
  a.Op(W(0x07, 2, 6, 0));
  a.Op(W(0x0C, 6, 5, 0));
  a.PopLocal(kS, 5);
  a.PushLocal(kI);
  a.PushD(1);
  a.Op(W(0x0C, 0, 5, 0));
  a.PopLocal(kI, 5);
  a.Branch(0xB6, loop);
  a.Patch(exit, a.Here());
  a.PushLocal(kS);
  a.Op(W(0x9C, 5, 0, 0));
  CCode* code = MakeCode(a, 4, 0);
  for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
}

void BM_FillAndSumArray1M(benchmark::State& state) {
  Init();
  Asm a;
  // Filled from the top down, so the array is sized once by its first store.
  // i = 999999; while (i >= 0) { a[i] = i; i -= 1 }
  a.PushD(999999); a.Op(W(0x07, 0, 5, 0)); a.PopLocal(kI, 5);
  int32_t fill = a.Here();
  a.PushLocal(kI); a.PushD(0); a.Op(W(0x15, 0, 5, 5 << 8));
  int32_t fillEnd = a.Branch(0xB8);
  a.PushLocal(kI);                          // the value
  a.PushLocal(kI); a.Op(W(0x07, 5, 2, 0));  // the index as an int
  a.PopLocal(kA, 5, kIndexed);
  a.PushLocal(kI); a.PushD(1); a.Op(W(0x0D, 0, 5, 0)); a.PopLocal(kI, 5);
  a.Branch(0xB6, fill);
  a.Patch(fillEnd, a.Here());
  // t = 0; i = 0; while (i < 1e6) { t += a[i]; i += 1 }
  a.PushD(0); a.Op(W(0x07, 0, 5, 0)); a.PopLocal(kT, 5);
  a.PushD(0); a.Op(W(0x07, 0, 5, 0)); a.PopLocal(kI, 5);
  int32_t sum = a.Here();
  a.PushLocal(kI); a.PushD(1e6); a.Op(W(0x15, 0, 5, 1 << 8));
  int32_t sumEnd = a.Branch(0xB8);
  a.PushLocal(kT);
  a.PushLocal(kI); a.Op(W(0x07, 5, 2, 0));
  a.PushLocal(kA, kIndexed);
  a.Op(W(0x0C, 5, 5, 0));
  a.PopLocal(kT, 5);
  a.PushLocal(kI); a.PushD(1); a.Op(W(0x0C, 0, 5, 0)); a.PopLocal(kI, 5);
  a.Branch(0xB6, sum);
  a.Patch(sumEnd, a.Here());
  a.PushLocal(kT);
  a.Op(W(0x9C, 5, 0, 0));
  CCode* code = MakeCode(a, 4, 0);
  for (auto _ : state) {
    double total = Run(code, 0);
    if (total != 499999500000.0) state.SkipWithError("wrong sum");
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(BM_Fib27)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTo10M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildString100K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndSumArray1M)->Unit(benchmark::kMillisecond);
