#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "VU_Raveru/Files/Object/Collision_RTree.h"

namespace {

using Tree = CollisionTree;
using Rect = Tree::Rect;

// Entries are stand-in pointers; the tree never follows them.
CInstance* Entry(uintptr_t i) { return reinterpret_cast<CInstance*>((i + 1) * 16); }

bool Collect(CInstance* data, void* context) {
  static_cast<std::multiset<CInstance*>*>(context)->insert(data);
  return true;
}

std::multiset<CInstance*> Found(Tree& tree, const Rect& r) {
  std::multiset<CInstance*> out;
  int32_t count = tree.Search(r.m_min, r.m_max, Collect, &out);
  EXPECT_EQ(count, static_cast<int32_t>(out.size()));
  return out;
}

Rect Box(float x1, float y1, float x2, float y2) { return Rect{{x1, y1}, {x2, y2}}; }

TEST(CollisionRTreeTest, SevenInsertsSplitTheRootOnce) {
  Tree tree;
  for (int i = 0; i < 6; ++i) {
    Rect r = Box(i * 10.0f, 0, i * 10.0f + 5, 5);
    tree.InsertInstance(r.m_min, r.m_max, Entry(i));
  }
  EXPECT_EQ(tree.Root()->m_level, 0);
  EXPECT_EQ(tree.Root()->m_count, 6);
  Rect r = Box(60, 0, 65, 5);
  tree.InsertInstance(r.m_min, r.m_max, Entry(6));
  ASSERT_EQ(tree.Root()->m_level, 1);
  ASSERT_EQ(tree.Root()->m_count, 2);
  const Tree::Node* a = tree.Root()->m_branch[0].m_pChild;
  const Tree::Node* b = tree.Root()->m_branch[1].m_pChild;
  EXPECT_EQ(a->m_level, 0);
  EXPECT_EQ(b->m_level, 0);
  EXPECT_EQ(a->m_count + b->m_count, 7);
  EXPECT_GE(std::min(a->m_count, b->m_count), 2);
  // The farthest pair seeds the two groups: the row splits into a left
  // and a right run.
  float aMax = a->m_branch[0].m_rect.m_max[0], bMin = b->m_branch[0].m_rect.m_min[0];
  for (int i = 0; i < a->m_count; ++i) aMax = std::max(aMax, a->m_branch[i].m_rect.m_max[0]);
  for (int i = 0; i < b->m_count; ++i) bMin = std::min(bMin, b->m_branch[i].m_rect.m_min[0]);
  EXPECT_LT(aMax, bMin);
  EXPECT_TRUE(tree.CheckStructure());
}

TEST(CollisionRTreeTest, RandomBoxesAgreeWithBruteForce) {
  std::mt19937 rng(20240611u);
  std::uniform_real_distribution<float> pos(0.0f, 1000.0f);
  std::uniform_real_distribution<float> size(0.0f, 60.0f);
  Tree tree(16);  // small blocks: the pool grows and reuses returned nodes
  std::vector<Rect> boxes;
  std::vector<bool> present;
  for (uintptr_t i = 0; i < 1500; ++i) {
    float x = pos(rng), y = pos(rng);
    Rect r = Box(x, y, x + size(rng), y + size(rng));
    boxes.push_back(r);
    present.push_back(true);
    tree.InsertInstance(r.m_min, r.m_max, Entry(i));
  }
  auto check = [&](int queries) {
    ASSERT_TRUE(tree.CheckStructure());
    EXPECT_EQ(tree.Count(), static_cast<int32_t>(std::count(present.begin(), present.end(), true)));
    for (int q = 0; q < queries; ++q) {
      float x = pos(rng), y = pos(rng);
      Rect query = Box(x, y, x + size(rng) * 3, y + size(rng) * 3);
      std::multiset<CInstance*> expected;
      for (size_t i = 0; i < boxes.size(); ++i)
        if (present[i] && Tree::Overlap(boxes[i], query)) expected.insert(Entry(i));
      ASSERT_EQ(Found(tree, query), expected) << "query " << q;
    }
  };
  check(300);

  // Remove two thirds in a shuffled order, with a few wrong boxes that
  // fall back to the whole root as the trees do.
  std::vector<size_t> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t k = 0; k < 1000; ++k) {
    size_t i = order[k];
    Rect where = boxes[i];
    if (k % 50 == 0) where = Box(-100, -100, -90, -90);
    bool notFound = tree.RemoveRect(where, Entry(i));
    if (notFound) notFound = tree.RemoveRect(tree.RootCover(), Entry(i));
    ASSERT_FALSE(notFound) << k;
    present[i] = false;
    // A second removal finds nothing.
    ASSERT_TRUE(tree.RemoveRect(tree.RootCover(), Entry(i)));
  }
  check(300);

