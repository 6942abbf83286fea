#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "support/Runtime.h"

namespace {

class StringTest : public RuntimeTest {};

TEST_F(StringTest, ReleasingTheLastReferenceOfAConstantKeepsTheLiteral) {
  static const char literal[] = "constant text";
  RValue v;
  RefString* record = RValue_SetStringConstant(&v, literal);
  EXPECT_TRUE(record->IsStatic());
  EXPECT_EQ(record->Length(), 13);
  RValue_Destroy(&v);
  EXPECT_STREQ(literal, "constant text");
}

TEST_F(StringTest, ConcatenationMakesANewRecordAndDropsTheOldLeft) {
  Value left, keep, right;
  RValue_SetString(&left, "ab");
  RValue_Assign(&keep, &left);
  RefString* oldLeft = left->pStr;
  ASSERT_EQ(oldLeft->m_refCount, 2);
  RValue_SetString(&right, "cd");
  String_Concat(&left, &right);
  EXPECT_STREQ(RValue_GetString(&left), "abcd");
  EXPECT_EQ(left->pStr->Length(), 4);
  EXPECT_EQ(left->pStr->m_refCount, 1);
  EXPECT_EQ(oldLeft->m_refCount, 1);
  EXPECT_STREQ(RValue_GetString(&keep), "ab");
}

TEST_F(StringTest, ConcatenatingAConstantUsesItsTrueLength) {
  RValue constant;
  RValue_SetStringConstant(&constant, "xyz");
  Value right;
  RValue_SetString(&right, "!");
  String_Concat(&constant, &right);
  EXPECT_STREQ(RValue_GetString(&constant), "xyz!");
  EXPECT_EQ(constant.pStr->m_size, 4);
  RValue_Destroy(&constant);
}

TEST_F(StringTest, RepeatTable) {
  struct Case {
    double times;
    const char* text;  // null: the right value is a number
    const char* expected;
  };
  const Case cases[] = {
      {3, "ab", "ababab"}, {0, "ab", ""}, {-2, "ab", ""}, {2, nullptr, ""}, {1, "", ""},
  };
  for (const Case& c : cases) {
    Value left, right;
    RValue_InitReal(&left, c.times);
    if (c.text)
      RValue_SetString(&right, c.text);
    else
      RValue_InitReal(&right, 5.0);
    String_Repeat(&left, &right);
    ASSERT_EQ(left->kind, VALUE_STRING);
    EXPECT_STREQ(RValue_GetStringOrEmpty(&left), c.expected) << c.times;
  }
}

TEST_F(StringTest, ReadingTheTextOfOtherKinds) {
  Value n;
  RValue_InitReal(&n, 1.0);
  EXPECT_EQ(RValue_GetString(&n), nullptr);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&n), "");
  Value nullRecord;
  nullRecord->kind = VALUE_STRING;
  EXPECT_STREQ(RValue_GetStringOrEmpty(&nullRecord), "");
}

TEST_F(StringTest, RecordCopiesNeverShareDynamicText) {
  Value source, copy;
  RValue_SetString(&source, "shared?");
  RValue_SetStringRecordCopy(&copy, source->pStr);
  EXPECT_STREQ(RValue_GetString(&copy), "shared?");
  RValue_Clear(&source);  // frees the source text
  EXPECT_STREQ(RValue_GetString(&copy), "shared?");
}

static void Nop(RValue*, CInstance*, CInstance*, int, RValue*) {}

TEST_F(StringTest, FunctionTextNamesTheFunction) {
  Value text;
  CScriptRef* named = Function_CreateNative(Nop, 0, false);
  named->m_pName = "foo";
  Function_ToString(&text, named);
  EXPECT_STREQ(RValue_GetString(&text), "function foo");
  Function_ToString(&text, Function_CreateNative(Nop, 0, false));
  EXPECT_STREQ(RValue_GetString(&text), "function");
}

}  // namespace
