#include "VU_Raveru/Platform/MemoryManager.h"

#include <gtest/gtest.h>

#include "VU_Raveru/Files/Code/Code_Error.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(DRU_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

const char* const kTag = "tests\\MemoryManager";

uint32_t ReadU32(const void* at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}

bool AllBytes(const void* p, size_t n, unsigned char value) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != value) return false;
  return true;
}

void* Alloc(size_t size, bool zero = false) { return MemoryManager::Alloc(size, kTag, __LINE__, zero); }

class MemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryManager::Init(); }
};

TEST(MemoryManagerEarly, BeforeInitEveryAllocationIsALargeBlockAndStaysFreeable) {
  ASSERT_FALSE(MemoryManager::IsInitialised());
  void* early = Alloc(8);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(MemoryManager::PoolElementSize(early), 0u);
  EXPECT_TRUE(MemoryManager::IsValidBlock(early));
  MemoryManager::Init();
  void* pooled = Alloc(8);
  EXPECT_EQ(MemoryManager::PoolElementSize(pooled), 8u);
  MemoryManager::Free(early);  // found by its header, not by a pool
  MemoryManager::Free(pooled);
}

TEST_F(MemoryManagerTest, ZeroSizeAndNull) {
  EXPECT_EQ(Alloc(0), nullptr);
  EXPECT_EQ(MemoryManager::AllocAligned(0, 16, kTag, __LINE__), nullptr);
  MemoryManager::Free(nullptr);
  MemoryManager::Free(nullptr, 1);
  EXPECT_FALSE(MemoryManager::IsValidBlock(nullptr));
}

TEST_F(MemoryManagerTest, SizeClassesAndElementAlignment) {
  struct Case {
    size_t request;
    size_t pool;  // element size, 0 for a large block
  };
  const Case cases[] = {{1, 8},       {8, 8},       {9, 16},      {16, 16},     {17, 32},
                        {32, 32},     {33, 64},     {64, 64},     {65, 128},    {128, 128},
                        {129, 256},   {256, 256},   {257, 512},   {512, 512},   {513, 0},
                        {4096, 0},    {16383, 0},   {16384, 16384}, {16385, 0}, {1 << 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    unsigned char* p = static_cast<unsigned char*>(Alloc(c.request));
    ASSERT_NE(p, nullptr);
    memset(p, 0xAB, c.request);  // the whole request is usable
    EXPECT_EQ(MemoryManager::PoolElementSize(p), c.pool);
    if (c.pool) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.pool, 0u);
      EXPECT_FALSE(MemoryManager::IsValidBlock(p));
    } else {
      EXPECT_TRUE(MemoryManager::IsValidBlock(p));
      EXPECT_EQ(ReadU32(p - 24), static_cast<uint32_t>(c.request));
      EXPECT_EQ(ReadU32(p - 20), 0xDEADC0DEu);
      EXPECT_EQ(ReadU32(p - 16), 0xBAADB00Bu);
      EXPECT_TRUE(AllBytes(p - 32, 8, 0));
      EXPECT_TRUE(AllBytes(p - 12, 8, 0));
    }
    MemoryManager::Free(p);
  }
}

TEST_F(MemoryManagerTest, FreshPageIsFilledAndHandsOutItsLastElementFirst) {
  // Pool 8 (16384-byte elements, 15 a page) is untouched in a fresh process
  // (every test runs in its own process).
  unsigned char* a = static_cast<unsigned char*>(Alloc(16384));
  unsigned char* b = static_cast<unsigned char*>(Alloc(16384));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(MemoryManager::PoolElementSize(a), 16384u);
  EXPECT_TRUE(AllBytes(a + 8, 16384 - 8, 0x78));  // only the free-list link was written
  EXPECT_EQ(b, a - 16384);

  // 13 more fill the page; the page's first element lies within
  // element size + 16 bytes of the page start, which is a large block.
  std::vector<unsigned char*> rest;
  for (int i = 0; i < 13; ++i) rest.push_back(static_cast<unsigned char*>(Alloc(16384)));
  EXPECT_EQ(rest.back(), a - 14 * 16384);
  unsigned char* next = static_cast<unsigned char*>(Alloc(16384));  // a new page
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(next > a || next < rest.back());
  for (unsigned char* p : rest) MemoryManager::Free(p);
  MemoryManager::Free(next);
  MemoryManager::Free(b);
  MemoryManager::Free(a);
}

