// Array builtins over ranges: searches, walks with a script function,
// reversing, shuffling and de-duplicating, with the range rule's bounds
// text and arrays changed by the function during the walk.
#include <algorithm>
#include <string>
#include <vector>

#include "ArrayFixture.h"
#include "VU_Raveru/Files/Support/Random.h"

namespace {

using namespace testvalues;

int s_calls = 0;
std::vector<double> s_indexes;

void IsEven(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  ++s_calls;
  if (argc > 1) s_indexes.push_back(args[1].val);
  RValue_AssignBool(result, static_cast<int64_t>(args[0].val) % 2 == 0);
}

void Twice(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  ++s_calls;
  RValue_AssignReal(result, 2 * args[0].val);
}

void Sum(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  ++s_calls;
  EXPECT_EQ(argc, 3);
  RValue_AssignReal(result, args[0].val + args[1].val);
}

class ArrayRangeTest : public ArrayTest {
 protected:
  void SetUp() override {
    ArrayTest::SetUp();
    s_calls = 0;
    s_indexes.clear();
    RValue_InitMethod(&m_isEven.v, IsEven, nullptr);
    RValue_InitMethod(&m_twice.v, Twice, nullptr);
    RValue_InitMethod(&m_sum.v, Sum, nullptr);
  }
  Value m_isEven, m_twice, m_sum;
};

struct SearchCase {
  const char* name;
  std::vector<double> array;
  std::vector<double> values;  // an array argument for array_contains_ext
  std::vector<double> args;    // the rest
  double expected;
};

TEST_F(ArrayRangeTest, SearchesTable) {
  const SearchCase cases[] = {
      {"array_contains", {1, 2, 3}, {}, {2}, 1},
      {"array_contains", {1, 2, 3}, {}, {2, -1}, 0},
      {"array_contains", {1, 2, 3}, {}, {2, -1, -3}, 1},
      {"array_contains", {1, 2, 3}, {}, {2.000001}, 1},
      {"array_contains", {1, 2, 3}, {}, {5}, 0},
      {"array_contains", {}, {}, {5}, 0},
      {"array_get_index", {5, 6, 5}, {}, {5, 2, -3}, 2},
      {"array_get_index", {5, 6, 5}, {}, {5}, 0},
      {"array_get_index", {5, 6, 5}, {}, {6, -1}, -1},
      {"array_get_index", {5, 6, 5}, {}, {7}, -1},
      {"array_contains_ext", {1, 1}, {1, 2}, {1}, 1},
      {"array_contains_ext", {1, 2}, {}, {1}, 1},
      {"array_contains_ext", {1, 3}, {2, 3}, {0}, 1},
      {"array_contains_ext", {1, 3}, {2, 3}, {1}, 0},
      {"array_contains_ext", {1, 3}, {2, 3}, {0, 0, 1}, 0},
  };
  for (const SearchCase& c : cases) {
    Value array, values, r;
    MakeReals(array, {});
    for (size_t i = 0; i < c.array.size(); ++i) {
      RValue v = Real(c.array[i]);
      RValue_ArrayStore(&array.v, &v, nullptr, static_cast<int32_t>(i));
    }
    std::vector<RValue> args = {array.v};
    if (std::string(c.name) == "array_contains_ext") {
      MakeReals(values, {});
      for (size_t i = 0; i < c.values.size(); ++i) {
        RValue v = Real(c.values[i]);
        RValue_ArrayStore(&values.v, &v, nullptr, static_cast<int32_t>(i));
      }
      args.push_back(values.v);
      args.push_back(Bool(c.args[0] != 0));
      for (size_t i = 1; i < c.args.size(); ++i) args.push_back(Real(c.args[i]));
    } else {
      for (double d : c.args) args.push_back(Real(d));
    }
    std::vector<RValue*> pointers;
    for (RValue& v : args) pointers.push_back(&v);
    Builtin_CallByIndex(nullptr, nullptr, &r.v, static_cast<int>(args.size()), Function_FindBuiltin(c.name),
                        pointers.data());
    EXPECT_EQ(r->val, c.expected) << c.name << " over " << c.array.size() << " with " << c.args.size();
  }
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Console(), "");
}

