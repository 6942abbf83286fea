// Array builtins for access and editing: element reads and writes with
// their range reports, 2D forms, creating, copying, resizing, growing and
// shrinking, copy on write, sorting and comparing and combining arrays.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArrayFixture.h"

namespace {

using namespace testvalues;

struct EditCase {
  const char* name;
  std::vector<double> start;
  std::vector<double> args;  // after the array
  std::vector<double> expected;
};

// Every editing builtin on a fresh array, read back as reals.
TEST_F(ArrayTest, EditingBuiltinsTable) {
  const EditCase cases[] = {
      {"array_push", {1}, {2, 3}, {1, 2, 3}},
      {"array_push", {}, {4}, {4}},
      {"array_insert", {1, 2}, {-1, 9}, {1, 9, 2}},
      {"array_insert", {1, 2}, {-5, 9}, {9, 1, 2}},
      {"array_insert", {1, 2}, {0, 7, 8}, {7, 8, 1, 2}},
      {"array_insert", {1, 2}, {2, 9}, {1, 2, 9}},
      {"array_insert", {1, 2}, {4, 9}, {1, 2, 0, 0, 9}},
      {"array_delete", {1, 2, 3, 4}, {-1, -2}, {1, 2}},
      {"array_delete", {1, 2, 3, 4}, {1, 2}, {1, 4}},
      {"array_delete", {1, 2, 3, 4}, {2, 10}, {1, 2}},
      {"array_delete", {1, 2, 3, 4}, {1, -5}, {3, 4}},
      {"array_delete", {1, 2, 3, 4}, {0, 0}, {1, 2, 3, 4}},
      {"array_resize", {1, 2, 3}, {1}, {1}},
      {"array_resize", {}, {4}, {0, 0, 0, 0}},
      {"array_resize", {1, 2}, {-2}, {}},
  };
  for (const EditCase& c : cases) {
    Value array;
    RValue_MakeArray(&array.v, 0);
    for (size_t i = 0; i < c.start.size(); ++i) {
      RValue r = Real(c.start[i]);
      RValue_ArrayStore(&array.v, &r, nullptr, static_cast<int32_t>(i));
    }
    std::vector<RValue> args = {array.v};
    for (double d : c.args) args.push_back(Real(d));
    std::vector<RValue*> pointers;
    for (RValue& v : args) pointers.push_back(&v);
    Value result;
    Builtin_CallByIndex(nullptr, nullptr, &result.v, static_cast<int>(args.size()), Function_FindBuiltin(c.name),
                        pointers.data());
    EXPECT_EQ(Reals(array), c.expected) << c.name << " case with " << c.args.size() << " arguments";
  }
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Console(), "");
}

TEST_F(ArrayTest, CreateFillsEveryElement) {
  Value a;
  Call(a, "array_create", {Real(3)});
  EXPECT_EQ(Reals(a), (std::vector<double>{0, 0, 0}));
  Call(a, "array_create", {Real(0), Real(5)});
  EXPECT_EQ(Reals(a), std::vector<double>{});
  ASSERT_EQ(RValue_Kind(&a.v), VALUE_ARRAY);
  Call(a, "array_create", {Real(-1)});
  EXPECT_EQ(Reals(a), std::vector<double>{});
  Value text;
  RValue_SetString(&text.v, "a");
  Call(a, "array_create", {Real(2), text.v});
  ASSERT_EQ(a->pArr->m_length, 2);
  EXPECT_STREQ(RValue_GetString(&a->pArr->m_pItems[0]), "a");
  EXPECT_STREQ(RValue_GetString(&a->pArr->m_pItems[1]), "a");
}

void SquareOf(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  ASSERT_EQ(argc, 1);
  RValue_AssignReal(result, args[0].val * args[0].val);
}

TEST_F(ArrayTest, CreateExtCallsTheFunctionPerIndex) {
  Value f;
  RValue_InitMethod(&f.v, SquareOf, nullptr);
  Value a;
  Call(a, "array_create_ext", {Real(4), f.v});
  EXPECT_EQ(Reals(a), (std::vector<double>{0, 1, 4, 9}));
  Call(a, "array_create_ext", {Real(0), f.v});
  EXPECT_EQ(Reals(a), std::vector<double>{});
}