TEST_F(MemoryManagerTest, ZeroFlagClearsTheWholePoolElement) {
  unsigned char* p = static_cast<unsigned char*>(Alloc(3));
  memset(p, 0xFF, 8);
  MemoryManager::Free(p);
  unsigned char* q = static_cast<unsigned char*>(Alloc(3, true));
  ASSERT_EQ(q, p);  // the free list is last in, first out
  EXPECT_TRUE(AllBytes(q, 8, 0));
  MemoryManager::Free(q);

  unsigned char* big = static_cast<unsigned char*>(Alloc(5000, true));
  EXPECT_TRUE(AllBytes(big, 5000, 0));
  MemoryManager::Free(big);
}

TEST_F(MemoryManagerTest, PageTableFindsEveryElementAcrossManyPages) {
  // More than 40 pages of pool 8 force the table through several growths;
  // large blocks allocated in between must never be mistaken for pool memory.
  std::vector<void*> pooled, large;
  for (int i = 0; i < 15 * 42; ++i) {
    pooled.push_back(Alloc(16384));
    if (i % 15 == 0) large.push_back(Alloc(20000));
  }
  for (void* p : pooled) ASSERT_EQ(MemoryManager::PoolElementSize(p), 16384u);
  for (void* p : large) {
    ASSERT_EQ(MemoryManager::PoolElementSize(p), 0u);
    ASSERT_TRUE(MemoryManager::IsValidBlock(p));
  }
  const int64_t before = MemoryManager::GetBucketBytes();
  for (void* p : pooled) MemoryManager::Free(p);
  EXPECT_EQ(MemoryManager::GetBucketBytes() - before, static_cast<int64_t>(pooled.size()) * 16384);
  for (void* p : large) MemoryManager::Free(p);
}

TEST_F(MemoryManagerTest, ReAllocCases) {
  // Null allocates; the same size gives p back; size 0 frees.
  void* p = MemoryManager::ReAlloc(nullptr, 40, kTag, __LINE__, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemoryManager::PoolElementSize(p), 64u);
  EXPECT_EQ(MemoryManager::ReAlloc(p, 64, kTag, __LINE__, false), p);
  const int64_t freeBefore = MemoryManager::GetBucketBytes();
  EXPECT_EQ(MemoryManager::ReAlloc(p, 0, kTag, __LINE__, false), nullptr);
  EXPECT_EQ(MemoryManager::GetBucketBytes(), freeBefore + 64);  // back on pool 4's free list

  // A 32-byte element grown to 100 bytes keeps its bytes and zero-fills the rest.
  unsigned char* s = static_cast<unsigned char*>(Alloc(32));
  for (int i = 0; i < 32; ++i) s[i] = static_cast<unsigned char>(i + 1);
  unsigned char* g = static_cast<unsigned char*>(MemoryManager::ReAlloc(s, 100, kTag, __LINE__, true));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MemoryManager::PoolElementSize(g), 128u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g[i], i + 1);
  EXPECT_TRUE(AllBytes(g + 32, 68, 0));

  // Large blocks keep their bytes growing and shrinking, also into a pool.
  unsigned char* l = static_cast<unsigned char*>(MemoryManager::ReAlloc(g, 20000, kTag, __LINE__, false));
  for (int i = 32; i < 20000; ++i) l[i] = static_cast<unsigned char>(i * 7);
  l = static_cast<unsigned char*>(MemoryManager::ReAlloc(l, 700, kTag, __LINE__, false));
  ASSERT_TRUE(MemoryManager::IsValidBlock(l));
  for (int i = 0; i < 32; ++i) ASSERT_EQ(l[i], i + 1);
  for (int i = 32; i < 700; ++i) ASSERT_EQ(l[i], static_cast<unsigned char>(i * 7));
  l = static_cast<unsigned char*>(MemoryManager::ReAlloc(l, 300, kTag, __LINE__, false));
  EXPECT_EQ(MemoryManager::PoolElementSize(l), 512u);
  for (int i = 32; i < 300; ++i) ASSERT_EQ(l[i], static_cast<unsigned char>(i * 7));
  MemoryManager::Free(l);
}

