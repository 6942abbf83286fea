// The engine allocator.
//
// Requests of 1..512 bytes and of exactly 16384 bytes come from fixed-size
// pools; everything else is a large block: a C heap block 32 bytes longer
// than the request, with a checked header in front of the user pointer:
//   +0  8 bytes zero
//   +8  4 bytes requested size (low 32 bits)
//   +12 4 bytes 0xDEADC0DE
//   +16 4 bytes 0xBAADB00B
//   +20 8 bytes zero
//   +28 4 bytes high 32 bits of the requested size (only read by us)
// An aligned block whose pointer was moved up carries 0x1234ABCD and the back
// distance (bit 31 set) in the 8 bytes before the aligned pointer.
//
// Every global object here is constant-initialised and trivially
// destructible, so allocations made by static constructors (before Init,
// always large blocks) and frees made by static destructors are safe.
//
// Memory outside our blocks: the header is read only in front of pointers
// that no pool owns. For our own large and aligned blocks it lies inside the
// C heap block. A pointer that is not ours at all (a block that came from the
// C heap directly) has its 32 leading bytes read before it is handed to the
// C heap's free; that read is the one access outside our memory, and is
// exempted from AddressSanitizer.
#include "VU_Raveru/Platform/MemoryManager.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "VU_Raveru/Platform/Mutex.h"

#if defined(DRU_SANITIZE)
#include <sanitizer/asan_interface.h>
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);  // sanitizer runtime
#define MM_NO_ASAN __attribute__((noinline, no_sanitize("address")))
// A free pool element is poisoned whole, its free-list link included, so
// that the sanitizer reports any use of it; the pool reads and writes the
// link through MM_NO_ASAN helpers.
#define MM_POISON(p, n) __asan_poison_memory_region((p), (n))
#define MM_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define MM_NO_ASAN
#define MM_POISON(p, n) ((void)0)
#define MM_UNPOISON(p, n) ((void)0)
#endif

// The error reporter and the console (error unit) and the recycled value
// slots (object model). Weak, so that a program holding only the allocator
// links; the engine always provides them.
void Error_Report(const char* format, ...) __attribute__((weak, format(printf, 1, 2)));
void Console_Printf(const char* format, ...) __attribute__((weak, format(printf, 1, 2)));
int64_t VariableSlot_GetFreeBytes() __attribute__((weak));

namespace MemoryManager {
volatile int32_t g_Corrupted = 0;
}