TEST_F(ArrayTest, PopShiftFirstLastAndResizeExposingReleasedSlots) {
  Value a;
  MakeReals(a, {1, 2, 3});
  Value r;
  Call(r, "array_first", {a.v});
  EXPECT_EQ(r->val, 1);
  Call(r, "array_last", {a.v});
  EXPECT_EQ(r->val, 3);
  Call(r, "array_shift", {a.v});
  EXPECT_EQ(r->val, 1);
  EXPECT_EQ(Reals(a), (std::vector<double>{2, 3}));
  // The vacated slot is within the capacity: resizing exposes it as
  // undefined.
  Call(r, "array_resize", {a.v, Real(3)});
  ASSERT_EQ(a->pArr->m_length, 3);
  EXPECT_EQ(RValue_Kind(&a->pArr->m_pItems[2]), VALUE_UNDEFINED);
  Call(r, "array_pop", {a.v});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  Call(r, "array_pop", {a.v});
  EXPECT_EQ(r->val, 3);

  Value empty;
  MakeReals(empty, {});
  for (const char* name : {"array_pop", "array_shift", "array_first", "array_last"}) {
    RValue_AssignReal(&r.v, 5);
    Call(r, name, {empty.v});
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED) << name;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArrayTest, DeleteOutsideTheArrayPrintsAndChangesNothing) {
  Value a;
  MakeReals(a, {});
  Value r;
  Call(r, "array_delete", {a.v, Real(0), Real(1)});
  EXPECT_EQ(Console(), "array_delete :: index is not within the array bounds.\n");
  EXPECT_EQ(a->pArr->m_length, 0);
  Call(r, "array_delete", {a.v, Real(0)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "array_delete :: takes 3 arguments.");
  MakeReals(a, {1, 2});
  Call(r, "array_delete", {a.v, Real(2), Real(1)});
  Call(r, "array_delete", {a.v, Real(-3), Real(1)});
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 2}));
  Call(r, "array_insert", {a.v, Real(0)});
  EXPECT_EQ(Reports().back(), "array_insert :: takes at least 3 arguments.");
}

TEST_F(ArrayTest, CopyRangesIncludingOverlapWithinOneArray) {
  Value d, s, r;
  MakeReals(d, {1, 2, 3});
  MakeReals(s, {7, 8});
  Call(r, "array_copy", {d.v, Real(-1), s.v, Real(0), Real(2)});
  EXPECT_EQ(Reals(d), (std::vector<double>{1, 2, 7, 8}));

  // A backward source range goes in walking order.
  MakeReals(d, {1, 2, 3});
  Call(r, "array_copy", {d.v, Real(0), s.v, Real(1), Real(-2)});
  EXPECT_EQ(Reals(d), (std::vector<double>{8, 7, 3}));

  // Overlapping copies within one array, both directions.
  Value a;
  MakeReals(a, {1, 2, 3, 4});
  Call(r, "array_copy", {a.v, Real(0), a.v, Real(1), Real(3)});
  EXPECT_EQ(Reals(a), (std::vector<double>{2, 3, 4, 4}));
  MakeReals(a, {1, 2, 3, 4});
  Call(r, "array_copy", {a.v, Real(1), a.v, Real(0), Real(3)});
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 1, 2, 3}));

  // A source offset outside the source copies nothing, silently.
  Call(r, "array_copy", {a.v, Real(0), s.v, Real(5), Real(1)});
  EXPECT_EQ(Reals(a), (std::vector<double>{1, 1, 2, 3}));
  EXPECT_EQ(Console(), "");
  Call(r, "array_copy", {a.v, Real(0), s.v, Real(0)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "array_copy :: takes 5 arguments");
}

