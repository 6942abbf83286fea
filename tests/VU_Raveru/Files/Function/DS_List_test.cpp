// ds_list: storage and growth, element access, insert, delete, search,
// sort, shuffle, copy and the builtins' handle and index errors.
#include <utility>

#include "DsFixture.h"

#include "VU_Raveru/Files/Support/Random.h"

namespace {

using namespace testvalues;

class DsListTest : public DsTest {
 protected:
  static CDS_List* ListOf(const RValue& h) { return DsList_GetByIndex(IndexOf(h)); }
  static std::vector<double> Reals(CDS_List* l) {
    std::vector<double> out;
    for (int32_t i = 0; i < l->Size(); ++i) out.push_back(l->GetItem(i)->val);
    return out;
  }
};

TEST_F(DsListTest, AppendGrowthFollowsTheEighthRule) {
  CDS_List list;
  std::vector<int32_t> capacities;
  RValue one = Real(1);
  for (int i = 0; i < 200; ++i) {
    list.Add(&one);
    if (capacities.empty() || capacities.back() != list.m_capacity) capacities.push_back(list.m_capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204}));
  // Slots past the end hold the real 0.
  EXPECT_EQ(list.m_pItems[203].kind, VALUE_REAL);
  EXPECT_EQ(list.m_pItems[203].val, 0.0);
}