TEST_F(ArrayRangeTest, PredicatesStopWhereTheyAreDecided) {
  Value empty, a;
  MakeReals(empty, {});
  EXPECT_EQ(CallReal("array_all", {empty.v, m_isEven.v}), 1);
  EXPECT_EQ(CallReal("array_any", {empty.v, m_isEven.v}), 0);
  EXPECT_EQ(CallReal("array_find_index", {empty.v, m_isEven.v}), -1);
  EXPECT_EQ(s_calls, 0);

  MakeReals(a, {1, 3, 4, 6});
  EXPECT_EQ(CallReal("array_find_index", {a.v, m_isEven.v}), 2);
  EXPECT_EQ(s_indexes, (std::vector<double>{0, 1, 2}));
  s_indexes.clear();
  EXPECT_EQ(CallReal("array_find_index", {a.v, m_isEven.v, Real(-1), Real(-4)}), 3);
  EXPECT_EQ(s_indexes, (std::vector<double>{3}));
  s_calls = 0;
  EXPECT_EQ(CallReal("array_any", {a.v, m_isEven.v}), 1);
  EXPECT_EQ(s_calls, 3);
  s_calls = 0;
  EXPECT_EQ(CallReal("array_all", {a.v, m_isEven.v}), 0);
  EXPECT_EQ(s_calls, 1);
  EXPECT_EQ(CallReal("array_all", {a.v, m_isEven.v, Real(2)}), 1);
}