TEST_F(MemoryManagerTest, ReAllocOfAForeignBlockIsRefusedAndLeavesItAlone) {
  char* foreign = static_cast<char*>(malloc(64));
  strcpy(foreign, "still here");
  EXPECT_EQ(MemoryManager::ReAlloc(foreign, 128, kTag, __LINE__, false), nullptr);
  EXPECT_STREQ(foreign, "still here");
  EXPECT_FALSE(MemoryManager::IsValidBlock(foreign));
  MemoryManager::Free(foreign);  // C heap blocks are handed to the C heap
}

TEST_F(MemoryManagerTest, AlignedBlocks) {
  // Pooled sizes are aligned to their element size and never need a marker.
  void* small = MemoryManager::AllocAligned(24, 32, kTag, __LINE__);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 32, 0u);
  EXPECT_EQ(MemoryManager::PoolElementSize(small), 64u);
  EXPECT_FALSE(MemoryManager::IsValidBlock(small));
  MemoryManager::Free(small);

  int moved = 0;
  std::vector<unsigned char*> blocks;
  for (size_t alignment : {64u, 256u, 4096u, 65536u}) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(alignment);
      unsigned char* p = static_cast<unsigned char*>(MemoryManager::AllocAligned(1000, alignment, kTag, __LINE__));
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
      memset(p, 0x5A, 1000);
      EXPECT_TRUE(MemoryManager::IsValidBlock(p));
      if (ReadU32(p - 8) == 0x1234ABCDu) {
        ++moved;
        const uint32_t back = ReadU32(p - 4);
        EXPECT_NE(back & 0x80000000u, 0u);
        unsigned char* base = p - (back & 0x7FFFFFFFu);
        EXPECT_LT(back & 0x7FFFFFFFu, alignment);
        EXPECT_EQ(ReadU32(base - 20), 0xDEADC0DEu);
        EXPECT_EQ(ReadU32(base - 24), 1000 + alignment - 1);
      }
      blocks.push_back(p);
    }
  }
  EXPECT_GT(moved, 0);
  // Resizing copies the usable bytes only (the sanitizer build checks the bound).
  for (unsigned char*& p : blocks) {
    p = static_cast<unsigned char*>(MemoryManager::ReAlloc(p, 3000, kTag, __LINE__, true));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllBytes(p, 1000, 0x5A));
  }
  for (unsigned char* p : blocks) MemoryManager::Free(p);

  unsigned char* p = static_cast<unsigned char*>(MemoryManager::AllocAligned(5000, 4096, kTag, __LINE__));
  MemoryManager::Free(p);  // aligned frees find the underlying block

  // size + alignment - 1 must not wrap round to a tiny block.
  EXPECT_EQ(MemoryManager::AllocAligned(SIZE_MAX - 8, 64, kTag, __LINE__), nullptr);
}