TEST_F(ArrayTest, ElementAccessAndItsReports) {
  Value a, r;
  MakeReals(a, {10, 20, 30});
  Call(r, "array_get", {a.v, Real(1)});
  EXPECT_EQ(r->val, 20);
  Call(r, "array_set", {a.v, Real(4), Real(50)});
  EXPECT_EQ(Reals(a), (std::vector<double>{10, 20, 30, 0, 50}));
  Call(r, "array_set_pre", {a.v, Real(0), Real(11)});
  EXPECT_EQ(r->val, 11);
  Call(r, "array_set_post", {a.v, Real(1), Real(21)});
  EXPECT_EQ(r->val, 20);
  EXPECT_EQ(Reals(a), (std::vector<double>{11, 21, 30, 0, 50}));
  EXPECT_TRUE(Reports().empty());

  struct Case {
    const char* name;
    std::vector<RValue> args;
    const char* report;
  };
  const std::vector<Case> cases = {
      {"array_get", {a.v, Real(7)}, "array_get :: Index [7] out of range [5]"},
      {"array_get", {Real(3), Real(0)}, "array_get :: argument 0 is not an array 0(00000000)"},
      {"array_set", {a.v, Real(-1), Real(0)}, "array_set :: variable Index [-1] out of range [5]"},
      {"array_set", {a.v, Real(0)}, "array_set :: takes 3 arguments"},
      {"array_set", {Real(1), Real(0), Real(0)}, "array_set :: argument 0 is not an array"},
      {"array_set_pre", {Undef(), Real(0), Real(0)}, "array_set_pre :: argument 0 is not an array"},
      {"array_set_post", {a.v, Real(9), Real(1)}, "array_set_post :: variable Index [9] out of range [5]"},
      {"array_equals", {a.v}, "array_equals :: takes 2 arguments"},
  };
  for (const Case& c : cases) {
    Reports().clear();
    int32_t index = Function_FindBuiltin(c.name);
    std::vector<RValue> values = c.args;
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    Builtin_CallByIndex(nullptr, nullptr, &r.v, static_cast<int>(values.size()), index, pointers.data());
    ASSERT_FALSE(Reports().empty()) << c.report;
    EXPECT_EQ(Reports()[0], c.report);
  }
  // The post form reads before it stores: a slip stores nothing.
  EXPECT_EQ(a->pArr->m_length, 5);
}

TEST_F(ArrayTest, TwoDimensionalAccessMakesInnerArrays) {
  Value a, r;
  MakeReals(a, {1, 2, 3});
  Call(r, "array_set_2D", {a.v, Real(1), Real(2), Real(7)});
  ASSERT_EQ(RValue_Kind(&a->pArr->m_pItems[1]), VALUE_ARRAY);
  EXPECT_EQ(Reals(a->pArr->m_pItems[1]), (std::vector<double>{0, 0, 7}));
  Call(r, "@@array_get_2D@@", {a.v, Real(1), Real(2)});
  EXPECT_EQ(r->val, 7);
  Call(r, "array_set_2D_pre", {a.v, Real(1), Real(0), Real(4)});
  EXPECT_EQ(r->val, 4);
  Call(r, "array_set_2D_post", {a.v, Real(1), Real(0), Real(5)});
  EXPECT_EQ(r->val, 4);
  EXPECT_EQ(CallReal("array_length_2d", {a.v, Real(1)}), 3);
  EXPECT_EQ(CallReal("array_length_2d", {a.v, Real(5)}), 0);
  EXPECT_EQ(CallReal("array_length_2d", {a.v, Real(0)}), 0);
  EXPECT_EQ(CallReal("array_height_2d", {a.v}), 3);
  EXPECT_EQ(CallReal("array_height_2d", {a.v, Real(0)}), 0);
  EXPECT_EQ(CallReal("array_length", {a.v}), 3);
  EXPECT_EQ(CallReal("array_length_1d", {Real(3)}), 0);
  EXPECT_TRUE(Reports().empty());

  Call(r, "@@array_get_2D@@", {a.v, Real(0), Real(0)});
  Call(r, "@@array_get_2D@@", {a.v, Real(1), Real(9)});
  Call(r, "array_set_2D", {a.v, Real(1), Real(0)});
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0], "array_get_2D :: first referenced entry is not an array");
  EXPECT_EQ(Reports()[1], "array_get_2d :: variable Index [9] out of range [3]");
  EXPECT_EQ(Reports()[2], "array_set_2d :: takes 4 arguments");
}