namespace {

const char* const kOwnTag = "VU_Raveru\\Platform\\MemoryManager";
constexpr uint32_t kMarkerA = 0xDEADC0DEu;
constexpr uint32_t kMarkerB = 0xBAADB00Bu;
constexpr uint32_t kAlignMarker = 0x1234ABCDu;
constexpr size_t kHeaderSize = 32;

// ---------------------------------------------------------------------------
// Console output

void PrintLine(const char* text) {
  if (Console_Printf)
    Console_Printf("%s", text);
  else
    fputs(text, stdout);
}

void PrintUsageLines(int64_t used, int64_t freeBytes, int64_t peak) {
  static const char* const kFormats[3] = {
      "Total memory used = %lld (0x%08llx) bytes %.2fMB\n",
      "Free memory = %lld (0x%08llx) bytes %.2fMB\n",
      "Peak memory used = %lld (0x%08llx) bytes %.2fMB\n",
  };
  const int64_t values[3] = {used, freeBytes, peak};
  for (int i = 0; i < 3; ++i) {
    if (values[i] == 0) continue;
    char line[256];
    const float mb = static_cast<float>(values[i]) / 1024.0f / 1024.0f;
    snprintf(line, sizeof(line), kFormats[i], static_cast<long long>(values[i]),
             static_cast<unsigned long long>(values[i]), static_cast<double>(mb));
    PrintLine(line);
  }
}

// ---------------------------------------------------------------------------
// Header access. Byte-wise reads: no alignment assumption about the pointer.

MM_NO_ASAN uint32_t PeekU32(const void* at) {
  const volatile unsigned char* b = static_cast<const volatile unsigned char*>(at);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline void PokeU32(void* at, uint32_t v) { memcpy(at, &v, 4); }

// The free-list link in the first word of a free (poisoned) pool element.
MM_NO_ASAN void* FreeLink(const void* element) { return *static_cast<void* const*>(element); }

bool HasMarkers(const void* user) {
  const unsigned char* u = static_cast<const unsigned char*>(user);
  return PeekU32(u - 20) == kMarkerA && PeekU32(u - 16) == kMarkerB;
}

uint64_t HeaderSize(const void* user) {
  const unsigned char* u = static_cast<const unsigned char*>(user);
  return static_cast<uint64_t>(PeekU32(u - 24)) | (static_cast<uint64_t>(PeekU32(u - 4)) << 32);
}

// A moved aligned block: negative word before p, 0x1234ABCD before that.
bool AlignedBase(const void* p, unsigned char** base) {
  const unsigned char* u = static_cast<const unsigned char*>(p);
  const uint32_t back = PeekU32(u - 4);
  if ((back & 0x80000000u) == 0 || PeekU32(u - 8) != kAlignMarker) return false;
  *base = const_cast<unsigned char*>(u) - (back & 0x7FFFFFFFu);
  return true;
}

// ---------------------------------------------------------------------------
// Large blocks and statistics (plain integers under the large-block lock)

struct Statistics {
  int64_t largeBytes;
  int64_t peak;
  int64_t largeBytesRunning;
  int32_t largeCount;
  uint32_t bytes32;  // wraps
};

constinit SRWLock g_largeLock;
constinit Statistics g_stats{};

void* AllocLarge(size_t size, bool zero) {
  if (size > SIZE_MAX - kHeaderSize) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(malloc(size + kHeaderSize));
  if (!raw) return nullptr;
  memset(raw, 0, 8);
  PokeU32(raw + 8, static_cast<uint32_t>(size));
  PokeU32(raw + 12, kMarkerA);
  PokeU32(raw + 16, kMarkerB);
  memset(raw + 20, 0, 8);
  PokeU32(raw + 28, static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32));
  {
    ScopedSRWLock guard(&g_largeLock);
    g_stats.largeBytes += static_cast<int64_t>(size);
    g_stats.largeBytesRunning += static_cast<int64_t>(size);
    g_stats.bytes32 += static_cast<uint32_t>(size);
    if (g_stats.peak < g_stats.largeBytes) g_stats.peak = g_stats.largeBytes;
    ++g_stats.largeCount;
  }
  unsigned char* user = raw + kHeaderSize;
  if (zero) memset(user, 0, size);
  return user;
}

// A pointer that no pool owns: a large block, an aligned block, or a block
// that came from the C heap directly.
void FreeLarge(void* p) {
  unsigned char* user = static_cast<unsigned char*>(p);
  unsigned char* base;
  if (AlignedBase(user, &base)) user = base;
  if (HasMarkers(user)) {
    const int64_t size = static_cast<int64_t>(HeaderSize(user));
    {
      ScopedSRWLock guard(&g_largeLock);
      g_stats.largeBytes -= size;
      g_stats.largeBytesRunning -= size;
      g_stats.bytes32 -= static_cast<uint32_t>(size);
      --g_stats.largeCount;
    }
    free(user - kHeaderSize);
  } else {
    free(p);
  }
}

// ---------------------------------------------------------------------------
// Page table: sorted {first byte, last byte} pairs of every pool page.

struct PagePair {
  uintptr_t first;
  uintptr_t last;
};

class CBucketBase;

struct BucketPageTable {
  PagePair* m_pPairs;
  int32_t m_count;
  int32_t m_capacity;
  SRWLock m_lock;

  bool Insert(uintptr_t first, uintptr_t last) {
    ScopedSRWLock guard(&m_lock);
    if (!m_pPairs) {
      m_pPairs = static_cast<PagePair*>(malloc(16 * sizeof(PagePair)));
      if (!m_pPairs) return false;
      m_capacity = 16;
    }
    if (m_count + 1 >= m_capacity) {
      const int32_t capacity = m_capacity * 3 / 2;
      PagePair* pairs = static_cast<PagePair*>(realloc(m_pPairs, capacity * sizeof(PagePair)));
      if (!pairs) return false;
      m_pPairs = pairs;
      m_capacity = capacity;
    }
    int32_t i = 0;
    while (i < m_count && m_pPairs[i].first <= first) ++i;
    memmove(&m_pPairs[i + 1], &m_pPairs[i], (m_count - i) * sizeof(PagePair));
    m_pPairs[i].first = first;
    m_pPairs[i].last = last;
    ++m_count;
    return true;
  }

