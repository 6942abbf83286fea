// ds_map: key identity through hash and comparison, add/replace/set,
// iteration order and the walks, copy, key rules and builtin errors.
#include <algorithm>
#include <string>

#include "DsFixture.h"

namespace {

using namespace testvalues;

class DsMapTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    g_fWarningsAsErrors = true;  // warnings reach the report hook
  }
  void TearDown() override {
    g_fWarningsAsErrors = false;
    DsTest::TearDown();
  }
  static CDS_Map* MapOf(const RValue& h) { return DsMap_GetByIndex(IndexOf(h)); }
  // Keys in walk order through ds_map_find_first / ds_map_find_next.
  static std::vector<std::string> Walk(const RValue& h) {
    std::vector<std::string> keys;
    Value k;
    Call(k, "ds_map_find_first", {h});
    while ((k->kind & KIND_MASK) == VALUE_STRING) {
      keys.push_back(Text(&k.v));
      Value next;
      Call(next, "ds_map_find_next", {h, k.v});
      RValue_Assign(&k.v, &next.v);
    }
    return keys;
  }
};

TEST_F(DsMapTest, NumericKeysOfEveryKindAreOneKeyButTextIsAnother) {
  RValue m = NewMap();
  Str one("1"), first("first"), second("second");
  EXPECT_EQ(CallReal("ds_map_add", {m, Real(1), first.v}), 1);
  EXPECT_EQ(CallReal("ds_map_add", {m, Real(1.0), second.v}), 0);
  EXPECT_EQ(CallReal("ds_map_add", {m, Int32(1), second.v}), 0);
  EXPECT_EQ(CallReal("ds_map_add", {m, Bool(true), second.v}), 0);
  Value r;
  Call(r, "ds_map_find_value", {m, Int64(1)});
  EXPECT_EQ(Text(&r.v), "first");
  Call(r, "ds_map_find_value", {m, one.v});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  EXPECT_EQ(CallReal("ds_map_exists", {m, one.v}), 0);
  // Within the precision but with other bits: another key.
  EXPECT_EQ(CallReal("ds_map_add", {m, Real(1.0 + 1e-12), second.v}), 1);
  EXPECT_EQ(CallReal("ds_map_size", {m}), 2);
}

TEST_F(DsMapTest, AddKeepsReplaceAndSetOverwrite) {
  RValue m = NewMap();
  Value r;
  Call(r, "ds_map_add", {m, Real(5), Real(1)});
  Call(r, "ds_map_add", {m, Real(5), Real(2)});
  Call(r, "ds_map_find_value", {m, Real(5)});
  EXPECT_EQ(r->val, 1);
  EXPECT_EQ(CallReal("ds_map_replace", {m, Real(5), Real(3)}), 1);
  EXPECT_EQ(CallReal("ds_map_replace", {m, Real(6), Real(4)}), 0);  // absent: added
  Call(r, "ds_map_find_value", {m, Real(6)});
  EXPECT_EQ(r->val, 4);
  Call(r, "ds_map_set_post", {m, Real(5), Real(9)});
  EXPECT_EQ(r->val, 3);
  Call(r, "ds_map_set_post", {m, Real(7), Real(8)});  // absent: the new value
  EXPECT_EQ(r->val, 8);
  Call(r, "ds_map_set_pre", {m, Real(7), Real(10)});
  EXPECT_EQ(r->val, 10);
  Call(r, "ds_map_set", {m, Undef(), Real(1)});  // undefined is a legal key
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(CallReal("ds_map_exists", {m, Undef()}), 1);
  Call(r, "ds_map_delete", {m, Real(5)});
  Call(r, "ds_map_delete", {m, Real(55)});
  EXPECT_EQ(CallReal("ds_map_size", {m}), 3);

  for (RValue bad : {Make(VALUE_VEC3, 0), Make(VALUE_NULL, 0)}) {
    Reports().clear();
    Call(r, "ds_map_set", {m, bad, Real(1)});
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports()[0], "Illegal key type for ds_map");
  }
}

TEST_F(DsMapTest, WalkFollowsBucketsThenInsertionOrder) {
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  RValue big = NewMap();
  Value r;
  Call(r, "ds_map_create", {Real(2)});  // two buckets: chains hold several keys
  RValue small = r.v;
  struct Key {
    int bucket256, bucket2, order;
    std::string name;
  };
  std::vector<Key> keys;
  for (int i = 0; i < 8; ++i) {
    Str k(names[i]);
    uint32_t hash = DsMap_HashKey(&k.v);
    keys.push_back({static_cast<int>(hash & 255), static_cast<int>(hash & 1), i, names[i]});
    Call(r, "ds_map_add", {big, k.v, Real(i)});
    Call(r, "ds_map_add", {small, k.v, Real(i)});
  }
  auto expected = [&](bool smallMap) {
    std::vector<Key> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Key& x, const Key& y) {
      return smallMap ? x.bucket2 < y.bucket2 : x.bucket256 < y.bucket256;
    });
    std::vector<std::string> out;
    for (const Key& k : sorted) out.push_back(k.name);
    return out;
  };
  EXPECT_EQ(Walk(big), expected(false));
  EXPECT_EQ(Walk(small), expected(true));

  // The ends and absent keys give undefined.
  std::vector<std::string> order = expected(false);
  Str last(order.back().c_str()), firstKey(order.front().c_str()), absent("zz");
  Call(r, "ds_map_find_next", {big, last.v});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  Call(r, "ds_map_find_next", {big, absent.v});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  Call(r, "ds_map_find_previous", {big, firstKey.v});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);
  Call(r, "ds_map_find_previous", {big, last.v});
  EXPECT_EQ(Text(&r.v), order[order.size() - 2]);
  Call(r, "ds_map_find_last", {big});
  EXPECT_EQ(Text(&r.v), order.back());

  // Deleting and adding again moves a key to the end of its bucket.
  Call(r, "ds_map_delete", {small, firstKey.v});
  Call(r, "ds_map_add", {small, firstKey.v, Real(0)});
  std::vector<std::string> walked = Walk(small);
  EXPECT_EQ(walked.size(), 8u);

  // A copy into another bucket count keeps every entry; entries go into
  // the destination's buckets in the source's walk order.
  Call(r, "ds_map_copy", {small, big});
  std::vector<std::string> copied;
  for (int bucket = 0; bucket < 2; ++bucket)
    for (const std::string& name : order)
      for (const Key& k : keys)
        if (k.name == name && k.bucket2 == bucket) copied.push_back(name);
  EXPECT_EQ(Walk(small), copied);
  Call(r, "ds_map_copy", {small, small});  // onto itself: unchanged
  EXPECT_EQ(CallReal("ds_map_size", {small}), 8);
}

