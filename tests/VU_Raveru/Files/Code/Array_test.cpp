#include "support/Runtime.h"

namespace {

class ArrayTest : public RuntimeTest {
 protected:
  static void SetReal(RValue* array, int index, double d) { RValue_InitReal(RValue_ArrayElementForWrite(array, index), d); }
  static double Get(RValue* array, int index) { return RValue_ArrayElementPtr(array, index)->val; }
};

TEST_F(ArrayTest, WritingASharedArrayFromAnotherSelfDetachesIt) {
  XevObjectBase* first = NewStruct();
  XevObjectBase* second = NewStruct();
  g_pCurrentSelf = first;
  Value a, b;
  for (int i = 0; i < 3; ++i) SetReal(&a, i, i + 1);
  RValue_Assign(&b, &a);
  RefArray* shared = a->pArr;
  ASSERT_EQ(shared->m_refCount, 2);
  g_pCurrentSelf = second;
  SetReal(&b, 0, 42);
  EXPECT_NE(b->pArr, shared);
  EXPECT_EQ(Get(&a, 0), 1);
  EXPECT_EQ(Get(&b, 0), 42);
  EXPECT_EQ(Get(&b, 2), 3);
  EXPECT_EQ(shared->m_refCount, 1);
  EXPECT_EQ(b->pArr->m_pOwner, second);
}

TEST_F(ArrayTest, AGrowingWriteFromAnotherSelfDetachesBeforeGrowing) {
  XevObjectBase* first = NewStruct();
  XevObjectBase* second = NewStruct();
  g_pCurrentSelf = first;
  Value a, b, result;
  for (int i = 0; i < 3; ++i) SetReal(&a, i, i + 1);
  RValue_Assign(&b, &a);
  RefArray* shared = a->pArr;
  g_pCurrentSelf = second;
  ASSERT_TRUE(RValue_ArrayGet(&result, &b, nullptr, 5, true, true));
  EXPECT_EQ(a->pArr, shared);
  EXPECT_EQ(shared->m_length, 3);
  EXPECT_EQ(Get(&a, 2), 3);
  ASSERT_NE(b->pArr, shared);
  EXPECT_EQ(b->pArr->m_length, 6);
  EXPECT_EQ(Get(&b, 2), 3);
  EXPECT_EQ(result->ptr, &b->pArr->m_pItems[5]);
  result->kind = VALUE_UNDEFINED;
}

TEST_F(ArrayTest, TheOwnerWritesInPlace) {
  g_pCurrentSelf = NewStruct();
  Value a, b;
  SetReal(&a, 0, 1);
  RValue_Assign(&b, &a);
  SetReal(&a, 0, 2);
  EXPECT_EQ(a->pArr, b->pArr);
  EXPECT_EQ(Get(&b, 0), 2);
}

TEST_F(ArrayTest, WritingPastTheEndGrowsWithZeros) {
  Value a;
  for (int i = 0; i < 3; ++i) SetReal(&a, i, 7);
  SetReal(&a, 5, 8);
  ASSERT_EQ(a->pArr->m_length, 6);
  EXPECT_EQ(a->pArr->m_pItems[3].kind, VALUE_REAL);
  EXPECT_EQ(Get(&a, 3), 0);
  EXPECT_EQ(Get(&a, 4), 0);
  EXPECT_EQ(Get(&a, 5), 8);
}

TEST_F(ArrayTest, GrowthByHalfOrExactly) {
  for (bool half : {true, false}) {
    Value a;
    SetReal(&a, 9, 1);
    ASSERT_EQ(a->pArr->m_capacity, 10);
    // Arrays made by element writes grow by half again; clear it for the
    // exact rule.
    EXPECT_TRUE(a->pArr->m_flags & ARRAY_GROW_HALF);
    if (!half) a->pArr->m_flags &= ~ARRAY_GROW_HALF;
    SetReal(&a, 10, 1);
    EXPECT_EQ(a->pArr->m_capacity, half ? 15 : 11);
    EXPECT_EQ(a->pArr->m_length, 11);
  }
}

TEST_F(ArrayTest, BadIndexesReportOrSetTheErrorInfo) {
  Value a;
  for (int i = 0; i < 3; ++i) SetReal(&a, i, i);
  g_ArrayIndexError = {};
  EXPECT_EQ(RValue_ArrayElementForWrite(&a, -1), nullptr);
  EXPECT_TRUE(g_ArrayIndexError.m_fOccurred);
  EXPECT_EQ(g_ArrayIndexError.m_index, -1);

  EXPECT_EQ(RValue_ArrayElementPtr(&a, 3), nullptr);
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports().back(), "index out of bounds request 3 maximum size is 3");