  CBucketBase* FindBucket(const void* p) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(p);
    ScopedSRWLock guard(&m_lock);
    if (m_count == 0) return nullptr;
    // Starts and ends in order form one sorted array of 2 x count words.
    const uintptr_t* words = reinterpret_cast<const uintptr_t*>(m_pPairs);
    size_t lo = 0, hi = static_cast<size_t>(m_count) * 2;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (words[mid] < key)
        lo = mid + 1;
      else
        hi = mid;
    }
    if ((lo & 1) == 0) return nullptr;
    CBucketBase* owner;
    memcpy(&owner, reinterpret_cast<const void*>(words[lo - 1] + 8), sizeof(owner));
    return owner;
  }
};

constinit BucketPageTable g_pageTable{};

std::atomic<int64_t> g_checkedElements{0};

[[noreturn]] void FreeListCorrupted() {
  if (MemoryManager::g_Corrupted == 0) MemoryManager::g_Corrupted = 1;
  abort();
}

// ---------------------------------------------------------------------------
// Pools

class CBucketBase {
 public:
  // Checks that every free element lies in one of the pool's pages.
  virtual void CheckFreeList() = 0;
  virtual size_t GetElementSize() = 0;
  // Gives p back; false (nothing done) when an ownership-checked pool does
  // not own p.
  virtual bool Free(void* p) = 0;

  void* m_pPages = nullptr;
  void* m_pFreeList = nullptr;
  int32_t m_used = 0;
  int32_t m_free = 0;
  SRWLock m_lock;

 protected:
  constexpr CBucketBase() = default;
};

// kNoCheck 1: pages are in the page table and frees are not checked;
// kNoCheck 0: pages are found only through the pool's own page list, and a
// freed pointer must lie in one of them.
template <size_t kElementSize, size_t kPayload, int kNoCheck>
class CBucket final : public CBucketBase {
 public:
  static constexpr size_t kPageSize = kPayload + kElementSize + 16;
  static constexpr int32_t kPerPage = static_cast<int32_t>(kPayload / kElementSize) - 1;

  constexpr CBucket() = default;

  void* Take(bool zero) {
    void* p;
    {
      ScopedSRWLock guard(&m_lock);
      if (!m_pFreeList && !MakePage()) return nullptr;
      p = m_pFreeList;
      m_pFreeList = FreeLink(p);
      // The next take reads that element's link: fetch it meanwhile.
      __builtin_prefetch(m_pFreeList, 1);
      MM_UNPOISON(p, kElementSize);
      --m_free;
      ++m_used;
    }
    if (zero) memset(p, 0, kElementSize);
    return p;
  }

  int64_t FreeBytes() {
    ScopedSRWLock guard(&m_lock);
    return static_cast<int64_t>(m_free) * static_cast<int64_t>(kElementSize);
  }

  void CheckFreeList() override {
    ScopedSRWLock guard(&m_lock);
    for (void* e = m_pFreeList; e; e = FreeLink(e)) {
      g_checkedElements.fetch_add(1, std::memory_order_relaxed);
      if (!OwnsLocked(e)) FreeListCorrupted();
    }
  }

  size_t GetElementSize() override { return kElementSize; }

  bool Free(void* p) override {
    ScopedSRWLock guard(&m_lock);
    if (kNoCheck == 0 && !OwnsLocked(p)) return false;
    // A block freed twice is poisoned already: the sanitizer stops here.
    *static_cast<void**>(p) = m_pFreeList;
    MM_POISON(p, kElementSize);
    m_pFreeList = p;
    --m_used;
    ++m_free;
    return true;
  }