// An array shared by two variables: in-place builtins write the shared
// record whoever runs them; an element write through a variable from
// another owner copies the array first, so the other variable keeps its
// values.
TEST_F(ArrayTest, CopyOnWriteOfSharedArrays) {
  Value ownerA, ownerB;
  XevObjectBase* a = RValue_SetNewPlainObject(&ownerA.v, 0);
  XevObjectBase* b = RValue_SetNewPlainObject(&ownerB.v, 0);
  g_pCurrentSelf = a;
  Value first, second, r;
  MakeReals(first, {1, 2});
  RValue_Assign(&second.v, &first.v);
  ASSERT_EQ(first->pArr, second->pArr);
  ASSERT_EQ(first->pArr->m_refCount, 2);

  g_pCurrentSelf = b;
  Call(r, "array_push", {first.v, Real(3)});
  EXPECT_EQ(g_pCurrentSelf, b);  // restored after the push
  EXPECT_EQ(Reals(second), (std::vector<double>{1, 2, 3}));

  // Write access through an element reference, as compiled code asks it.
  RValue reference;
  reference.kind = VALUE_PTR;
  reference.flags = RVFLAG_ELEMENT_REF;
  reference.ptr = &first.v;
  Call(r, "@@array_get@@", {reference, Real(0), Bool(true)});
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_PTR);
  RValue nine = Real(9);
  RValue_Assign(static_cast<RValue*>(r->ptr), &nine);
  EXPECT_NE(first->pArr, second->pArr);
  EXPECT_EQ(Reals(first), (std::vector<double>{9, 2, 3}));
  EXPECT_EQ(Reals(second), (std::vector<double>{1, 2, 3}));

  // array_set through a reference stores into the variable's own array.
  Call(r, "array_set", {reference, Real(1), Real(8)});
  EXPECT_EQ(Reals(first), (std::vector<double>{9, 8, 3}));
  EXPECT_EQ(Reals(second), (std::vector<double>{1, 2, 3}));

  // @@array_set_owner@@ makes its argument the current owner.
  Call(r, "@@array_set_owner@@", {Int64(reinterpret_cast<intptr_t>(a))});
  EXPECT_EQ(g_pCurrentSelf, a);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArrayTest, ImmutableArraysAreRefusedForWriting) {
  Value a, r;
  MakeReals(a, {1});
  a->pArr->m_flags |= ARRAY_IMMUTABLE;
  Call(r, "array_push", {a.v, Real(2)});
  Call(r, "array_sort", {a.v, Bool(true)});
  EXPECT_EQ(Reals(a), std::vector<double>{1});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "array_push :: argument 0 cannot be an immutable array");
  EXPECT_EQ(Reports()[1], "array_sort :: argument 0 cannot be an immutable array");
  Call(r, "array_length", {a.v});
  EXPECT_EQ(r->val, 1);  // reading is fine
}

TEST_F(ArrayTest, SortAscendingAndDescendingWithTheEpsilon) {
  Value a, r;
  MakeReals(a, {3, 1.000001, -2, 1, 2});
  Call(r, "array_sort", {a.v, Bool(true)});
  std::vector<double> up = Reals(a);
  EXPECT_EQ(up[0], -2);
  EXPECT_EQ(std::min(up[1], up[2]), 1);  // 1 and 1.000001 are equal here
  EXPECT_EQ(std::max(up[1], up[2]), 1.000001);
  EXPECT_EQ(up[3], 2);
  EXPECT_EQ(up[4], 3);
  Call(r, "array_sort", {a.v, Bool(false)});
  std::vector<double> down = Reals(a);
  EXPECT_EQ(down[0], 3);
  EXPECT_EQ(down[4], -2);

  // Many elements: the same order as the standard sort.
  std::vector<double> values;
  uint32_t x = 12345;
  RValue_MakeArray(&a.v, 0);
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    double d = static_cast<double>((x >> 8) % 1000);
    values.push_back(d);
    RValue v = Real(d);
    RValue_ArrayStore(&a.v, &v, nullptr, i);
  }
  Call(r, "array_sort", {a.v, Bool(true)});
  std::sort(values.begin(), values.end());
  EXPECT_EQ(Reals(a), values);
}

void Descending(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  RValue_AssignReal(result, args[1].val - args[0].val);
}

int s_calls = 0;
void Erratic(RValue* result, CInstance*, CInstance*, int, RValue*) {
  ++s_calls;
  RValue_AssignReal(result, (s_calls * 7919) % 3 - 1.0);
}

