#include "VU_Raveru/Platform/cArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Records the order in which elements are destroyed.
struct Tracked {
  static inline std::vector<int> destroyed;
  explicit Tracked(int id) : id(id) {}
  ~Tracked() { destroyed.push_back(id); }
  int id;
};

class PointerArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::destroyed.clear(); }
  void TearDown() override {
    for (Tracked* t : live_) delete t;
  }
  // Elements owned by the test (for arrays that do not own them).
  Tracked* Make(int id) {
    live_.push_back(new Tracked(id));
    return live_.back();
  }
  static void Fill(cArray<Tracked*>& array, int n) {
    array.SetLength(n);
    for (int i = 0; i < n; ++i) array[i] = new Tracked(i);
  }
  std::vector<Tracked*> live_;
};

TEST_F(PointerArrayTest, ShrinkingAnOwningArrayDeletesTheTailInOrder) {
  cOwningArrayDelete<Tracked*> array;
  Fill(array, 5);
  Tracked* first = array[0];
  Tracked* second = array[1];
  array.SetLength(2);
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(array.Length(), 2u);
  EXPECT_EQ(array[0], first);
  EXPECT_EQ(array[1], second);
  EXPECT_EQ(array[1]->id, 1);
}

TEST_F(PointerArrayTest, GrowingKeepsElementsAndAddsNullSlots) {
  cArray<Tracked*> array;
  array.SetLength(2);
  array[0] = Make(0);
  array[1] = Make(1);
  array.SetLength(5);
  EXPECT_EQ(array.Length(), 5u);
  EXPECT_EQ(array[0], live_[0]);
  EXPECT_EQ(array[1], live_[1]);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(array[i], nullptr) << i;

  // Slots emptied by a shrink come back null on the next growth.
  array[4] = Make(4);
  array.SetLength(3);
  array.SetLength(5);
  EXPECT_EQ(array[3], nullptr);
  EXPECT_EQ(array[4], nullptr);
  EXPECT_TRUE(Tracked::destroyed.empty());  // a plain array never deletes
}

TEST_F(PointerArrayTest, LengthZeroFreesStorageAndGrowthAllocatesAnew) {
  cOwningArrayDelete<Tracked*> array;
  Fill(array, 3);
  array.SetLength(0);
  EXPECT_EQ(array.Length(), 0u);
  EXPECT_EQ(array.m_pItems, nullptr);
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{0, 1, 2}));

  array.SetLength(4);
  ASSERT_NE(array.m_pItems, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(array[i], nullptr);
  array.SetLength(4);  // same length: nothing released
  EXPECT_EQ(Tracked::destroyed.size(), 3u);
}

TEST_F(PointerArrayTest, ReleaseOutsideTheArrayReturnsFalse) {
  cOwningArrayDelete<Tracked*> array;
  EXPECT_FALSE(array.ReleaseElement(0));  // no storage
  Fill(array, 3);
  for (int64_t index : {int64_t{3}, int64_t{4}, int64_t{-1}, int64_t{1} << 40}) {
    EXPECT_FALSE(array.ReleaseElement(index)) << index;
  }
  EXPECT_TRUE(Tracked::destroyed.empty());
  for (int i = 0; i < 3; ++i) EXPECT_NE(array[i], nullptr);

  EXPECT_TRUE(array.ReleaseElement(1));
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{1}));
  EXPECT_EQ(array[1], nullptr);
  EXPECT_TRUE(array.ReleaseElement(1));  // a null slot is released without deleting
  EXPECT_EQ(Tracked::destroyed.size(), 1u);
}

TEST_F(PointerArrayTest, PlainReleaseLeavesTheElementAlone) {
  cArray<Tracked*> array;
  array.SetLength(1);
  array[0] = Make(7);
  EXPECT_TRUE(array.ReleaseElement(0));
  EXPECT_EQ(array[0], nullptr);
  EXPECT_EQ(live_[0]->id, 7);
  EXPECT_TRUE(Tracked::destroyed.empty());
}

TEST_F(PointerArrayTest, ClearAndDestructionReleaseEveryElement) {
  {
    cOwningArrayDelete<Tracked*> array;
    array.Clear();  // empty: nothing to do
    Fill(array, 3);
    array.Clear();
    EXPECT_EQ(array.Length(), 0u);
    EXPECT_EQ(array.m_pItems, nullptr);
    EXPECT_EQ(Tracked::destroyed, (std::vector<int>{0, 1, 2}));
    Fill(array, 2);
  }
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{0, 1, 2, 0, 1}));

  // Deleting through the base pointer runs the owning release.
  Tracked::destroyed.clear();
  cArray<Tracked*>* base = new cOwningArrayDelete<Tracked*>();
  Fill(*base, 2);
  delete base;
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{0, 1}));

  // A plain array only drops its pointers.
  auto* plain = new cArray<Tracked*>();
  plain->SetLength(1);
  (*plain)[0] = Make(9);
  delete plain;
  EXPECT_EQ(Tracked::destroyed.size(), 2u);
}

TEST_F(PointerArrayTest, FreeingArrayReturnsTextsToTheAllocator) {
  cOwningArrayFree<char*> names;
  names.SetLength(3);
  for (int i = 0; i < 3; ++i) {
    names[i] = static_cast<char*>(MemoryManager::Alloc(8, "test", 1, true));
    std::strcpy(names[i], i == 0 ? "room0" : "room1");
  }
  EXPECT_STREQ(names[0], "room0");
  names.SetLength(1);
  EXPECT_EQ(names.Length(), 1u);
  EXPECT_STREQ(names[0], "room0");
  EXPECT_TRUE(names.ReleaseElement(0));
  EXPECT_EQ(names[0], nullptr);
  EXPECT_TRUE(names.ReleaseElement(0));  // null slot: nothing to free
  names.SetLength(2);
  names[1] = static_cast<char*>(MemoryManager::Alloc(8, "test", 2, true));
  // The destructor frees the remaining text (the leak checker sees it).
}

}  // namespace