 private:
  bool OwnsLocked(const void* p) const {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    for (void* page = m_pPages; page; page = *static_cast<void**>(page)) {
      const uintptr_t start = reinterpret_cast<uintptr_t>(page) + 16;
      if (a >= start && a < start + kPayload) return true;
    }
    return false;
  }

  // Under the pool lock: a new page, its elements threaded onto the free
  // list so that the page's last element becomes the head.
  bool MakePage() {
    unsigned char* page = static_cast<unsigned char*>(AllocLarge(kPageSize, false));
    if (!page) return false;
    if (kNoCheck &&
        !g_pageTable.Insert(reinterpret_cast<uintptr_t>(page), reinterpret_cast<uintptr_t>(page) + kPageSize - 1)) {
      FreeLarge(page);
      return false;
    }
    memset(page + 16, 0x78, kPageSize - 16);
    void* next = m_pPages;
    CBucketBase* self = this;
    memcpy(page, &next, sizeof(next));
    memcpy(page + 8, &self, sizeof(self));
    m_pPages = page;
    const uintptr_t first =
        (reinterpret_cast<uintptr_t>(page) + 16 + kElementSize) / kElementSize * kElementSize;
    void* link = m_pFreeList;
    for (int32_t i = 0; i < kPerPage; ++i) {
      void* e = reinterpret_cast<void*>(first + static_cast<uintptr_t>(i) * kElementSize);
      *static_cast<void**>(e) = link;
      link = e;
    }
    MM_POISON(page + 16, kPageSize - 16);
    m_pFreeList = link;
    m_free += kPerPage;
    return true;
  }
};

constinit CBucket<8, 131072, 1> g_pool1;
constinit CBucket<16, 262144, 1> g_pool2;
constinit CBucket<32, 262144, 1> g_pool3;
constinit CBucket<64, 524288, 1> g_pool4;
constinit CBucket<128, 524288, 1> g_pool5;
constinit CBucket<256, 1048576, 1> g_pool6;
constinit CBucket<512, 2097152, 1> g_pool7;
constinit CBucket<16384, 262144, 1> g_pool8;
constinit CBucket<16, 1048576, 0> g_valueSlotPool;
constinit CBucket<32768, 1048576, 0> g_valueStackPool;

static_assert(decltype(g_pool1)::kPerPage == 16383 && decltype(g_pool3)::kPerPage == 8191 &&
              decltype(g_pool7)::kPerPage == 4095 && decltype(g_pool8)::kPerPage == 15 &&
              decltype(g_valueSlotPool)::kPerPage == 65535 && decltype(g_valueSlotPool)::kPageSize == 1048608 &&
              decltype(g_valueStackPool)::kPerPage == 31 && decltype(g_valueStackPool)::kPageSize == 1081360);

std::atomic<bool> g_bucketsEnabled{false};

void* AllocFromBuckets(size_t size, bool zero) {
  if (!g_bucketsEnabled.load(std::memory_order_acquire)) return nullptr;
  if (size <= 512) {
    const int cls = size <= 8 ? 0 : (64 - __builtin_clzll(static_cast<unsigned long long>(size - 1))) - 3;
    switch (cls) {
      case 0: return g_pool1.Take(zero);
      case 1: return g_pool2.Take(zero);
      case 2: return g_pool3.Take(zero);
      case 3: return g_pool4.Take(zero);
      case 4: return g_pool5.Take(zero);
      case 5: return g_pool6.Take(zero);
      default: return g_pool7.Take(zero);
    }
  }
  if (size == 16384) return g_pool8.Take(zero);
  return nullptr;
}

void* AllocBlock(size_t size, bool zero) {
  void* p = AllocFromBuckets(size, zero);
  if (p) return p;
  return AllocLarge(size, zero);
}

// 32 stripe locks chosen from the block address, taken around a free.
constinit SRWLock g_stripeLocks[32];

inline SRWLock* StripeLock(const void* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return &g_stripeLocks[(((a >> 8) ^ a) * 7) & 31];
}

}  // namespace

void MemoryManager::ReportAllocFailure(size_t size) {
  int64_t used, freeBytes, peak;
  MemoryManager::ComputeUsage(&used, &freeBytes, &peak);
  PrintUsageLines(used, freeBytes, peak);
  char text[1024];
  snprintf(text, sizeof(text), "Memory allocation failed: Attempting to allocate %llu bytes\n",
           static_cast<unsigned long long>(size));
  if (Error_Report)
    Error_Report("%s", text);
  else
    fputs(text, stderr);
}

