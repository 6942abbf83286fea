// Builtin argument readers: accepted kinds, digit-led text, the type error
// texts and the fallback of each reader.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "support/Runtime.h"
#include "support/Values.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"

namespace {

using namespace testvalues;

constexpr uint32_t kDsList = 0x2000001;
constexpr uint32_t kDsMap = 0x2000002;

class ArgsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m_row = {"arg_test", nullptr, 1};
    m_scope = new CurrentBuiltinScope(&m_row);
  }
  void TearDown() override {
    delete m_scope;
    Function_Free();
    RuntimeTest::TearDown();
  }
  static RValue Str(Value& holder, const char* text) {
    RValue_SetString(&holder, text);
    return holder.v;
  }

  BuiltinFunctionEntry m_row;
  CurrentBuiltinScope* m_scope = nullptr;
};

TEST_F(ArgsTest, TypeErrorsNameTheBuiltinTheArgumentAndTheKind) {
  Value text;
  RValue_SetString(&text, "x");
  Value minus;
  RValue_SetString(&minus, "-12");
  struct Case {
    const char* expected;
    std::function<bool(RValue*)> readGivesFallback;
    RValue value;
  };
  const Case cases[] = {
      {"arg_test argument 2 incorrect type (undefined) expecting a Number (XevGR)",
       [](RValue* a) { return BuiltinArg_GetReal(a, 1) == 0.0; }, Undef()},
      {"arg_test argument 2 incorrect type (string) expecting a Number (XevGR)",
       [](RValue* a) { return BuiltinArg_GetReal(a, 1) == 0.0; }, minus.v},
      {"arg_test argument 2 incorrect type (ptr) expecting a Number (XevGF)",
       [](RValue* a) { return BuiltinArg_GetFloat(a, 1) == 0.0f; }, Make(VALUE_PTR, 8)},
      {"arg_test argument 2 incorrect type (string) expecting a Number (XevGI32)",
       [](RValue* a) { return BuiltinArg_GetInt32(a, 1) == 0; }, text.v},
      {"arg_test argument 2 incorrect type (undefined) expecting a Number (XevGU32)",
       [](RValue* a) { return BuiltinArg_GetUInt32(a, 1) == 0u; }, Undef()},
      {"arg_test argument 2 incorrect type (ptr) expecting a Number",
       [](RValue* a) { return BuiltinArg_GetInt64(a, 1) == 0; }, Make(VALUE_PTR, 8)},
      {"arg_test argument 2 incorrect type (bool) expecting a Number or Pointer",
       [](RValue* a) { return BuiltinArg_GetNumberOrPointer(a, 1) == -1; }, Bool(true)},
      {"arg_test argument 2 incorrect type (string) expecting a Boolean (XevGB)",
       [](RValue* a) { return BuiltinArg_GetBool(a, 1) == false; }, text.v},
      {"arg_test argument 2 incorrect type (null) expecting a String (XevGS)",
       [](RValue* a) { return std::string(BuiltinArg_GetString(a, 1)).empty(); }, Make(VALUE_NULL, 0)},
      {"arg_test argument 2 incorrect type (number) expecting a Pointer",
       [](RValue* a) { return BuiltinArg_GetPointer(a, 1) == nullptr; }, Real(3)},
      {"arg_test :: argument 1 is not an array",
       [](RValue* a) { return BuiltinArg_GetArray(a, 1) == nullptr; }, Real(3)},
      {"arg_test argument 2 incorrect type (int32) needs to be a struct",
       [](RValue* a) { return BuiltinArg_GetStruct(a, 1) == nullptr; }, Int32(4)},
      {"arg_test argument 2 incorrect type (ds_map) expecting a ds_list",
       [](RValue* a) { return BuiltinArg_GetRefIndex(a, 1, kDsList) == -1; }, Ref(kDsMap, 2)},
      {"arg_test argument 2 incorrect type (undefined) expecting a ds_list",
       [](RValue* a) { return BuiltinArg_GetRefIndex(a, 1, kDsList) == -1; }, Undef()},
  };
  for (const Case& c : cases) {
    Reports().clear();
    RValue args[2] = {Real(0), c.value};
    EXPECT_TRUE(c.readGivesFallback(args)) << c.expected;
    ASSERT_EQ(Reports().size(), 1u) << c.expected;
    EXPECT_EQ(Reports()[0], c.expected);
  }
}