TEST_F(ArrayRangeTest, ReduceWithAndWithoutInitialValue) {
  Value empty, a, r;
  MakeReals(empty, {});
  MakeReals(a, {1, 2, 3});
  Call(r, "array_reduce", {empty.v, m_sum.v, Real(10)});
  EXPECT_EQ(r->val, 10);
  EXPECT_EQ(s_calls, 0);
  Call(r, "array_reduce", {a.v, m_sum.v});
  EXPECT_EQ(r->val, 6);
  EXPECT_EQ(s_calls, 2);
  Call(r, "array_reduce", {a.v, m_sum.v, Real(10), Real(1)});
  EXPECT_EQ(r->val, 15);
  Call(r, "array_reduce", {a.v, m_sum.v, Real(0), Real(-1), Real(-3)});
  EXPECT_EQ(r->val, 6);
  EXPECT_TRUE(Reports().empty());
  Call(r, "array_reduce", {empty.v, m_sum.v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "array_reduce :: called with both empty array and no initial value");
}

TEST_F(ArrayRangeTest, NewArrayAndInPlaceForms) {
  Value a, r;
  MakeReals(a, {1, 2, 3, 4});
  Call(r, "array_filter", {a.v, m_isEven.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{2, 4}));
  Call(r, "array_filter_ext", {a.v, m_isEven.v});
  EXPECT_EQ(r->val, 2);
  EXPECT_EQ(Reals(a), (std::vector<double>{2, 4, 3, 4}));

  MakeReals(a, {1, 2, 3});
  Call(r, "array_map", {a.v, m_twice.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{2, 4, 6}));
  Call(r, "array_map", {a.v, m_twice.v, Real(-1), Real(-2)});
  EXPECT_EQ(Reals(r), (std::vector<double>{6, 4}));
  Call(r, "array_map_ext", {a.v, m_twice.v, Real(1)});
  EXPECT_EQ(r->val, 2);
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 4, 6}));

  MakeReals(a, {2, 4, 5, 6});
  Call(r, "array_copy_while", {a.v, m_isEven.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{2, 4}));

  MakeReals(a, {1, 2, 3, 4, 5});
  Call(r, "array_reverse", {a.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{5, 4, 3, 2, 1}));
  Call(r, "array_reverse", {a.v, Real(2), Real(-2)});
  EXPECT_EQ(Reals(r), (std::vector<double>{2, 3}));
  Call(r, "array_reverse_ext", {a.v, Real(1), Real(3)});
  EXPECT_EQ(r->val, 3);
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 4, 3, 2, 5}));

  MakeReals(a, {1, 2, 1, 3, 2});
  Call(r, "array_unique", {a.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{1, 2, 3}));
  Call(r, "array_unique_ext", {a.v});
  EXPECT_EQ(r->val, 3);
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 2, 3, 3, 2}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArrayRangeTest, OffsetsOutsideTheArrayPrintTheBuiltinsName) {
  Value a, r;
  MakeReals(a, {1, 2});
  Call(r, "array_map", {a.v, m_twice.v, Real(5)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
  EXPECT_EQ(Reals(r), std::vector<double>{});
  Call(r, "array_foreach", {a.v, m_twice.v, Real(9)});
  Call(r, "array_contains", {a.v, Real(1), Real(-3)});
  EXPECT_EQ(r->val, 0);
  EXPECT_EQ(s_calls, 0);
  EXPECT_EQ(Console(),
            "array_map :: index is not within the array bounds.\n"
            "array_for_each :: index is not within the array bounds.\n"
            "array_contains :: index is not within the array bounds.\n");
  EXPECT_TRUE(Reports().empty());
  Call(r, "array_map", {a.v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "array_map : requires at least 2 arguments");
  // The row's initial result stands after the report.
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
  EXPECT_EQ(Reals(r), std::vector<double>{});
}

// The swaps come from the engine generator: count x 8 pairs of draws.
TEST_F(ArrayRangeTest, ShuffleDrawsItsSwapsFromTheGenerator) {
  Value a, r;
  MakeReals(a, {1, 2, 3});
  Call(r, "array_shuffle", {a.v, Real(2), Real(-3)});
  std::vector<double> all = Reals(r);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 2, 3}));

  MakeReals(a, {10, 11, 12, 13, 14, 15});
  Random_SetSeed(321);
  std::vector<double> expected = {11, 12, 13, 14};
  for (int s = 0; s < 32; ++s) {
    int32_t x = Random_Int(4);
    int32_t y = Random_Int(4);
    std::swap(expected[x], expected[y]);
  }
  Random_SetSeed(321);
  Call(r, "array_shuffle_ext", {a.v, Real(1), Real(4)});
  std::vector<double> after = Reals(a);
  EXPECT_EQ(after[0], 10);
  EXPECT_EQ(after[5], 15);
  EXPECT_EQ(std::vector<double>(after.begin() + 1, after.begin() + 5), expected);
}

// A function that shortens the array it walks: the walk ends at the new end.
RValue s_walked;
void PopOne(RValue* result, CInstance*, CInstance*, int, RValue*) {
  ++s_calls;
  RefArray_Resize(s_walked.pArr, s_walked.pArr->m_length - 1);
  RValue_AssignBool(result, true);
}

TEST_F(ArrayRangeTest, FunctionThatShortensTheArrayEndsTheWalk) {
  Value a, f, r;
  MakeReals(a, {1, 2, 3, 4, 5, 6});
  s_walked = a.v;
  RValue_InitMethod(&f.v, PopOne, nullptr);
  Call(r, "array_foreach", {a.v, f.v});
  EXPECT_EQ(s_calls, 3);
  EXPECT_EQ(a->pArr->m_length, 3);

  MakeReals(a, {1, 2, 3, 4, 5, 6});
  s_walked = a.v;
  s_calls = 0;
  Call(r, "array_map", {a.v, f.v});
  EXPECT_EQ(s_calls, 3);
  EXPECT_EQ(r->pArr->m_length, 3);
}

}  // namespace