TEST_F(ArrayTest, SortWithAFunctionValueOrAFunctionIndex) {
  Value f, a, r;
  RValue_InitMethod(&f.v, Descending, nullptr);
  MakeReals(a, {2, 5, 1, 4, 3});
  Call(r, "array_sort", {a.v, f.v});
  EXPECT_EQ(Reals(a), (std::vector<double>{5, 4, 3, 2, 1}));

  // A number names a function; 1 is not "ascending".
  Function_Add("test_descending", Descending, 2);
  MakeReals(a, {2, 5, 1});
  Call(r, "array_sort", {a.v, Real(Function_FindBuiltin("test_descending"))});
  EXPECT_EQ(Reals(a), (std::vector<double>{5, 2, 1}));

  // An inconsistent comparison still leaves the same elements.
  std::vector<double> many;
  RValue_MakeArray(&a.v, 0);
  for (int i = 0; i < 100; ++i) {
    many.push_back(i);
    RValue v = Real(i);
    RValue_ArrayStore(&a.v, &v, nullptr, i);
  }
  Value erratic;
  RValue_InitMethod(&erratic.v, Erratic, nullptr);
  Call(r, "array_sort", {a.v, erratic.v});
  std::vector<double> after = Reals(a);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, many);
  EXPECT_TRUE(Reports().empty());
}

// A comparison that sorts another array runs its own sort to the end and
// the outer sort goes on with its own function.
RValue s_inner;
void NestedAscending(RValue* result, CInstance*, CInstance*, int, RValue* args);
void InnerDescendingSort() {
  RValue f = Undef();
  RValue_InitMethod(&f, Descending, nullptr);
  RValue values[2] = {s_inner, f};
  RValue* pointers[2] = {&values[0], &values[1]};
  RValue r = Undef();
  Builtin_CallByIndex(nullptr, nullptr, &r, 2, Function_FindBuiltin("array_sort"), pointers);
  RValue_Destroy(&r);
  RValue_Destroy(&f);
}
void NestedAscending(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  InnerDescendingSort();
  RValue_AssignReal(result, args[0].val - args[1].val);
}

TEST_F(ArrayTest, ComparisonFunctionMaySortAnotherArray) {
  Value inner, outer, f, r;
  MakeReals(inner, {1, 3, 2});
  s_inner = inner.v;
  MakeReals(outer, {3, 1, 2});
  RValue_InitMethod(&f.v, NestedAscending, nullptr);
  Call(r, "array_sort", {outer.v, f.v});
  EXPECT_EQ(Reals(outer), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Reals(inner), (std::vector<double>{3, 2, 1}));
}

// A comparison that empties the array being sorted ends the sort without
// touching storage past the end.
RValue s_sorted;
void Shrinking(RValue* result, CInstance*, CInstance*, int, RValue*) {
  RefArray_Resize(s_sorted.pArr, 0);
  RValue_AssignReal(result, -1);
}

TEST_F(ArrayTest, ComparisonThatShrinksTheArrayEndsTheSort) {
  Value a, f, r;
  RValue_MakeArray(&a.v, 0);
  for (int i = 0; i < 40; ++i) {
    RValue v = Real(i);
    RValue_ArrayStore(&a.v, &v, nullptr, i);
  }
  s_sorted = a.v;
  RValue_InitMethod(&f.v, Shrinking, nullptr);
  Call(r, "array_sort", {a.v, f.v});
  EXPECT_EQ(a->pArr->m_length, 0);
}