TEST_F(MemoryManagerTest, OperatorNewRoutesThroughTheAllocator) {
  char* bytes = new char[8];
  EXPECT_EQ(MemoryManager::PoolElementSize(bytes), 8u);
  EXPECT_TRUE(AllBytes(bytes, 8, 0));  // operator new zero-fills
  delete[] bytes;

  struct alignas(256) Wide {
    char c[300];
  };
  Wide* w = new Wide;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 256, 0u);
  delete w;

  void* empty = ::operator new(0);
  EXPECT_NE(empty, nullptr);
  ::operator delete(empty);

  void* nothrow = ::operator new(20000, std::nothrow);
  EXPECT_TRUE(MemoryManager::IsValidBlock(nothrow));
  ::operator delete(nothrow, std::nothrow);

  std::string text(1000, 'x');  // library code allocates here too
  EXPECT_TRUE(MemoryManager::IsValidBlock(text.data()));
}

TEST_F(MemoryManagerTest, ValuePools) {
  void* slot = MemoryManager::AllocValueSlot();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 16, 0u);
  EXPECT_EQ(MemoryManager::ValueSlotPoolFreeBytes(), 65534 * 16);
  EXPECT_EQ(MemoryManager::PoolElementSize(slot), 0u);  // not in the page table

  const int64_t before = MemoryManager::GetBucketBytes();
  void* s1 = MemoryManager::AllocValueStack();
  void* s2 = MemoryManager::AllocValueStack();
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(static_cast<char*>(s2), static_cast<char*>(s1) - 32768);
  EXPECT_EQ(MemoryManager::GetBucketBytes(), before + 29 * 32768);  // a fresh page of 31
  memset(s1, 1, 32768);
  MemoryManager::FreeValueStack(s2);
  EXPECT_EQ(MemoryManager::AllocValueStack(), s2);
  MemoryManager::FreeValueStack(s2);
  MemoryManager::FreeValueStack(s1);

  // A grown stack is not the pool's: it goes back to the allocator.
  void* grown = Alloc(32768 + 16384);
  const int64_t free = MemoryManager::GetBucketBytes();
  MemoryManager::FreeValueStack(grown);
  EXPECT_EQ(MemoryManager::GetBucketBytes(), free);
}

TEST_F(MemoryManagerTest, UsageReport) {
  void* keep = Alloc(8);
  struct Seen {
    std::vector<std::string> names;
    std::vector<int64_t> values;
  } seen;
  seen.names.reserve(3);  // no allocation inside the callback
  seen.values.reserve(3);
  MemoryManager::GetUsage(
      [](void* user, const char* name, int64_t value) {
        static_cast<Seen*>(user)->names.push_back(name);
        static_cast<Seen*>(user)->values.push_back(value);
      },
      &seen, true);
  ASSERT_EQ(seen.names, (std::vector<std::string>{"totalUsed", "free", "peakUsage"}));
  EXPECT_GT(seen.values[0], 0);
  EXPECT_GE(seen.values[1], MemoryManager::GetBucketBytes());
  EXPECT_GE(seen.values[2], seen.values[0]);
  EXPECT_EQ(MemoryManager::GetPeakUsage(), seen.values[2]);
  MemoryManager::Free(keep);
}

TEST_F(MemoryManagerTest, MemStrDupCopiesTheText) {
  char* copy = MemStrDup("nursery");
  EXPECT_STREQ(copy, "nursery");
  MemFree(copy);
  EXPECT_EQ(MemStrDup(nullptr), nullptr);
}

TEST_F(MemoryManagerTest, OutOfMemoryIsReportedAndGivesNull) {
  g_fErrorsSuppressed = true;  // the report only raises the error flag
  g_fErrorOccurred = false;
  // size + 32 does not fit: fails like an exhausted heap.
  EXPECT_EQ(Alloc(SIZE_MAX - 16), nullptr);
  EXPECT_TRUE(g_fErrorOccurred);

  g_fErrorOccurred = false;
  char* p = static_cast<char*>(Alloc(40));
  strcpy(p, "kept");
  EXPECT_EQ(MemoryManager::ReAlloc(p, SIZE_MAX - 16, kTag, __LINE__, true), nullptr);
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_STREQ(p, "kept");
  MemoryManager::Free(p);

  g_fErrorOccurred = false;
  EXPECT_EQ(Nursery_Alloc(size_t{1} << 40), nullptr);
  EXPECT_TRUE(g_fErrorOccurred);
  g_fErrorsSuppressed = false;
}

