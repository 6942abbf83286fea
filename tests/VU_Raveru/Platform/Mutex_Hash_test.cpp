#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VU_Raveru/Platform/Hash.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

namespace {

void* V(intptr_t n) { return reinterpret_cast<void*>(n); }

TEST(Mutex, IsRecursiveAndExcludesOtherThreads) {
  Mutex m("TestMutex");
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Lock());  // the same thread may enter again
  m.Unlock();
  m.Unlock();

  int64_t counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        ScopedMutex guard(&m);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

TEST(SRWLock, StaticAndInitialisedLocksExclude) {
  static SRWLock s_lock;  // zero-initialised storage works as it is
  SRWLock initialised;
  SRWLock_Init(&initialised);
  int64_t a = 0, b = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        {
          ScopedSRWLock guard(&s_lock);
          ++a;
        }
        SRWLock_AcquireExclusive(&initialised);
        ++b;
        SRWLock_ReleaseExclusive(&initialised);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(a, 80000);
  EXPECT_EQ(b, 80000);
}

TEST(MemoryManagerMutex, NestsAndIsShared) {
  MemoryManagerMutex_Lock();
  MemoryManagerMutex_Lock();
  MemoryManagerMutex_Unlock();
  MemoryManagerMutex_Unlock();
  EXPECT_EQ(MemoryManagerMutex_Get(), MemoryManagerMutex_Get());
}

class HashTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryManager::Init(); }
};

TEST_F(HashTest, InsertFindRemove) {
  Hash h(128);
  EXPECT_EQ(h.BucketCount(), 128);
  EXPECT_EQ(h.Find(5), nullptr);
  for (int32_t k : {0, 1, 127, 128, 255, -1, -128, 100000, INT32_MIN, INT32_MAX}) h.Insert(k, V(k ^ 0x5555));
  EXPECT_EQ(h.Count(), 10);
  for (int32_t k : {0, 1, 127, 128, 255, -1, -128, 100000, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.Find(k), V(k ^ 0x5555));
  }
  EXPECT_EQ(h.Find(2), nullptr);
  EXPECT_TRUE(h.Remove(128));
  EXPECT_FALSE(h.Remove(128));
  EXPECT_EQ(h.Find(128), nullptr);
  EXPECT_EQ(h.Find(0), V(0 ^ 0x5555));  // same bucket, still there
  EXPECT_EQ(h.Count(), 9);
}

TEST_F(HashTest, DuplicateKeysKeepBothAndFindTheOlder) {
  Hash h(512);
  h.Insert(42, V(1));
  h.Insert(42, V(2));
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.Find(42), V(1));
  EXPECT_TRUE(h.Remove(42));
  EXPECT_EQ(h.Find(42), V(2));
  EXPECT_TRUE(h.Remove(42));
  EXPECT_EQ(h.Find(42), nullptr);
  EXPECT_EQ(h.Count(), 0);
}

TEST_F(HashTest, RemovingKeepsTheChainLinked) {
  // Keys 3, 19, 35, 51 share bucket 3 of 16: remove the middle, the head,
  // the tail and the last node in turn.
  Hash h(16);
  for (int32_t k : {3, 19, 35, 51}) h.Insert(k, V(k));
  const Hash::Bucket& b = h.BucketAt(3);
  ASSERT_TRUE(h.Remove(35));
  EXPECT_EQ(b.m_pHead->m_key, 3);
  EXPECT_EQ(b.m_pHead->m_pNext->m_key, 19);
  EXPECT_EQ(b.m_pHead->m_pNext->m_pNext->m_key, 51);
  EXPECT_EQ(b.m_pTail->m_pPrev->m_key, 19);
  ASSERT_TRUE(h.Remove(3));
  EXPECT_EQ(b.m_pHead->m_key, 19);
  EXPECT_EQ(b.m_pHead->m_pPrev, nullptr);
  ASSERT_TRUE(h.Remove(51));
  EXPECT_EQ(b.m_pTail->m_key, 19);
  EXPECT_EQ(b.m_pTail->m_pNext, nullptr);
  ASSERT_TRUE(h.Remove(19));
  EXPECT_EQ(b.m_pHead, nullptr);  // a one-node bucket empties completely
  EXPECT_EQ(b.m_pTail, nullptr);
  h.Insert(67, V(67));  // and takes new nodes again
  EXPECT_EQ(b.m_pHead, b.m_pTail);
  EXPECT_EQ(h.Find(67), V(67));
}

TEST_F(HashTest, WalkVisitsEveryNodeAndMayRemove) {
  Hash h(8);
  int64_t sum = 0;
  for (int32_t k = 1; k <= 100; ++k) h.Insert(k, V(k));
  h.ForEach([&](int32_t key, void* value) {
    sum += reinterpret_cast<intptr_t>(value);
    h.Remove(key);
  });
  EXPECT_EQ(sum, 5050);
  EXPECT_EQ(h.Count(), 0);
}

}  // namespace

#include "VU_Raveru/Platform/ProfilerScope.h"

TEST(ProfilerScopeTest, ClosesItsScopeOnlyWhileProfiling) {
  Profiler::SetRunning(false);
  { ProfilerScope off(0, 1); EXPECT_EQ(Profiler::Depth(), 0); }
  Profiler::SetRunning(true);
  {
    ProfilerScope on(1, 7);
    EXPECT_EQ(Profiler::Depth(), 1);
  }
  EXPECT_EQ(Profiler::Depth(), 0);
  Profiler::SetRunning(false);
}