TEST_F(ArrayTest, EqualsComparesNestedArraysWithinTheEpsilon) {
  Value a, b, inner1, inner2, r;
  MakeReals(inner1, {2});
  MakeReals(inner2, {2});
  RValue one = Real(1);
  RValue_MakeArray(&a.v, 0);
  RValue_ArrayStore(&a.v, &one, nullptr, 0);
  RValue_ArrayStore(&a.v, &inner1.v, nullptr, 1);
  RValue_MakeArray(&b.v, 0);
  RValue_ArrayStore(&b.v, &one, nullptr, 0);
  RValue_ArrayStore(&b.v, &inner2.v, nullptr, 1);
  Call(r, "array_equals", {a.v, b.v});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_BOOL);
  EXPECT_EQ(r->val, 1);

  Value c, d;
  MakeReals(c, {1});
  MakeReals(d, {1, 1});
  EXPECT_EQ(CallReal("array_equals", {c.v, d.v}), 0);
  MakeReals(c, {0.000001});
  MakeReals(d, {0});
  EXPECT_EQ(CallReal("array_equals", {c.v, d.v}), 1);
  g_MathEpsilon = 1e-9;
  EXPECT_EQ(CallReal("array_equals", {c.v, d.v}), 0);
  EXPECT_EQ(CallReal("array_equals", {c.v, Real(0)}), 0);

  // Arrays that hold themselves compare without recursing for ever.
  RValue_ArrayStore(&c.v, &c.v, nullptr, 0);
  RValue_ArrayStore(&d.v, &d.v, nullptr, 0);
  EXPECT_EQ(CallReal("array_equals", {c.v, d.v}), 1);
}

TEST_F(ArrayTest, ConcatUnionAndIntersection) {
  Value a, b, c, r;
  MakeReals(a, {1, 2});
  MakeReals(b, {2, 3});
  Call(r, "array_concat", {a.v, b.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{1, 2, 2, 3}));
  Call(r, "array_union", {a.v, b.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{1, 2, 3}));
  MakeReals(a, {1, 2, 2, 3});
  MakeReals(b, {2, 3, 4});
  Call(r, "array_intersection", {a.v, b.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{2, 3}));
  MakeReals(c, {3, 9});
  Call(r, "array_intersection", {a.v, b.v, c.v});
  EXPECT_EQ(Reals(r), (std::vector<double>{3}));
  EXPECT_TRUE(Reports().empty());

  Call(r, "array_concat", {a.v});
  Call(r, "array_union", {a.v});
  Call(r, "array_intersection", {a.v});
  Call(r, "array_concat", {a.v, Real(1)});
  ASSERT_EQ(Reports().size(), 4u);
  EXPECT_EQ(Reports()[0], "array_concat :: needs at least 2 arguments to operate on");
  EXPECT_EQ(Reports()[1], "array_union :: needs at least 2 arguments to operate on");
  EXPECT_EQ(Reports()[2], "array_intersection :: needs at least 2 arguments to operate on");
  EXPECT_EQ(Reports()[3], "array_concat :: argument 1 is not an array");
}

struct RangeRuleCase {
  int32_t length;
  std::vector<double> offsetAndLength;
  bool inside;
  ArrayRange expected;
};

TEST_F(ArrayTest, RangeRuleWithNegativeOffsetsAndLengths) {
  const RangeRuleCase cases[] = {
      {5, {}, true, {0, 1, 5}},
      {5, {2}, true, {2, 1, 3}},
      {5, {-1}, true, {4, 1, 1}},
      {5, {-2, -10}, true, {3, -1, 4}},
      {5, {1, 10}, true, {1, 1, 4}},
      {5, {4, -2}, true, {4, -1, 2}},
      {5, {1.7, 2.5}, true, {1, 1, 2}},
      {5, {-5}, true, {0, 1, 5}},
      {5, {5}, false, {0, 1, 0}},
      {5, {-6}, false, {0, 1, 0}},
      {0, {}, true, {0, 1, 0}},
      {0, {0, -3}, true, {0, 1, 0}},
      {0, {1}, false, {0, 1, 0}},
  };
  for (const RangeRuleCase& c : cases) {
    std::vector<RValue> args;
    for (double d : c.offsetAndLength) args.push_back(Real(d));
    ArrayRange range;
    bool inside = Array_GetRange("test", c.length, static_cast<int>(args.size()), args.data(), 0, &range);
    ASSERT_EQ(inside, c.inside) << c.length << " " << c.offsetAndLength.size();
    EXPECT_EQ(range.m_count, c.expected.m_count);
    if (c.expected.m_count > 0) {
      EXPECT_EQ(range.m_start, c.expected.m_start);
      EXPECT_EQ(range.m_step, c.expected.m_step);
    }
  }
  EXPECT_EQ(Console(),
            "test :: index is not within the array bounds.\ntest :: index is not within the array bounds.\n"
            "test :: index is not within the array bounds.\n");
}

}  // namespace