TEST_F(MemoryManagerTest, CorruptFreeListStopsTheProgram) {
  MemoryManager::CheckFreeLists();  // a sound state passes
  EXPECT_DEATH(
      {
        void* p = Alloc(64);
        MemoryManager::Free(p);
        void* stray = reinterpret_cast<void*>(0x10);
        memcpy(p, &stray, sizeof(stray));  // a write after free breaks the chain
        MemoryManager::CheckFreeLists();
      },
      "");
}

#if defined(DRU_SANITIZE)
// Under the sanitizer a free pool block is poisoned, fresh pages included,
// and a block handed out is usable whole.
TEST_F(MemoryManagerTest, FreePoolBlocksArePoisonedForTheSanitizer) {
  struct Case {
    size_t size;
    size_t element;
  };
  const Case cases[] = {{1, 8}, {24, 32}, {64, 64}, {200, 256}, {512, 512}, {16384, 16384}};
  for (const Case& c : cases) {
    unsigned char* p = static_cast<unsigned char*>(Alloc(c.size));
    ASSERT_EQ(MemoryManager::PoolElementSize(p), c.element) << c.size;
    EXPECT_EQ(__asan_region_is_poisoned(p, c.element), nullptr) << c.size;
    EXPECT_TRUE(__asan_address_is_poisoned(p - c.element)) << c.size;  // next on the fresh page's list
    MemoryManager::Free(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p)) << c.size;
    EXPECT_TRUE(__asan_address_is_poisoned(p + c.element - 1)) << c.size;
    EXPECT_EQ(Alloc(c.size), p) << c.size;
    EXPECT_EQ(__asan_region_is_poisoned(p, c.element), nullptr) << c.size;
    MemoryManager::Free(p);
  }
  void* stack = MemoryManager::AllocValueStack();
  EXPECT_EQ(__asan_region_is_poisoned(stack, 32768), nullptr);
  MemoryManager::FreeValueStack(stack);
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(stack) + 100));
  void* slot = MemoryManager::AllocValueSlot();
  EXPECT_EQ(__asan_region_is_poisoned(slot, 16), nullptr);
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(slot) - 16));

  EXPECT_DEATH(
      {
        unsigned char* q = static_cast<unsigned char*>(Alloc(40));
        MemoryManager::Free(q);
        q[20] = 1;
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        void* q = Alloc(100);
        MemoryManager::Free(q);
        MemoryManager::Free(q);
      },
      "use-after-poison");
}
#endif

TEST(Nursery, GrowthFreeLastAndReset) {
  int32_t capacity, remaining;
  size_t mainSize;
  char* first = static_cast<char*>(Nursery_Alloc(100));
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(capacity, 150);
  EXPECT_EQ(remaining, 50);
  char* second = static_cast<char*>(Nursery_Alloc(100));
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(capacity, 225);
  EXPECT_EQ(remaining, 125);
  memset(first, 1, 100);
  memset(second, 2, 100);

  Nursery_FreeLast(first);  // not the last piece: ignored
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(remaining, 125);
  Nursery_FreeLast(second);
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(remaining, 225);
  EXPECT_EQ(Nursery_Alloc(100), second);  // the same bytes again
  EXPECT_EQ(mainSize, 0u);

  Nursery_Reset();
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(mainSize, 225u);
  EXPECT_EQ(remaining, 225);
  char* a = static_cast<char*>(Nursery_Alloc(100));
  char* b = static_cast<char*>(Nursery_Alloc(100));
  EXPECT_EQ(b, a + 100);  // bump allocation within the main chunk
  memset(a, 3, 200);
  Nursery_Alloc(100);  // 25 left: an overflow chunk of 337
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(capacity, 337);
  EXPECT_EQ(remaining, 237);

  Nursery_Reset();
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(mainSize, 337u);
  Nursery_Reset();  // a quiet frame keeps the size
  Nursery_GetState(&capacity, &remaining, &mainSize);
  EXPECT_EQ(mainSize, 337u);
  EXPECT_EQ(remaining, 337);
}