TEST_F(ArgsTest, DigitLedTextIsReadAsItsNumber) {
  Value twelve, trailing, minus, hex;
  RValue_SetString(&twelve, "12");
  RValue_SetString(&trailing, "12abc");
  RValue_SetString(&minus, "-12");
  RValue_SetString(&hex, "0xFFFFFFFF");
  RValue args[4] = {twelve.v, trailing.v, minus.v, hex.v};

  EXPECT_EQ(BuiltinArg_GetReal(args, 0), 12.0);
  EXPECT_EQ(BuiltinArg_GetInt32(args, 0), 12);
  EXPECT_EQ(BuiltinArg_GetUInt32(args, 0), 12u);
  EXPECT_EQ(BuiltinArg_GetInt64(args, 0), 12);
  EXPECT_TRUE(std::isnan(BuiltinArg_GetReal(args, 1)));
  EXPECT_EQ(BuiltinArg_GetInt64(args, 1), INT64_MAX);
  EXPECT_EQ(BuiltinArg_GetFloat(args, 2), -12.0f);
  EXPECT_EQ(BuiltinArg_GetInt64(args, 3), 4294967295LL);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArgsTest, NumbersAndInstancesByReader) {
  CInstance* inst = new CInstance(0, 0, 100042, 0, false);
  RValue instance = Make(VALUE_OBJECT, 0);
  instance.pObj = inst;
  RValue args[] = {instance, Real(-1.0), Real(3e9), Int64(int64_t{1} << 40), Int32(-5), Real(2.9), Real(-2.9)};

  EXPECT_EQ(BuiltinArg_GetInt32(args, 0), 100042);
  EXPECT_EQ(BuiltinArg_GetUInt32(args, 0), 100042u);
  EXPECT_EQ(BuiltinArg_GetInt64(args, 0), 100042);
  EXPECT_EQ(BuiltinArg_GetFloat(args, 0), 100042.0f);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(BuiltinArg_GetReal(args, 0), 0.0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "arg_test argument 1 incorrect type (struct) expecting a Number (XevGR)");
  Reports().clear();

  EXPECT_EQ(BuiltinArg_GetUInt32(args, 1), 4294967295u);
  EXPECT_EQ(BuiltinArg_GetUInt32(args, 2), 3000000000u);
  EXPECT_EQ(BuiltinArg_GetInt32(args, 3), 0);  // low 32 bits
  EXPECT_EQ(BuiltinArg_GetInt64(args, 3), int64_t{1} << 40);
  EXPECT_EQ(BuiltinArg_GetInt64(args, 4), -5);
  EXPECT_EQ(BuiltinArg_GetNumberOrPointer(args, 4), -5);
  EXPECT_EQ(BuiltinArg_GetReal(args, 4), -5.0);
  EXPECT_EQ(BuiltinArg_GetInt32(args, 5), 2);
  EXPECT_EQ(BuiltinArg_GetInt32(args, 6), -2);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArgsTest, BoolByKind) {
  RValue args[] = {Real(0.5), Real(0.51), Undef(), Int32(-1), Int64(2), Bool(true), Make(VALUE_PTR, 0)};
  args[5].val = NAN;
  EXPECT_FALSE(BuiltinArg_GetBool(args, 0));
  EXPECT_TRUE(BuiltinArg_GetBool(args, 1));
  EXPECT_FALSE(BuiltinArg_GetBool(args, 2));
  EXPECT_FALSE(BuiltinArg_GetBool(args, 3));
  EXPECT_TRUE(BuiltinArg_GetBool(args, 4));
  EXPECT_TRUE(BuiltinArg_GetBool(args, 5));  // NaN counts as true
  EXPECT_FALSE(BuiltinArg_GetBool(args, 6));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArgsTest, StringOfOtherKindsIsTheirTextForm) {
  Value s;
  RValue_SetString(&s, "plain");
  RValue args[] = {Real(1.5), Undef(), Int32(7), Bool(true), s.v, Make(VALUE_STRING, 0)};
  EXPECT_STREQ(BuiltinArg_GetString(args, 0), "1.50");
  EXPECT_STREQ(BuiltinArg_GetString(args, 1), "undefined");
  EXPECT_STREQ(BuiltinArg_GetString(args, 2), "7");
  EXPECT_STREQ(BuiltinArg_GetString(args, 3), "1");
  EXPECT_EQ(BuiltinArg_GetString(args, 4), s.v.pStr->m_pText);  // the string's own text
  EXPECT_STREQ(BuiltinArg_GetString(args, 5), "");               // null record
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArgsTest, ArrayAndStructReaders) {
  Value array;
  RValue_MakeArray(&array, 2);
  XevObjectBase* st = NewStruct();
  CInstance* inst = new CInstance(0, 0, 100001, 0, false);
  RValue args[3] = {array.v, Make(VALUE_OBJECT, 0), Make(VALUE_OBJECT, 0)};
  args[1].pObj = st;
  args[2].pObj = inst;

  EXPECT_EQ(BuiltinArg_GetArray(args, 0), array.v.pArr);
  EXPECT_EQ(BuiltinArg_GetArray(args, 0, true), array.v.pArr);
  EXPECT_EQ(BuiltinArg_GetStruct(args, 1), st);
  EXPECT_TRUE(Reports().empty());

  array.v.pArr->m_flags |= ARRAY_IMMUTABLE;
  EXPECT_EQ(BuiltinArg_GetArray(args, 0), array.v.pArr);
  EXPECT_EQ(BuiltinArg_GetArray(args, 0, true), nullptr);
  EXPECT_EQ(BuiltinArg_GetStruct(args, 2), nullptr);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "arg_test :: argument 0 cannot be an immutable array");
  EXPECT_EQ(Reports()[1], "arg_test argument 3 cannot be an instance");
  array.v.pArr->m_flags &= ~ARRAY_IMMUTABLE;
}