TEST_F(DsListTest, SetInsertReplaceAndDeleteAtTheEdges) {
  RValue h = NewList();
  Str a("a");
  Value r;
  Call(r, "ds_list_set", {h, Real(5), a.v});
  CDS_List* list = ListOf(h);
  ASSERT_EQ(list->Size(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->GetItem(i)->kind, VALUE_REAL) << i;
    EXPECT_EQ(list->GetItem(i)->val, 0.0) << i;
  }
  EXPECT_EQ(Text(list->GetItem(5)), "a");

  // Negative positions: the builtin warns, the pre form raises the list's error.
  Call(r, "ds_list_set", {h, Real(-1), Real(9)});
  EXPECT_TRUE(Reports().empty());
  Call(r, "ds_list_set_pre", {h, Real(-1), Real(9)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "DS_LIST index is negative (-1)\n");
  EXPECT_EQ(list->Size(), 6);
  Reports().clear();

  Call(r, "ds_list_insert", {h, Real(6), Real(7)});  // at size: appends
  EXPECT_EQ(list->Size(), 7);
  Call(r, "ds_list_insert", {h, Real(8), Real(7)});  // beyond: nothing
  Call(r, "ds_list_delete", {h, Real(7)});           // at size: nothing
  EXPECT_EQ(list->Size(), 7);
  Call(r, "ds_list_insert", {h, Real(0), Real(42)});
  EXPECT_EQ(list->GetItem(0)->val, 42);
  EXPECT_EQ(Text(list->GetItem(6)), "a");
  Call(r, "ds_list_delete", {h, Real(0)});
  EXPECT_EQ(Text(list->GetItem(5)), "a");
  EXPECT_EQ(list->m_pItems[list->Size()].kind, VALUE_REAL);  // vacated slot is 0

  Call(r, "ds_list_replace", {h, Real(7), Real(1)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "ds_list_replace :: Trying to access an out-of-bounds index [| 7]");
  Call(r, "ds_list_replace", {h, Real(5), Real(3)});
  EXPECT_EQ(list->GetItem(5)->val, 3);
}

TEST_F(DsListTest, SetPreAndPostResults) {
  RValue h = NewList();
  Value r;
  Call(r, "ds_list_add", {h, Real(3)});
  Call(r, "ds_list_set_post", {h, Real(0), Real(7)});
  EXPECT_EQ(r->val, 3);
  EXPECT_EQ(ListOf(h)->GetItem(0)->val, 7);
  Call(r, "ds_list_set_pre", {h, Real(0), Real(8)});
  EXPECT_EQ(r->val, 8);
  Call(r, "ds_list_set_post", {h, Real(3), Real(1)});  // a created element was 0
  EXPECT_EQ(r->kind, VALUE_REAL);
  EXPECT_EQ(r->val, 0);
}

TEST_F(DsListTest, FindUsesTheDataStructurePrecision) {
  RValue h = NewList();
  Value r;
  Call(r, "ds_list_add", {h, Int32(1), Real(0.3), Real(5)});
  EXPECT_EQ(CallReal("ds_list_size", {h}), 3);
  EXPECT_EQ(CallReal("ds_list_find_index", {h, Real(1)}), 0);
  EXPECT_EQ(CallReal("ds_list_find_index", {h, Real(0.1 + 0.2)}), 1);
  EXPECT_EQ(CallReal("ds_list_find_index", {h, Real(5.000001)}), -1);  // within math epsilon, not 1e-8
  Call(r, "ds_set_precision", {Real(-0.5)});
  EXPECT_EQ(g_DsPrecision, 0.5);
  EXPECT_EQ(CallReal("ds_list_find_index", {h, Real(5.4)}), 2);

  Call(r, "ds_list_find_value", {h, Real(3)});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  Call(r, "ds_list_find_value", {h, Real(0)});
  EXPECT_EQ(r->kind, VALUE_INT32);
}

TEST_F(DsListTest, SortIsByValueAndBytes) {
  RValue h = NewList();
  Value r;
  Call(r, "ds_list_add", {h, Real(3), Real(1), Real(2)});
  Call(r, "ds_list_sort", {h, Real(1)});
  EXPECT_EQ(Reals(ListOf(h)), (std::vector<double>{1, 2, 3}));
  Call(r, "ds_list_sort", {h, Real(0)});
  EXPECT_EQ(Reals(ListOf(h)), (std::vector<double>{3, 2, 1}));

  RValue s = NewList();
  Str b("b"), B("B"), a("a");
  Call(r, "ds_list_add", {s, b.v, B.v, a.v});
  Call(r, "ds_list_sort", {s, Bool(true)});
  CDS_List* list = ListOf(s);
  EXPECT_EQ(Text(list->GetItem(0)) + Text(list->GetItem(1)) + Text(list->GetItem(2)), "Bab");
}

// The shuffle is 8 x size swaps of two positions drawn in turn from the
// engine generator.
TEST_F(DsListTest, ShuffleSwapsFollowTheGeneratorDraws) {
  RValue h = NewList();
  Value r;
  std::vector<double> expected;
  for (int i = 0; i < 7; ++i) {
    Call(r, "ds_list_add", {h, Real(i)});
    expected.push_back(i);
  }
  Random_SetSeed(77);
  for (int round = 0; round < 8 * 7; ++round) {
    int32_t a = Random_Int(7);
    int32_t b = Random_Int(7);
    std::swap(expected[a], expected[b]);
  }
  uint32_t next = Random_Next32();
  Random_SetSeed(77);
  Call(r, "ds_list_shuffle", {h});
  EXPECT_EQ(Reals(ListOf(h)), expected);
  EXPECT_EQ(Random_Next32(), next);  // exactly those draws
}

TEST_F(DsListTest, ShuffleIsReproducibleUnderASeed) {
  RValue h = NewList();
  Value r;
  for (int i = 0; i < 10; ++i) Call(r, "ds_list_add", {h, Real(i)});
  Random_SetSeed(1234);
  Call(r, "ds_list_shuffle", {h});
  std::vector<double> first = Reals(ListOf(h));
  std::vector<double> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Undo and shuffle again from the same seed.
  Call(r, "ds_list_clear", {h});
  for (int i = 0; i < 10; ++i) Call(r, "ds_list_add", {h, Real(i)});
  Random_SetSeed(1234);
  Call(r, "ds_list_shuffle", {h});
  EXPECT_EQ(Reals(ListOf(h)), first);

  RValue one = NewList();
  Call(r, "ds_list_add", {one, Real(9)});
  Call(r, "ds_list_shuffle", {one});
  EXPECT_EQ(Reals(ListOf(one)), (std::vector<double>{9}));
}

TEST_F(DsListTest, CopyTakesTheSourceShapeAndSharesStrings) {
  RValue src = NewList(), dst = NewList();
  Value r;
  Str s("shared");
  for (int i = 0; i < 40; ++i) Call(r, "ds_list_add", {dst, Real(i)});
  Call(r, "ds_list_add", {src, s.v, Real(2)});
  Call(r, "ds_list_copy", {dst, src});
  CDS_List* d = ListOf(dst);
  EXPECT_EQ(d->Size(), 2);
  EXPECT_EQ(d->m_capacity, ListOf(src)->m_capacity);
  EXPECT_EQ(d->GetItem(0)->pStr, s->pStr);
  Call(r, "ds_list_copy", {dst, dst});  // onto itself: unchanged
  EXPECT_EQ(d->Size(), 2);
  EXPECT_EQ(Text(d->GetItem(0)), "shared");
}

TEST_F(DsListTest, HandleErrors) {
  RValue h = NewList();
  Value r;
  Call(r, "ds_list_size", {Handle(REFTYPE_DS_MAP, 0)});
  ASSERT_GE(Reports().size(), 1u);  // the first report ends the builtin in a game
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  EXPECT_EQ(Reports()[0], "ds_list_size argument 1 incorrect type (ds_map) expecting a ds_list");
  Reports().clear();
  Call(r, "ds_list_size", {Real(3)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "ds_list_size argument 1 invalid reference to (ds_list) - requested 3 max is 1");
  Reports().clear();
  EXPECT_EQ(CallReal("ds_list_size", {Real(0)}), 0);  // a plain number names the slot

  // Destroying twice is silent; the slot is reused lowest first.
  Call(r, "ds_list_destroy", {h});
  Call(r, "ds_list_destroy", {h});
  EXPECT_TRUE(Reports().empty());
  RValue again = NewList();
  EXPECT_EQ(IndexOf(again), 0);
  EXPECT_EQ(again.kind, VALUE_REF);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(again.v64) >> 32), REFTYPE_DS_LIST);
}

}  // namespace