TEST(Nursery, LargeRequestGetsItsOwnCapacity) {
  MemoryManager::Init();
  Nursery_Alloc(10);  // capacity 15
  void* big = Nursery_Alloc(1000);  // 15 * 3 / 2 < 1000: 1500
  int32_t capacity, remaining;
  Nursery_GetState(&capacity, &remaining, nullptr);
  EXPECT_EQ(capacity, 1500);
  EXPECT_EQ(remaining, 500);
  memset(big, 9, 1000);
  Nursery_Reset();
}

// Many threads allocate, fill, check and free, handing blocks to each other,
// while one thread keeps asking for the usage figures (pool, page-table and
// large-block locks all nest here).
TEST_F(MemoryManagerTest, ThreadedStress) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::mutex exchangeLock;
  std::vector<std::pair<unsigned char*, size_t>> exchange;
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};

  auto fill = [](unsigned char* p, size_t n) {
    const unsigned char tag = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(p) >> 4);
    memset(p, tag, n);
  };
  auto check = [&](unsigned char* p, size_t n) {
    const unsigned char tag = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(p) >> 4);
    if (!AllBytes(p, n, tag)) failures.fetch_add(1);
  };

  auto worker = [&](int seed) {
    std::mt19937 rng(seed);
    const size_t sizes[] = {1, 8, 13, 16, 31, 64, 100, 200, 256, 300, 512, 513, 2000, 16384, 16385, 40000};
    std::vector<std::pair<unsigned char*, size_t>> live;
    for (int i = 0; i < kRounds; ++i) {
      const unsigned r = rng();
      if (live.size() < 64 && (r & 3) != 0) {
        const size_t n = sizes[(r >> 2) % (sizeof(sizes) / sizeof(sizes[0]))];
        unsigned char* p;
        if ((r >> 8) % 7 == 0)
          p = static_cast<unsigned char*>(MemoryManager::AllocAligned(n, 64, kTag, __LINE__));
        else
          p = static_cast<unsigned char*>(Alloc(n, (r >> 12) & 1));
        if (!p) {
          failures.fetch_add(1);
          continue;
        }
        fill(p, n);
        live.emplace_back(p, n);
      } else if (!live.empty()) {
        const size_t at = (r >> 2) % live.size();
        auto block = live[at];
        live[at] = live.back();
        live.pop_back();
        check(block.first, block.second);
        if ((r >> 9) & 1) {
          std::lock_guard<std::mutex> g(exchangeLock);
          exchange.push_back(block);  // freed by whichever thread takes it
        } else {
          MemoryManager::Free(block.first);
        }
      }
      if ((i & 63) == 0) {
        std::pair<unsigned char*, size_t> taken{nullptr, 0};
        {
          std::lock_guard<std::mutex> g(exchangeLock);
          if (!exchange.empty()) {
            taken = exchange.back();
            exchange.pop_back();
          }
        }
        if (taken.first) {
          check(taken.first, taken.second);
          MemoryManager::Free(taken.first);
        }
      }
    }
    for (auto& block : live) {
      check(block.first, block.second);
      MemoryManager::Free(block.first);
    }
  };

  std::thread reporter([&] {
    while (!done.load()) {
      int64_t used, freeBytes, peak;
      MemoryManager::ComputeUsage(&used, &freeBytes, &peak);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> threads;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t + 1);
  for (auto& t : threads) t.join();
  done.store(true);
  reporter.join();
  for (auto& block : exchange) {
    check(block.first, block.second);
    MemoryManager::Free(block.first);
  }
  EXPECT_EQ(failures.load(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  MemoryManager::CheckFreeLists();
}

}  // namespace