TEST_F(DsMapTest, KeysAndValuesToArray) {
  RValue m = NewMap();
  Str a("a"), b("b");
  Value r, arr;
  Call(r, "ds_map_add", {m, a.v, Real(1)});
  Call(r, "ds_map_add", {m, b.v, Real(2)});
  RValue_MakeArray(&arr.v, 2);
  RValue_ArrayElementPtr(&arr.v, 0)->val = 10;
  RValue_ArrayElementPtr(&arr.v, 1)->val = 20;
  Call(r, "ds_map_keys_to_array", {m, arr.v});
  ASSERT_EQ(r->kind, VALUE_ARRAY);
  ASSERT_EQ(r->pArr->m_length, 4);
  EXPECT_EQ(r->pArr->m_pItems[0].val, 10);
  EXPECT_EQ(r->pArr->m_pItems[1].val, 20);
  std::vector<std::string> keys = {Text(&r->pArr->m_pItems[2]), Text(&r->pArr->m_pItems[3])};
  Call(r, "ds_map_find_first", {m});
  EXPECT_EQ(keys[0], Text(&r.v));

  Call(r, "ds_map_values_to_array", {m});
  ASSERT_EQ(r->kind, VALUE_ARRAY);
  EXPECT_EQ(r->pArr->m_length, 2);

  Value e;
  Call(e, "ds_map_keys_to_array", {m, Real(5)});
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports()[0], "expected array got number\n");
}

TEST_F(DsMapTest, NestedValueRulesAndErrors) {
  RValue m = NewMap();
  Value r;
  Str k("k");
  Call(r, "ds_map_replace_map", {m, k.v, m});
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports()[0], "Unable to use same map for replace");
  Reports().clear();
  Call(r, "ds_map_replace_map", {m, k.v, Real(7)});
  EXPECT_EQ(Reports().at(0), "Invalid map index for value");
  Reports().clear();
  Call(r, "ds_map_replace_list", {m, k.v, Real(0)});
  EXPECT_EQ(Reports().at(0), "Invalid list index for value");
  Reports().clear();

  RValue l = NewList();
  Call(r, "ds_map_add_list", {m, k.v, l});
  Call(r, "ds_map_is_list", {m, k.v});
  EXPECT_EQ(r->kind, VALUE_BOOL);
  EXPECT_EQ(r->val, 1.0);
  Call(r, "ds_map_is_map", {m, k.v});
  EXPECT_EQ(r->val, 0.0);
  Call(r, "ds_map_find_value", {m, k.v});
  EXPECT_EQ(r->kind, VALUE_REF);  // no marks in what scripts see
  Str none("none");
  Call(r, "ds_map_is_list", {m, none.v});
  EXPECT_EQ(r->kind, VALUE_UNDEFINED);

  // Destroying twice warns the second time.
  Call(r, "ds_map_destroy", {m});
  EXPECT_TRUE(Reports().empty());
  Call(r, "ds_map_destroy", {m});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "ds_map_destroy::Attempting to destroy a dsmap that is already null at index 0\n");
  EXPECT_EQ(CallReal("ds_exists", {l, Real(DS_TYPE_LIST)}), 0);  // destroyed with its holder
}

TEST_F(DsMapTest, EngineEntries) {
  int32_t index = DsMap_CreateWithEntries(3, "x", 1.0, nullptr, "x", 2.0, nullptr, "y", 0.0, "text");
  CDS_Map* map = DsMap_GetByIndex(index);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Size(), 2);
  Str x("x"), y("y");
  EXPECT_EQ(map->Find(&x.v)->m_value.val, 1.0);
  EXPECT_EQ(Text(&map->Find(&y.v)->m_value), "text");
  EXPECT_TRUE(DsMap_TryAddReal(index, "z", 3));
  EXPECT_TRUE(DsMap_TryAddReal(index, "z", 4));  // present: still true
  EXPECT_FALSE(DsMap_TryAddBool(index + 1, "b", 1));
  EXPECT_FALSE(DsMap_TryAddReal(index, nullptr, 1));
  EXPECT_EQ(DsMap_GetByIndex(-1), nullptr);

  RValue one = Real(1), two = Real(2);
  EXPECT_TRUE(ds_map_add_direct(index, &one, &two));
  EXPECT_FALSE(ds_map_add_direct(index, &one, &two));
  EXPECT_FALSE(ds_map_add_direct(9, &one, &two));
  EXPECT_EQ(Reports().at(0), "Data structure with index 9, does not exist");
  DestroyDsMap(index, true);
  EXPECT_EQ(DsMap_GetByIndex(index), nullptr);
}

}  // namespace
