#include <cstring>

#include "support/Runtime.h"

namespace {

class ValueTest : public RuntimeTest {};

TEST_F(ValueTest, AssigningAValueToItselfKeepsItsOnlyReference) {
  Value s;
  RValue_SetString(&s, "only");
  RefString* record = s->pStr;
  RValue_Assign(&s, &s);
  EXPECT_EQ(s->pStr, record);
  EXPECT_EQ(record->m_refCount, 1);
  EXPECT_STREQ(RValue_GetString(&s), "only");
}

TEST_F(ValueTest, AssigningAnElementToTheHolderOfItsArrayKeepsTheElementValid) {
  Value a;
  RValue_SetString(RValue_ArrayElementForWrite(&a, 1), "element");
  RefArray* array = a->pArr;
  RefString* text = array->m_pItems[1].pStr;
  Value b;
  RValue_Assign(&b, &a);  // a second counted reference
  EXPECT_EQ(array->m_refCount, 2);
  RValue_Assign(&a, &array->m_pItems[1]);
  EXPECT_EQ(a->kind, VALUE_STRING);
  EXPECT_STREQ(RValue_GetString(&a), "element");
  EXPECT_EQ(text->m_refCount, 2);  // the element and a
  EXPECT_EQ(array->m_refCount, 1);
}

TEST_F(ValueTest, UndefinedOverAnObjectTellsTheCollectorAndANumberDoesNot) {
  struct Case {
    const char* name;
    bool undefinedSource;
    uint32_t oldKind;
    int32_t expected;
  };
  XevObjectBase* obj = NewStruct();
  obj->m_generation = 2;
  const Case cases[] = {
      {"undefined over struct", true, VALUE_OBJECT, 2},
      {"undefined over accessor", true, VALUE_ACCESSOR, 2},
      {"number over struct", false, VALUE_OBJECT, -1},
  };
  for (const Case& c : cases) {
    g_GCLostReferenceGeneration = -1;
    RValue dest;
    dest.kind = c.oldKind;
    dest.flags = 0;
    dest.pObj = obj;
    RValue src;
    src.flags = 0;
    if (c.undefinedSource)
      RValue_InitUndefined(&src);
    else
      RValue_InitReal(&src, 1.0);
    RValue_Assign(&dest, &src);
    EXPECT_EQ(g_GCLostReferenceGeneration, c.expected) << c.name;
  }
  Value arr;
  RValue_ArrayElementForWrite(&arr, 0);
  arr->pArr->m_pThing->m_generation = 3;
  g_GCLostReferenceGeneration = -1;
  Value undef;
  RValue_Assign(&arr, &undef);
  EXPECT_EQ(g_GCLostReferenceGeneration, 3);
}

struct Counted : XevOwnedPointee {
  static int deleted;
  ~Counted() override { ++deleted; }
};
int Counted::deleted = 0;

TEST_F(ValueTest, OnlyReleaseDeletesAnOwnedPointee) {
  Counted* p = new Counted;
  RValue v;
  v.kind = VALUE_PTR;
  v.flags = RVFLAG_PTR_OWNED;
  v.ptr = p;
  Counted::deleted = 0;
  RValue_Destroy(&v);
  EXPECT_EQ(Counted::deleted, 0);
  RValue_Release(&v);
  EXPECT_EQ(Counted::deleted, 1);
}

TEST_F(ValueTest, ArgumentVectorHoldsTheLargerOfGivenAndDeclared) {
  Value s;
  RValue_SetString(&s, "arg");
  RValue n;
  RValue_InitReal(&n, 4.0);
  n.flags = 0;
  RValue* args[4] = {&s, &n, &n, &n};
  struct Case {
    int argc, declared, count;
  };
  for (Case c : {Case{1, 3, 3}, Case{4, 2, 4}, Case{0, 0, 0}}) {
    ArgVector vec;
    ArgVector_Init(&vec, c.argc, c.declared, args);
    ASSERT_EQ(vec.count, c.count);
    for (int i = 0; i < vec.count; ++i) {
      if (i < c.argc)
        EXPECT_EQ(vec.block[i]->kind, args[i]->kind);
      else
        EXPECT_EQ(vec.block[i]->kind, VALUE_UNDEFINED);
    }
    if (c.argc > 0) {
      EXPECT_EQ(s->pStr->m_refCount, 2);
      EXPECT_NE(vec.block[0], args[0]);
    }
    ArgVector_Destroy(&vec);
    EXPECT_EQ(s->pStr->m_refCount, 1);
  }
}

TEST_F(ValueTest, AssetConstantsBecomeRefs) {
  struct Case {
    uint32_t constant;
    uint64_t type;
    uint32_t index;
  };
  for (Case c : {Case{(14u << 24) | 5, 0x4000001, 5}, Case{(15u << 24) | 7, 0x4000004, 7},
                 Case{(1u << 24) | 3, 0x1000001, 3}, Case{0u | 9, 0x1000000, 9}}) {
    RValue v;
    RValue_InitAssetRef(&v, c.constant);
    EXPECT_EQ(v.kind, VALUE_REF);
    EXPECT_EQ(static_cast<uint64_t>(v.v64) >> 32, c.type);
    EXPECT_EQ(static_cast<uint32_t>(v.v64), c.index);
  }
}

TEST_F(ValueTest, CopyOffKeepsCountsAndOwners) {
  g_fCopyOnWrite = false;
  Value a;
  RValue_ArrayElementForWrite(&a, 2);
  RefArray* array = a->pArr;
  int32_t count = array->m_refCount;
  {
    Value b;
    RValue_Assign(&b, &a);
    EXPECT_EQ(array->m_refCount, count);
    XevObjectBase* other = NewStruct();
    XevObjectBase* saved = g_pCurrentSelf;
    g_pCurrentSelf = other;
    RValue_InitReal(RValue_ArrayElementForWrite(&b, 0), 9.0);
    g_pCurrentSelf = saved;
    EXPECT_EQ(b->pArr, array);  // no detach with copy on write off
  }
  EXPECT_EQ(array->m_refCount, count);
}

}  // namespace