namespace {

int64_t ValueSlotFreeBytes() {
  return VariableSlot_GetFreeBytes ? VariableSlot_GetFreeBytes() : g_valueSlotPool.FreeBytes();
}

}  // namespace

namespace MemoryManager {

void Init() { g_bucketsEnabled.store(true, std::memory_order_release); }

bool IsInitialised() { return g_bucketsEnabled.load(std::memory_order_acquire); }

void* Alloc(size_t size, const char* file, int line, bool zero) {
  if (size == 0) return nullptr;
  void* p = AllocBlock(size, zero);
  if (!p) ReportAllocFailure(size);
  return p;
}

void Free(void* p, int fromResize) {
  if (!p) return;
  SRWLock* stripe = fromResize ? nullptr : StripeLock(p);
  if (stripe) SRWLock_AcquireExclusive(stripe);
  CBucketBase* bucket = g_pageTable.FindBucket(p);
  if (!bucket || !bucket->Free(p)) FreeLarge(p);
  if (stripe) SRWLock_ReleaseExclusive(stripe);
}

void* ReAlloc(void* p, size_t size, const char* file, int line, bool zero) {
  if (!p) return Alloc(size, file, line, zero);
  uint64_t oldSize;
  unsigned char* base;
  if (CBucketBase* bucket = g_pageTable.FindBucket(p)) {
    oldSize = bucket->GetElementSize();
  } else if (HasMarkers(p)) {
    oldSize = HeaderSize(p);
  } else if (AlignedBase(p, &base) && HasMarkers(base)) {
    oldSize = HeaderSize(base) - static_cast<uint64_t>(static_cast<unsigned char*>(p) - base);
  } else {
    PrintLine("Why are we reallocing a block that we didn't alloc?!\n");
    return nullptr;
  }
  if (size == oldSize) return p;
  if (size == 0) {
    Free(p, 1);
    return nullptr;
  }
  unsigned char* fresh = static_cast<unsigned char*>(Alloc(size, file, line, zero));
  if (!fresh) return nullptr;
  if (zero && size > oldSize) memset(fresh + oldSize, 0, size - oldSize);
  memcpy(fresh, p, size < oldSize ? size : static_cast<size_t>(oldSize));
  Free(p, 1);
  return fresh;
}

void* AllocAligned(size_t size, size_t alignment, const char* file, int line) {
  if (size == 0) return nullptr;
  if (alignment == 0) alignment = 1;
  // A power of two whose back distance fits in 31 bits.
  if ((alignment & (alignment - 1)) != 0 || alignment > 0x40000000u) return nullptr;
  if (size > SIZE_MAX - (alignment - 1)) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(AllocBlock(size + alignment - 1, false));
  if (!raw) return nullptr;
  const uintptr_t a = (reinterpret_cast<uintptr_t>(raw) + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
  unsigned char* aligned = reinterpret_cast<unsigned char*>(a);
  if (aligned != raw) {
    PokeU32(aligned - 8, kAlignMarker);
    PokeU32(aligned - 4, static_cast<uint32_t>(aligned - raw) | 0x80000000u);
  }
  return aligned;
}

bool IsValidBlock(void* p) {
  if (!p) return false;
  if (g_pageTable.FindBucket(p)) return false;
  ScopedSRWLock guard(&g_largeLock);
  if (HasMarkers(p)) return true;
  unsigned char* base;
  return AlignedBase(p, &base) && HasMarkers(base);
}

int64_t GetBucketBytes() {
  return g_pool1.FreeBytes() + g_pool2.FreeBytes() + g_pool3.FreeBytes() + g_pool4.FreeBytes() +
         g_pool5.FreeBytes() + g_pool6.FreeBytes() + g_pool7.FreeBytes() + g_pool8.FreeBytes() +
         g_valueStackPool.FreeBytes();
}

void ComputeUsage(int64_t* used, int64_t* freeBytes, int64_t* peak) {
  // The pool counts are read before the large-block lock is taken: a pool
  // making a page holds its own lock and then takes the large-block lock.
  const int64_t free = GetBucketBytes() + ValueSlotFreeBytes();
  ScopedSRWLock guard(&g_largeLock);
#if defined(DRU_SANITIZE)
  const int64_t heap = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  const int64_t heap = static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
  const int64_t u = heap - free;
  if (u > g_stats.peak) g_stats.peak = u;
  *used = u;
  *freeBytes = free;
  *peak = g_stats.peak;
}

void GetUsage(UsageCallback callback, void* user, bool quiet) {
  int64_t used, freeBytes, peak;
  ComputeUsage(&used, &freeBytes, &peak);
  if (callback) {
    if (used != 0) callback(user, "totalUsed", used);
    if (freeBytes != 0) callback(user, "free", freeBytes);
    if (peak != 0) callback(user, "peakUsage", peak);
  }
  if (!quiet) PrintUsageLines(used, freeBytes, peak);
}

int64_t GetPeakUsage() {
  ScopedSRWLock guard(&g_largeLock);
  return g_stats.peak;
}

void* AllocValueSlot() { return g_valueSlotPool.Take(false); }

int64_t ValueSlotPoolFreeBytes() { return g_valueSlotPool.FreeBytes(); }

void* AllocValueStack() { return g_valueStackPool.Take(false); }

void FreeValueStack(void* p) {
  if (!p) return;
  // A block of the pool goes back to it; a grown one to the allocator.
  if (!g_valueStackPool.Free(p)) Free(p, 0);
}

void CheckFreeLists() {
  CBucketBase* const pools[] = {&g_pool1, &g_pool2, &g_pool3, &g_pool4, &g_pool5, &g_pool6,
                                &g_pool7, &g_pool8, &g_valueSlotPool, &g_valueStackPool};
  for (CBucketBase* pool : pools) pool->CheckFreeList();
}

size_t PoolElementSize(void* p) {
  CBucketBase* bucket = p ? g_pageTable.FindBucket(p) : nullptr;
  return bucket ? bucket->GetElementSize() : 0;
}

}  // namespace MemoryManager

char* MemStrDup(const char* text) {
  if (!text) return nullptr;
  const size_t length = strlen(text);
  char* copy = static_cast<char*>(MemAlloc(length + 1));
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}

void MemoryManagerMutex_Lock() { MemoryManagerMutex_Get()->Lock(); }

void MemoryManagerMutex_Unlock() { MemoryManagerMutex_Get()->Unlock(); }

Mutex* MemoryManagerMutex_Get() {
  static Mutex* const s_mutex = new Mutex("MemoryManagerMutex");
  return s_mutex;
}

// ---------------------------------------------------------------------------
// Global operator new and delete: every C++ allocation of the program.
// The plain forms zero-fill; a size of 0 still gives a unique block, and the
// throwing forms throw std::bad_alloc rather than return null.

namespace {
inline void* NewBlock(size_t size, int line) {
  return MemoryManager::Alloc(size ? size : 1, kOwnTag, line, true);
}
inline void* NewAligned(size_t size, std::align_val_t alignment, int line) {
  return MemoryManager::AllocAligned(size ? size : 1, static_cast<size_t>(alignment), kOwnTag, line);
}
}  // namespace

void* operator new(size_t size) {
  void* p = NewBlock(size, 1232);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) {
  void* p = NewBlock(size, 1232);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 1244); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 1244); }
void* operator new(size_t size, std::align_val_t alignment) {
  void* p = NewAligned(size, alignment, 1232);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size, std::align_val_t alignment) {
  void* p = NewAligned(size, alignment, 1232);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAligned(size, alignment, 1244);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAligned(size, alignment, 1244);
}

void operator delete(void* p) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p) noexcept { MemoryManager::Free(p, 0); }
void operator delete(void* p, size_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p, size_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MemoryManager::Free(p, 0); }
void operator delete(void* p, std::align_val_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p, std::align_val_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { MemoryManager::Free(p, 0); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { MemoryManager::Free(p, 0); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { MemoryManager::Free(p, 0); }