bool OnlyEven(int32_t index) { return index % 2 == 0; }

TEST_F(ArgsTest, RefReadersCheckTypeRangeAndValidity) {
  RValue args[] = {Ref(kDsList, 5), Real(3), Undef(), Ref(kDsMap, 1)};
  EXPECT_EQ(BuiltinArg_GetRefIndex(args, 0, kDsList), 5);
  EXPECT_EQ(BuiltinArg_GetRefIndex(args, 1, kDsList), 3);
  EXPECT_EQ(BuiltinArg_GetRefIndex(args, 2, kDsList, true), -1);
  EXPECT_EQ(BuiltinArg_GetRefIndex(args, 3, kDsList, true), -1);
  EXPECT_TRUE(Reports().empty());

  void* table[6] = {&args[0], &args[0], &args[0], nullptr, &args[0], &args[0]};
  EXPECT_EQ(BuiltinArg_GetRefInRange(args, 0, kDsList, 6, table), 5);
  EXPECT_EQ(BuiltinArg_GetRefInRange(args, 1, kDsList, 6, table), 3);  // null entry
  EXPECT_EQ(BuiltinArg_GetRefInRange(args, 0, kDsList, 5), 5);         // at the limit
  EXPECT_EQ(BuiltinArg_GetRefInRange(args, 0, kDsList, 5, nullptr, true), 5);
  EXPECT_EQ(BuiltinArg_GetRefValid(args, 0, kDsList, OnlyEven), 5);
  EXPECT_EQ(BuiltinArg_GetRefValid(args, 0, kDsList, OnlyEven, true), 5);
  EXPECT_EQ(BuiltinArg_GetRefValid(args, 1, kDsList, nullptr), 3);
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0], "arg_test argument 2 invalid reference to (ds_list) - requested 3 max is 6");
  EXPECT_EQ(Reports()[1], "arg_test argument 1 invalid reference to (ds_list) - requested 5 max is 5");
  EXPECT_EQ(Reports()[2], "arg_test argument 1 invalid reference to (ds_list) - requested 5");
}

TEST_F(ArgsTest, SuppressedErrorsStillGiveTheFallback) {
  RValue args[] = {Undef()};
  g_fErrorsSuppressed = true;
  g_fErrorOccurred = false;
  EXPECT_EQ(BuiltinArg_GetReal(args, 0), 0.0);
  g_fErrorsSuppressed = false;
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArgsTest, NamesAndInstanceContext) {
  EXPECT_STREQ(Builtin_GetName(), "arg_test");
  EXPECT_FALSE(Builtin_RequireInstance(nullptr));
  CInstance* inst = new CInstance(0, 0, 100003, 0, false);
  EXPECT_TRUE(Builtin_RequireInstance(inst));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "arg_test() must be called in an instance context");
  {
    CurrentBuiltinScope none(nullptr);
    EXPECT_STREQ(Builtin_GetName(), "Unknown Function");
  }
  EXPECT_STREQ(Builtin_GetName(), "arg_test");
}

// Stands in for the builtin `method`: records what it was given.
RValue s_methodArgs[2];
int s_methodCalls = 0;
void FakeMethod(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  ++s_methodCalls;
  if (argc == 2) {
    s_methodArgs[0] = args[0];
    s_methodArgs[1] = args[1];
  }
  RValue_AssignReal(result, 1234);
}
void Target(RValue*, CInstance*, CInstance*, int, RValue*) {}

TEST_F(ArgsTest, FunctionReaderMakesAMethodForAFunctionIndex) {
  Function_Add("target", Target, 0);
  Function_Add("method", FakeMethod, 2);
  RValue args[] = {Real(0), Make(VALUE_PTR, 0)};

  RValue* method = BuiltinArg_GetFunction(args, 0, nullptr, nullptr);
  ASSERT_NE(method, nullptr);
  EXPECT_NE(method, &args[0]);
  EXPECT_EQ(s_methodCalls, 1);
  EXPECT_EQ(RValue_Kind(&s_methodArgs[0]), VALUE_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&s_methodArgs[1]), VALUE_REAL);
  EXPECT_EQ(s_methodArgs[1].val, 0.0);
  EXPECT_EQ(method->val, 1234.0);

  EXPECT_EQ(BuiltinArg_GetFunction(args, 1, nullptr, nullptr), nullptr);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "arg_test :: argument 1 is neither a method or a function");
}

}  // namespace