  Value n;
  RValue_InitReal(&n, 1);
  EXPECT_EQ(RValue_ArrayElementPtr(&n, 0), &n);
  EXPECT_EQ(Reports().back(), "trying to index variable that is not an array");

  Value unset;
  RValue_InitUnset(&unset);
  EXPECT_EQ(RValue_ArrayElementOrNull(&unset, 0), nullptr);
  EXPECT_EQ(Reports().back(), "ARRAY argument is unset");
  EXPECT_EQ(RValue_ArrayElementOrNull(&a, 3), nullptr);
  EXPECT_NE(RValue_ArrayElementOrNull(&a, 2), nullptr);
}

TEST_F(ArrayTest, WritingAnElementOfAStringVariableMakesAnArray) {
  Value v;
  RValue_SetString(&v, "text");
  RefString* old = v->pStr;
  Value keep;
  RValue_Assign(&keep, &v);
  SetReal(&v, 2, 5);
  ASSERT_EQ(v->kind, VALUE_ARRAY);
  EXPECT_EQ(v->pArr->m_length, 3);
  EXPECT_EQ(old->m_refCount, 1);
}

TEST_F(ArrayTest, StoringAnElementIntoTheSameArrayWhileItMoves) {
  Value a;
  SetReal(&a, 0, 123);
  ASSERT_EQ(a->pArr->m_capacity, 1);
  RValue_ArraySet(&a, &a->pArr->m_pItems[0], nullptr, 10);
  EXPECT_EQ(Get(&a, 10), 123);
  EXPECT_EQ(Get(&a, 0), 123);
}

TEST_F(ArrayTest, ImmutableArraysReportWrites) {
  Value a;
  SetReal(&a, 0, 1);
  a->pArr->m_flags |= ARRAY_IMMUTABLE;
  Value one;
  RValue_InitReal(&one, 2);
  RValue_ArraySet(&a, &one, nullptr, 0);
  EXPECT_EQ(Reports().back(), "Unable to write to immutable array");
}

TEST_F(ArrayTest, GetReadsCopiesAndMakesElementReferences) {
  Value a, result;
  SetReal(&a, 1, 5);
  EXPECT_TRUE(RValue_ArrayGet(&result, &a, nullptr, 1, false, false));
  EXPECT_EQ(result->val, 5);
  // A write reference: ptr with the marker, turning the element into an array.
  EXPECT_TRUE(RValue_ArrayGet(&result, &a, nullptr, 0, true, false));
  EXPECT_EQ(result->kind, VALUE_PTR);
  EXPECT_EQ(result->flags, RVFLAG_ELEMENT_REF);
  EXPECT_EQ(result->ptr, &a->pArr->m_pItems[0]);
  EXPECT_EQ(a->pArr->m_pItems[0].kind, VALUE_ARRAY);
  result->kind = VALUE_UNDEFINED;
  // Out of range: error info, real 0, false.
  g_ArrayIndexError = {};
  EXPECT_FALSE(RValue_ArrayGet(&result, &a, nullptr, 7, false, false));
  EXPECT_TRUE(g_ArrayIndexError.m_fOccurred);
  EXPECT_EQ(g_ArrayIndexError.m_length, 2);
  EXPECT_EQ(result->kind, VALUE_REAL);
  // Reading a number with an index reports and copies it.
  Value n;
  RValue_InitReal(&n, 3);
  EXPECT_TRUE(RValue_ArrayGet(&result, &n, nullptr, 0, false, false));
  EXPECT_EQ(Reports().back(), "trying to index a variable which is not an array");
  EXPECT_EQ(result->val, 3);
}

TEST_F(ArrayTest, ElementsHoldTheirReferences) {
  Value s, a;
  RValue_SetString(&s, "held");
  RValue_Assign(RValue_ArrayElementForWrite(&a, 0), &s);
  EXPECT_EQ(s->pStr->m_refCount, 2);
  // Copying for another owner copies the references too.
  Value b;
  RValue_Assign(&b, &a);
  g_pCurrentSelf = NewStruct();
  RValue_InitReal(RValue_ArrayElementForWrite(&b, 1), 0);
  EXPECT_EQ(s->pStr->m_refCount, 3);
}

}  // namespace