  // Reinsert at new places; removed nodes are reused before new blocks.
  int32_t blocks = tree.m_pool.BlockCount();
  for (size_t k = 0; k < 300; ++k) {
    size_t i = order[k];
    float x = pos(rng), y = pos(rng);
    boxes[i] = Box(x, y, x + size(rng), y + size(rng));
    present[i] = true;
    tree.InsertInstance(boxes[i].m_min, boxes[i].m_max, Entry(i));
  }
  EXPECT_LE(tree.m_pool.BlockCount(), blocks);
  check(300);
}

TEST(CollisionRTreeTest, RemovingEverythingLeavesAnEmptyLeafRoot) {
  Tree tree;
  std::vector<Rect> boxes;
  for (uintptr_t i = 0; i < 100; ++i) {
    boxes.push_back(Box(i * 3.0f, i * 2.0f, i * 3.0f + 4, i * 2.0f + 4));
    tree.InsertInstance(boxes[i].m_min, boxes[i].m_max, Entry(i));
  }
  EXPECT_GE(tree.Root()->m_level, 2);
  for (uintptr_t i = 0; i < 100; ++i) ASSERT_FALSE(tree.RemoveRect(boxes[i], Entry(i)));
  EXPECT_EQ(tree.Root()->m_level, 0);
  EXPECT_EQ(tree.Root()->m_count, 0);
  EXPECT_TRUE(Found(tree, Box(-1e9f, -1e9f, 1e9f, 1e9f)).empty());
}

TEST(CollisionRTreeTest, SearchMeetsTouchingBoxesSetsItsFlagAndStopsOnRequest) {
  Tree tree;
  Rect a = Box(0, 0, 10, 10), b = Box(10, 0, 20, 10), c = Box(10.5f, 0, 20, 10);
  tree.InsertInstance(a.m_min, a.m_max, Entry(0));
  tree.InsertInstance(b.m_min, b.m_max, Entry(1));
  tree.InsertInstance(c.m_min, c.m_max, Entry(2));
  // Closed intervals: a box sharing an edge overlaps.
  EXPECT_EQ(Found(tree, a), (std::multiset<CInstance*>{Entry(0), Entry(1)}));
  // Zero-size queries find what they touch.
  EXPECT_EQ(Found(tree, Box(10, 10, 10, 10)).size(), 2u);

  struct Probe {
    Tree* tree;
    int calls = 0;
    bool flagSeen = true;
  } probe{&tree};
  int32_t count = tree.Search(
      c.m_min, c.m_max,
      [](CInstance*, void* context) {
        auto* p = static_cast<Probe*>(context);
        p->flagSeen = p->flagSeen && p->tree->m_fSearching;
        ++p->calls;
        return false;
      },
      &probe);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(probe.flagSeen);
  EXPECT_FALSE(tree.m_fSearching);
}

TEST(CollisionRTreeTest, PickBranchPrefersLeastGrowthThenLeastArea) {
  // Two leaves under the root; a box inside the left leaf's cover must go
  // there without widening anything.
  Tree tree;
  for (uintptr_t i = 0; i < 7; ++i) {
    float x = i < 3 ? i * 2.0f : 100.0f + i * 2.0f;
    Rect r = Box(x, 0, x + 1, 1);
    tree.InsertInstance(r.m_min, r.m_max, Entry(i));
  }
  ASSERT_EQ(tree.Root()->m_level, 1);
  Rect before0 = tree.Root()->m_branch[0].m_rect, before1 = tree.Root()->m_branch[1].m_rect;
  Rect inside = Box(1, 0, 2, 1);
  tree.InsertInstance(inside.m_min, inside.m_max, Entry(7));
  int left = before0.m_min[0] < 50 ? 0 : 1;
  const Tree::Node* leaf = tree.Root()->m_branch[left].m_pChild;
  bool there = false;
  for (int i = 0; i < leaf->m_count; ++i) there = there || leaf->m_branch[i].m_data == Entry(7);
  EXPECT_TRUE(there);
  EXPECT_EQ(tree.Root()->m_branch[0].m_rect.m_max[0], before0.m_max[0]);
  EXPECT_EQ(tree.Root()->m_branch[1].m_rect.m_max[0], before1.m_max[0]);
}

}  // namespace
