// Allocation and free pairs through the engine allocator against the C heap.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

const char* const kTag = "bench\\MemoryManager";

void BM_MemoryManager_AllocFree(benchmark::State& state) {
  MemoryManager::Init();
  const size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* p = MemoryManager::Alloc(size, kTag, __LINE__, false);
    benchmark::DoNotOptimize(p);
    MemoryManager::Free(p);
  }
}

void BM_Malloc_AllocFree(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* p = malloc(size);
    benchmark::DoNotOptimize(p);
    free(p);
  }
}

// A batch of live blocks, freed in allocation order: the pools' free lists
// and the page-table search see more than one element at a time.
void BM_MemoryManager_Batch(benchmark::State& state) {
  MemoryManager::Init();
  const size_t size = static_cast<size_t>(state.range(0));
  void* blocks[256];
  for (auto _ : state) {
    for (void*& p : blocks) p = MemoryManager::Alloc(size, kTag, __LINE__, false);
    benchmark::DoNotOptimize(blocks);
    for (void* p : blocks) MemoryManager::Free(p);
  }
  state.SetItemsProcessed(state.iterations() * 256);
}

void BM_Malloc_Batch(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  void* blocks[256];
  for (auto _ : state) {
    for (void*& p : blocks) p = malloc(size);
    benchmark::DoNotOptimize(blocks);
    for (void* p : blocks) free(p);
  }
  state.SetItemsProcessed(state.iterations() * 256);
}

void BM_Nursery_AllocReset(benchmark::State& state) {
  MemoryManager::Init();
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(Nursery_Alloc(48));
    Nursery_Reset();
  }
  state.SetItemsProcessed(state.iterations() * 64);
}

}  // namespace

// Small (pooled: 16, 64, 512 and 16384) and large (4096, 65536) requests.
BENCHMARK(BM_MemoryManager_AllocFree)->Arg(16)->Arg(64)->Arg(512)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_Malloc_AllocFree)->Arg(16)->Arg(64)->Arg(512)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_MemoryManager_Batch)->Arg(64)->Arg(4096);
BENCHMARK(BM_Malloc_Batch)->Arg(64)->Arg(4096);
BENCHMARK(BM_MemoryManager_AllocFree)->Arg(64)->Threads(4);
BENCHMARK(BM_Malloc_AllocFree)->Arg(64)->Threads(4);
BENCHMARK(BM_Nursery_AllocReset);
