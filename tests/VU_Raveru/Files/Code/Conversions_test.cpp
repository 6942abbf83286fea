#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Debug/Debug_Support.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using namespace testvalues;

class ConversionsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fStrictNumberParsing = true;
  }

  static std::string Text(const RValue* v) {
    char* t = RValue_ToText(v);
    std::string s = t;
    MemoryManager::Free(t);
    return s;
  }
};

// ---------------------------------------------------------------------------
// Conversion table by kind

struct KindCase {
  const char* name;
  RValue value;
  bool toBool;
  const char* boolReport;
  int32_t toInt32;
  const char* i32Report;
  int64_t toInt64;
  const char* i64Report;
  double toReal;
  const char* realReport;
};

TEST_F(ConversionsTest, ConversionTableByKind) {
  const KindCase cases[] = {
      {"real 0.7", Real(0.7), true, "", 0, "", 0, "", 0.7, ""},
      {"real 0.5", Real(0.5), false, "", 0, "", 0, "", 0.5, ""},
      {"real -3.9", Real(-3.9), false, "", -3, "", -3, "", -3.9, ""},
      {"real 3e9", Real(3e9), true, "", INT32_MIN, "", 3000000000LL, "", 3e9, ""},
      {"real nan", Real(NAN), false, "", INT32_MIN, "", 0, "", NAN, ""},
      {"real +inf", Real(INFINITY), true, "", INT32_MIN, "", INT64_MAX, "", INFINITY, ""},
      {"real -inf", Real(-INFINITY), false, "", INT32_MIN, "", INT64_MIN, "", -INFINITY, ""},
      {"bool true", Bool(true), true, "", 1, "", 1, "", 1.0, ""},
      {"ptr", Make(VALUE_PTR, 0x100000005LL), true, "", 5, "", 0x100000005LL, "", 0,
       "REAL argument incorrect type ptr"},
      {"null ptr", Make(VALUE_PTR, 0), false, "", 0, "", 0, "", 0, "REAL argument incorrect type ptr"},
      {"undefined", Make(VALUE_UNDEFINED, 0), false, "", 0, "I32 argument is undefined", 0,
       "I64 argument is undefined", 0, "REAL argument incorrect type undefined"},
      {"int32 -5", Int32(-5), false, "", -5, "", -5, "", -5.0, ""},
      {"int32 7", Int32(7), true, "", 7, "", 7, "", 7.0, ""},
      {"ref low -5", Ref(0x1000001, -5), false, "", -5, "", -5, "", -5.0, ""},
      {"ref low 3", Ref(0x1000001, 3), true, "", 3, "", 3, "", 3.0, ""},
      {"int64 2^32+2", Int64(0x100000002LL), true, "", 2, "", 0x100000002LL, "", 4294967298.0, ""},
      {"int64 -1", Int64(-1), false, "", -1, "", -1, "", -1.0, ""},
      {"unset", Make(VALUE_UNSET, 0), false, "bool argument is unset", 0, "I32 argument is unset", 0,
       "I64 argument is unset", 0, "REAL argument is unset"},
      {"vec3", Make(VALUE_VEC3, 0), false, "bool argument incorrect type 4", 0, "I32 argument incorrect type 4", 0,
       "I64 argument incorrect type 4", 0, "REAL argument incorrect type vec3"},
      {"null kind", Make(VALUE_NULL, 0), false, "bool argument incorrect type 12", 0,
       "I32 argument incorrect type 12", 0, "I64 argument incorrect type 12", 0, "REAL argument incorrect type null"},
      {"kind 20", Make(20, 0), false, "bool argument incorrect type 20", 0, "I32 argument incorrect type 20", 0,
       "I64 argument incorrect type 20", 0, "REAL argument incorrect type unknown"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RValue_ToBool(&c.value), c.toBool);
    EXPECT_EQ(TakeReport(), c.boolReport);
    EXPECT_EQ(RValue_ToInt32(&c.value), c.toInt32);
    EXPECT_EQ(TakeReport(), c.i32Report);
    EXPECT_EQ(RValue_ToInt64(&c.value), c.toInt64);
    EXPECT_EQ(TakeReport(), c.i64Report);
    double r = RValue_ToReal(&c.value);
    if (std::isnan(c.toReal))
      EXPECT_TRUE(std::isnan(r));
    else
      EXPECT_EQ(r, c.toReal);
    EXPECT_EQ(TakeReport(), c.realReport);
  }
}

TEST_F(ConversionsTest, FiniteRealsBeyondInt64SaturateLikeInfinities) {
  RValue big = Real(1e30), small = Real(-1e30);
  EXPECT_EQ(RValue_ToInt64(&big), INT64_MAX);
  EXPECT_EQ(RValue_ToInt64(&small), INT64_MIN);
  EXPECT_EQ(RValue_ToPtr(&big), reinterpret_cast<void*>(INT64_MAX));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ConversionsTest, ArraysReportInEveryConversionButPtr) {
  Value a;
  RValue_MakeArray(&a, 2);
  EXPECT_FALSE(RValue_ToBool(&a));
  EXPECT_EQ(TakeReport(), "bool argument is array");
  EXPECT_EQ(RValue_ToInt32(&a), 0);
  EXPECT_EQ(TakeReport(), "I32 argument is array");
  EXPECT_EQ(RValue_ToInt64(&a), 0);
  EXPECT_EQ(TakeReport(), "INT64 argument is array");
  EXPECT_EQ(RValue_ToReal(&a), 0.0);
  EXPECT_EQ(TakeReport(), "REAL argument incorrect type array");
  EXPECT_EQ(RValue_ToPtr(&a), static_cast<void*>(a->pArr));
  EXPECT_EQ(TakeReport(), "");
}

TEST_F(ConversionsTest, StructsMethodsAndInstances) {
  Value s;
  RValue_InitObject(&s, NewStruct());
  EXPECT_TRUE(RValue_ToBool(&s));
  EXPECT_EQ(RValue_ToInt32(&s), 0);
  EXPECT_EQ(TakeReport(), "I32 argument incorrect type 6");
  EXPECT_EQ(RValue_ToInt64(&s), 0);
  EXPECT_EQ(TakeReport(), "I64 argument incorrect type 6");
  EXPECT_EQ(RValue_ToReal(&s), 0.0);
  EXPECT_EQ(TakeReport(), "REAL argument incorrect type struct");
  EXPECT_EQ(RValue_ToPtr(&s), static_cast<void*>(s->pObj));

  Value m;
  RValue_InitObject(&m, Function_CreateNative([](RValue*, CInstance*, CInstance*, int, RValue*) {}, 0, false));
  EXPECT_STREQ(RValue_KindName(&m), "method");
  EXPECT_EQ(RValue_ToReal(&m), 0.0);
  EXPECT_EQ(TakeReport(), "REAL argument incorrect type method");

  CInstance* inst = new CInstance(0, 0, 100007, 3, false);
  Value i;
  RValue_InitObject(&i, inst);
  EXPECT_EQ(RValue_ToInt32(&i), 100007);
  EXPECT_EQ(RValue_ToInt64(&i), 100007);
  EXPECT_EQ(RValue_ToReal(&i), 100007.0);
  EXPECT_EQ(TakeReport(), "");

  RValue nullObject = Make(VALUE_OBJECT, 0);
  EXPECT_FALSE(RValue_ToBool(&nullObject));
  EXPECT_STREQ(RValue_KindName(&nullObject), "struct");
}

TEST_F(ConversionsTest, ToPtrTable) {
  Value hex;
  RValue_SetString(&hex, "ff");
  EXPECT_EQ(RValue_ToPtr(&hex), reinterpret_cast<void*>(0xff));
  RValue_SetString(&hex, "0x10");
  EXPECT_EQ(RValue_ToPtr(&hex), reinterpret_cast<void*>(0x10));
  RValue r = Real(3.7), i = Int32(-1), ref = Ref(0x2000002, 9);
  EXPECT_EQ(RValue_ToPtr(&r), reinterpret_cast<void*>(3));
  EXPECT_EQ(RValue_ToPtr(&i), reinterpret_cast<void*>(intptr_t{-1}));
  EXPECT_EQ(RValue_ToPtr(&ref), reinterpret_cast<void*>(9));
  EXPECT_EQ(TakeReport(), "");

  struct Bad {
    RValue v;
    const char* report;
  } bad[] = {
      {Make(VALUE_UNDEFINED, 0), "PTR argument is undefined"},
      {Make(VALUE_UNSET, 0), "PTR argument is unset"},
      {Make(VALUE_ACCESSOR, 0), "PTR argument incorrect type 11"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(RValue_ToPtr(&b.v), nullptr);
    EXPECT_EQ(TakeReport(), b.report);
  }
}

// ---------------------------------------------------------------------------
// Strings to numbers

TEST_F(ConversionsTest, StringsConvertWithTheirFailureTexts) {
  struct Case {
    const char* text;
    bool strict;
    bool toBool;
    const char* boolReport;
    int32_t toInt32;
    const char* i32Report;
    double toReal;
    const char* realReport;
  } cases[] = {
      {"0.7", true, true, "", 0, "unable to convert string \"0.7\" to integer", 0.7, ""},
      {"0.5", true, false, "", 0, "unable to convert string \"0.5\" to integer", 0.5, ""},
      {"TRUE", true, true, "", 0, "unable to convert string \"TRUE\" to integer", 0,
       "unable to convert string \"TRUE\" to number"},
      {"yes", true, false, "unable to convert string \"yes\" to bool", 0,
       "unable to convert string \"yes\" to integer", 0, "unable to convert string \"yes\" to number"},
      {"12abc", true, true, "unable to convert string \"12abc\" to bool", 12,
       "unable to convert string \"12abc\" to integer", 12, "unable to convert string \"12abc\" to number"},
      {"12abc", false, true, "", 12, "unable to convert string \"12abc\" to integer", 12, ""},
      {"42", true, true, "", 42, "", 42, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.strict ? " strict" : " loose"));
    g_fStrictNumberParsing = c.strict;
    Value s;
    RValue_SetString(&s, c.text);
    EXPECT_EQ(RValue_ToBool(&s), c.toBool);
    EXPECT_EQ(TakeReport(), c.boolReport);
    EXPECT_EQ(RValue_ToInt32(&s), c.toInt32);
    EXPECT_EQ(TakeReport(), c.i32Report);
    EXPECT_EQ(RValue_ToReal(&s), c.toReal);
    EXPECT_EQ(TakeReport(), c.realReport);
  }
}

TEST_F(ConversionsTest, StringWithoutRecordOrTextConvertsToZeroSilently) {
  RValue noRecord = Make(VALUE_STRING, 0);
  EXPECT_FALSE(RValue_ToBool(&noRecord));
  EXPECT_EQ(RValue_ToInt32(&noRecord), 0);
  EXPECT_EQ(RValue_ToInt64(&noRecord), 0);
  EXPECT_EQ(RValue_ToReal(&noRecord), 0.0);
  EXPECT_EQ(RValue_ToPtr(&noRecord), nullptr);
  Value noText;
  RValue_SetString(&noText, nullptr);
  EXPECT_EQ(RValue_ToReal(&noText), 0.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ConversionsTest, StringToRealForms) {
  struct Case {
    const char* text;
    bool strict;
    bool ok;
    double value;
  } cases[] = {
      {"0x1F", true, true, 31},
      {"0b1010_0101", true, true, 165},
      {"0xFF_FF", true, true, 65535},
      {"0xff_ff", true, false, 255},
      {"0xff_ff", false, true, 255},
      {"0x1_a", true, false, 1},
      {"0x_A", true, true, 10},
      {"0b__11", true, true, 3},
      {"0b", true, false, 0},
      {"0b2", false, false, 0},
      {"ref 5", true, true, 5},
      {"ref x", true, false, 0},
      {"12abc", true, false, 12},
      {"12abc", false, true, 12},
      {"  2.5", true, true, 2.5},
      {"-1e3", true, true, -1000},
      {"", true, false, 0},
      {"abc", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.strict ? " strict" : " loose"));
    g_fStrictNumberParsing = c.strict;
    double d = -1;
    EXPECT_EQ(String_ToReal(c.text, &d), c.ok);
    EXPECT_EQ(d, c.value);
  }
  double d;
  g_fStrictNumberParsing = true;
  EXPECT_TRUE(String_ToReal("inf", &d));
  EXPECT_TRUE(std::isinf(d));
}

TEST_F(ConversionsTest, StringToIntegerForms) {
  struct Case {
    const char* text;
    bool strict;
    bool ok64;
    int64_t value64;
    bool ok32;
    int32_t value32;
  } cases[] = {
      // 32 bits wrap like 64 bits do.
      {"12345678901234567", true, true, 12345678901234567LL, true,
       static_cast<int32_t>(static_cast<uint32_t>(12345678901234567ULL))},
      {"9223372036854775807", true, true, INT64_MAX, true, -1},
      {"-9223372036854775808", true, true, INT64_MIN, true, 0},
      {"1_000_000", true, true, 1000000, true, 1000000},
      {"+7", true, true, 7, true, 7},
      {"-", true, false, 0, false, 0},
      {"0xFF_FF", true, true, 65535, true, 65535},
      {"0b1_1", true, true, 3, true, 3},
      {"12abc", true, false, 12, false, 12},
      {"12abc", false, true, 12, false, 12},
      {"ref 5", false, false, 0, false, 0},
      {"2147483648", true, true, 2147483648LL, true, INT32_MIN},
      {"3.5", false, true, 3, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.strict ? " strict" : " loose"));
    g_fStrictNumberParsing = c.strict;
    int64_t i64 = -1;
    int32_t i32 = -1;
    EXPECT_EQ(String_ToInt64(c.text, &i64), c.ok64);
    if (c.ok64 || c.value64 != 0) {
      EXPECT_EQ(i64, c.value64);
    }
    EXPECT_EQ(String_ToInt32(c.text, &i32), c.ok32);
    if (c.ok32) {
      EXPECT_EQ(i32, c.value32);
    }
  }
}

TEST_F(ConversionsTest, StringToBoolWords) {
  const struct {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {{"0.7", true, true}, {"0.5", true, false}, {"TRUE", true, true},
               {"False", true, false}, {"yes", false, false}, {"truex", false, false}};
  for (const auto& c : cases) {
    bool b = !c.value;
    EXPECT_EQ(String_ToBool(c.text, &b), c.ok) << c.text;
    EXPECT_EQ(b, c.value) << c.text;
  }
}

TEST_F(ConversionsTest, CheckedConvertersReportOnlyWhenAsked) {
  bool failed = false;
  EXPECT_EQ(String_ToRealChecked("abc", false, &failed), 0.0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(Reports().empty());
  failed = false;
  String_ToRealChecked("abc", true, &failed);
  EXPECT_EQ(TakeReport(), "unable to convert string \"abc\" to float");
  String_ToInt64Checked("x", true, &failed);
  EXPECT_EQ(TakeReport(), "unable to convert string \"x\" to int64");
  String_ToBoolChecked("maybe", true, &failed);
  EXPECT_EQ(TakeReport(), "unable to convert string \"maybe\" to bool");
  failed = false;
  EXPECT_EQ(String_ToInt64Checked("0x10", true, &failed), 16);
  EXPECT_FALSE(failed);
}

// ---------------------------------------------------------------------------
// Names and hashes

TEST_F(ConversionsTest, KindNames) {
  const struct {
    uint32_t kind;
    const char* name;
  } cases[] = {{0, "number"},   {1, "string"},     {2, "array"}, {3, "ptr"},    {4, "vec3"},     {5, "undefined"},
               {6, "struct"},   {7, "int32"},      {8, "vec4"},  {9, "vec44"},  {10, "int64"},   {11, "accessor"},
               {12, "null"},    {13, "bool"},      {14, "iterator"}, {15, "ref"}, {VALUE_UNSET, "unknown"},
               {0x80000000u | VALUE_INT64, "int64"}};
  for (const auto& c : cases) {
    RValue v = Make(c.kind, 0);
    EXPECT_STREQ(RValue_KindName(&v), c.name) << c.kind;
  }
}

TEST_F(ConversionsTest, RefTypeTableRoundTrips) {
  const char* names[] = {"instance", "ds_list", "ds_map", "ds_grid", "ds_queue", "ds_stack", "ds_priority",
                         "object", "sprite", "sound", "room", "path", "script", "font", "timeline", "shader",
                         "sequence", "animcurve", "particle_system_resource", "dbgref", "particle_system_instance",
                         "particle_emitter", "particle_type", "buffer", "vertex_buffer", "vertex_format",
                         "surface", "time_source", "layer", "flexpanel", "tilemap", "tileset"};
  for (const char* n : names) {
    int64_t type = RefType_FindByName(n);
    ASSERT_NE(type, -1) << n;
    EXPECT_STREQ(RefType_GetName(static_cast<uint32_t>(type)), n);
  }
  EXPECT_EQ(RefType_FindByName("sprite"), 0x1000001);
  EXPECT_EQ(RefType_FindByName("flexpanel"), 0x8000007);
  EXPECT_EQ(RefType_FindByName("tileset"), 0x100000d);
  EXPECT_EQ(RefType_FindByName("Sprite"), -1);
  EXPECT_STREQ(RefType_GetName(0x1000099), "unknown");
}

TEST_F(ConversionsTest, AssetConstantsBecomeRefs) {
  const struct {
    uint32_t constant;
    uint32_t type;
    int32_t index;
  } cases[] = {{(14u << 24) | 5, 0x4000001, 5},
               {(15u << 24) | 2, 0x4000004, 2},
               {(1u << 24) | 0xABCDEF, 0x1000001, 0xABCDEF},
               {(0u << 24) | 7, 0x1000000, 7}};
  for (const auto& c : cases) {
    RValue v;
    v.flags = 0x55;
    RValue_InitAssetRef(&v, c.constant);
    EXPECT_EQ(RValue_Kind(&v), VALUE_REF);
    EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(v.v64) >> 32), c.type);
    EXPECT_EQ(static_cast<int32_t>(v.v64), c.index);
    EXPECT_EQ(v.flags, 0x55u);
  }
}

TEST_F(ConversionsTest, Hashes) {
  Value s;
  RValue_SetString(&s, "abc");
  EXPECT_EQ(RValue_Hash(&s), 0xCADBBE3DLL);
  EXPECT_EQ(RValue_Hash32(&s), static_cast<int32_t>(0xCADBBE3Du));
  RValue noRecord = Make(VALUE_STRING, 0), undef = Make(VALUE_UNDEFINED, 0), i = Int32(-5),
         i64 = Int64(0x123456789LL), r = Real(7.9);
  EXPECT_EQ(RValue_Hash(&noRecord), 0);
  EXPECT_EQ(RValue_Hash32(&noRecord), 0);
  EXPECT_EQ(RValue_Hash(&undef), 1);
  EXPECT_EQ(RValue_Hash32(&undef), 1);
  EXPECT_EQ(RValue_Hash(&i), -5);
  EXPECT_EQ(RValue_Hash(&i64), 0x123456789LL);
  EXPECT_EQ(RValue_Hash32(&i64), 0x23456789);
  EXPECT_EQ(RValue_Hash32(&r), 7);
  Value a;
  RValue_MakeArray(&a, 1);
  EXPECT_EQ(RValue_Hash32(&a), static_cast<int32_t>(reinterpret_cast<uintptr_t>(a->pArr->m_pItems)));
  EXPECT_TRUE(Reports().empty());
  RValue unset = Make(VALUE_UNSET, 0);
  RValue_Hash(&unset);
  EXPECT_EQ(TakeReport(), "HASH argument is unset");
  RValue_Hash32(&unset);
  EXPECT_EQ(TakeReport(), "HASH argument is unset");
}

// ---------------------------------------------------------------------------
// Text form

TEST_F(ConversionsTest, TextOfScalars) {
  const struct {
    RValue v;
    const char* text;
  } cases[] = {
      {Real(3.0), "3"},
      {Real(2.5), "2.50"},
      {Real(-0.125), "-0.12"},
      {Real(-0.0), "0"},
      {Real(-INFINITY), "-inf"},
      {Real(INFINITY), "inf"},
      {Real(NAN), "NaN"},
      {Real(1e20), "100000000000000000000.00"},
      {Real(-9007199254740993.0), "-9007199254740992"},
      {Int32(-7), "-7"},
      {Int64(INT64_MIN), "-9223372036854775808"},
      {Bool(true), "1"},
      {Bool(false), "0"},
      {Make(VALUE_UNDEFINED, 0), "undefined"},
      {Make(VALUE_PTR, 0), "null"},
      {Make(VALUE_OBJECT, 0), "null"},
      {Make(VALUE_VEC3, 0), ""},
      {Make(VALUE_NULL, 0), ""},
      {Make(VALUE_ITERATOR, 0), ""},
      {Make(VALUE_STRING, 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(&c.v), c.text);
  RValue p = Make(VALUE_PTR, 0x1234);
  char expected[64];
  snprintf(expected, sizeof expected, "%p", p.ptr);
  EXPECT_EQ(Text(&p), expected);
  EXPECT_TRUE(Reports().empty());

  RValue unset = Make(VALUE_UNSET, 0);
  EXPECT_EQ(Text(&unset), "");
  EXPECT_EQ(TakeReport(), "STRING argument is unset");
}

TEST_F(ConversionsTest, TextOfRefs) {
  Asset_SetName(ASSET_SPRITE, 3, "spr_a");
  RValue named = Ref(0x1000001, 3), unnamed = Ref(0x1000001, 4), inst = Ref(0x4000001, 100001),
         negative = Ref(0x1000001, -1), odd = Ref(0x7000000, 2);
  EXPECT_EQ(Text(&named), "ref sprite spr_a");
  EXPECT_EQ(Text(&unnamed), "ref sprite 4");
  EXPECT_EQ(Text(&inst), "ref instance 100001");
  EXPECT_EQ(Text(&negative), "ref sprite -1");
  EXPECT_EQ(Text(&odd), "ref unknown 2");
  Asset_ClearNames();
  EXPECT_EQ(Text(&named), "ref sprite 3");
}

TEST_F(ConversionsTest, TextOfArraysQuotesNestedStrings) {
  Value top;
  RValue_SetString(&top, "a");
  EXPECT_EQ(Text(&top), "a");

  Value arr;
  RValue_MakeArray(&arr, 2);
  RValue_SetString(&arr->pArr->m_pItems[0], "a");
  arr->pArr->m_pItems[1] = Real(1);
  EXPECT_EQ(Text(&arr), "[ \"a\",1 ]");

  Value outer;
  RValue_MakeArray(&outer, 3);
  RValue_Assign(&outer->pArr->m_pItems[0], &arr);
  Value empty;
  RValue_MakeArray(&empty, 0);
  RValue_Assign(&outer->pArr->m_pItems[1], &empty);
  outer->pArr->m_pItems[2] = Int64(5);
  EXPECT_EQ(Text(&outer), "[ [ \"a\",1 ],[  ],5 ]");
  // The same array twice side by side is no recursion.
  RValue_Assign(&outer->pArr->m_pItems[1], &arr);
  EXPECT_EQ(Text(&outer), "[ [ \"a\",1 ],[ \"a\",1 ],5 ]");
}

TEST_F(ConversionsTest, ArrayInsideItselfWritesTheWarning) {
  Value arr;
  RValue_MakeArray(&arr, 2);
  arr->pArr->m_pItems[0] = Real(1);
  RValue_Assign(&arr->pArr->m_pItems[1], &arr);
  EXPECT_EQ(Text(&arr), "[ 1,\"Warning: recursive array found\" ]");
  // The set of arrays in progress is empty again: a second run is the same.
  EXPECT_EQ(Text(&arr), "[ 1,\"Warning: recursive array found\" ]");
  RValue_Clear(&arr->pArr->m_pItems[1]);
  RValue nullArray = Make(VALUE_ARRAY, 0);
  EXPECT_EQ(Text(&nullArray), "\"Warning: recursive array found\"");
}

TEST_F(ConversionsTest, LongTextsGrowTheBuffer) {
  Value arr;
  RValue_MakeArray(&arr, 300);
  std::string expected = "[ ";
  for (int i = 0; i < 300; ++i) {
    std::string item(40, static_cast<char>('a' + i % 26));
    RValue_SetString(&arr->pArr->m_pItems[i], item.c_str());
    if (i > 0) expected += ",";
    expected += "\"" + item + "\"";
  }
  expected += " ]";
  EXPECT_EQ(Text(&arr), expected);

  char* buffer = nullptr;
  char* cursor = nullptr;
  size_t capacity = 0;
  RValue r = Real(12);
  RValue_AppendText(cursor, buffer, capacity, &r);
  RValue_AppendText(cursor, buffer, capacity, &arr);
  EXPECT_EQ(std::string(buffer), "12" + expected);
  EXPECT_EQ(static_cast<size_t>(cursor - buffer), expected.size() + 2);
  EXPECT_GT(capacity, expected.size() + 2);
  MemoryManager::Free(buffer);
}

// toString routines for the struct text tests.
void ToStringPoint(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_SetString(result, "point"); }

// Returns the text of a plain string: unquoted only when the nesting
// counter is reset for the call.
void ToStringNested(RValue* result, CInstance*, CInstance*, int, RValue*) {
  RValue s;
  s.flags = 0;
  s.kind = VALUE_UNDEFINED;
  RValue_SetString(&s, "q");
  char* t = RValue_ToText(&s);
  RValue_SetString(result, t);
  MemoryManager::Free(t);
  RValue_Destroy(&s);
}

// "S:" and the text of self.
void ToStringSelf(RValue* result, CInstance* self, CInstance*, int, RValue*) {
  RValue me;
  me.flags = 0;
  RValue_InitObject(&me, reinterpret_cast<XevObjectBase*>(self));
  char* t = RValue_ToText(&me);
  std::string s = std::string("S:") + t;
  MemoryManager::Free(t);
  RValue_SetString(result, s.c_str());
}

void ToStringNumber(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(result, 5); }

TEST_F(ConversionsTest, TextOfStructsCallsToString) {
  auto withToString = [](TRoutine routine) {
    XevObjectBase* s = NewStruct();
    s->AddMemberObject("toString", Function_CreateNative(routine, 0, false));
    return s;
  };
  Value point, nested, self, number, plain;
  RValue_InitObject(&point, withToString(ToStringPoint));
  RValue_InitObject(&nested, withToString(ToStringNested));
  RValue_InitObject(&self, withToString(ToStringSelf));
  RValue_InitObject(&number, withToString(ToStringNumber));
  RValue_InitObject(&plain, NewStruct());
  EXPECT_EQ(Text(&point), "point");
  EXPECT_EQ(Text(&self), "S:\"Warning: recursive struct found\"");
  EXPECT_EQ(Text(&number), "");
  EXPECT_EQ(Text(&plain), "");

  // Found through the prototype chain.
  Value derived;
  RValue_InitObject(&derived, NewStruct());
  derived->pObj->m_pPrototype = point->pObj;
  EXPECT_EQ(Text(&derived), "point");

  Value arr;
  RValue_MakeArray(&arr, 2);
  RValue_Assign(&arr->pArr->m_pItems[0], &point);
  RValue_Assign(&arr->pArr->m_pItems[1], &nested);
  EXPECT_EQ(Text(&arr), "[ point,q ]");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ConversionsTest, TextBuilderGrowsByHalf) {
  TextBuilder tb;
  char* at = TextBuilder_Reserve(&tb, 10);
  EXPECT_EQ(at, tb.m_pData);
  EXPECT_EQ(tb.m_capacity, 15u);
  memcpy(at, "0123456789", 10);
  tb.m_length = 10;
  TextBuilder_Reserve(&tb, 5);
  EXPECT_EQ(tb.m_capacity, 15u);
  at = TextBuilder_Reserve(&tb, 10);
  EXPECT_EQ(tb.m_capacity, 22u);
  EXPECT_EQ(at, tb.m_pData + 10);
  TextBuilder_Reserve(&tb, 100);
  EXPECT_EQ(tb.m_capacity, 165u);
  EXPECT_EQ(std::string(tb.m_pData, 10), "0123456789");
  tb.m_length = 10;
  tb.m_pData[10] = '\0';
  RValue r = Real(2.5);
  TextBuilder_AppendValue(&tb, &r);
  TextBuilder_Append(&tb, "!");
  EXPECT_STREQ(tb.m_pData, "01234567892.50!");
  EXPECT_EQ(tb.m_length, 15u);
  TextBuilder_Free(&tb);
  EXPECT_EQ(tb.m_pData, nullptr);
  EXPECT_EQ(tb.m_capacity, 0u);
  EXPECT_EQ(tb.m_length, 0u);
}

// ---------------------------------------------------------------------------
// Buffer and debugger forms

class BufferFormTest : public ConversionsTest {
 protected:
  IBuffer* buffer = nullptr;
  void SetUp() override {
    ConversionsTest::SetUp();
    buffer = new IBuffer(0, eBuffer_Grow, 1);
  }
  void TearDown() override {
    delete buffer;
    ConversionsTest::TearDown();
  }

  std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(buffer->m_pData, buffer->m_pData + buffer->m_UsedSize); }
  static std::vector<uint8_t> U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
  }
  static std::vector<uint8_t> U64(uint64_t v) {
    std::vector<uint8_t> lo = U32(static_cast<uint32_t>(v)), hi = U32(static_cast<uint32_t>(v >> 32));
    lo.insert(lo.end(), hi.begin(), hi.end());
    return lo;
  }
  // Debug console text while a test captures it.
  static std::string& Captured() {
    static std::string text;
    return text;
  }
  static std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

TEST_F(BufferFormTest, RoundTripKeepsValues) {
  Value str, inner, arr, out;
  RValue_SetString(&str, "hi there");
  RValue_MakeArray(&inner, 2);
  RValue_SetString(&inner->pArr->m_pItems[0], "x");
  inner->pArr->m_pItems[1] = Int64(-5);
  RValue_MakeArray(&arr, 3);
  arr->pArr->m_pItems[0] = Real(1.5);
  RValue_Assign(&arr->pArr->m_pItems[1], &inner);
  arr->pArr->m_pItems[2] = Int32(-7);

  const RValue scalars[] = {Real(2.5),        Bool(true),      Int32(-7),
                            Int64(1LL << 40), Ref(0x1000001, 3), Make(VALUE_PTR, 0x1234),
                            Make(VALUE_UNDEFINED, 0), Make(VALUE_UNSET, 0)};
  for (const RValue& v : scalars) RValue_WriteToBuffer(&v, buffer);
  RValue_WriteToBuffer(&str, buffer);
  RValue_WriteToBuffer(&arr, buffer);

  buffer->Seek(eSeek_Start, 0);
  for (const RValue& v : scalars) {
    RValue_ReadFromBuffer(&out, buffer);
    EXPECT_EQ(out->kind, v.kind);
    // A pointer comes back null: an address is never taken from the bytes.
    const bool noPayload = RValue_Kind(&v) == VALUE_UNDEFINED || RValue_Kind(&v) == VALUE_PTR;
    EXPECT_EQ(out->v64, noPayload ? 0 : v.v64);
    RValue_Clear(&out);
  }
  RValue_ReadFromBuffer(&out, buffer);
  EXPECT_STREQ(RValue_GetString(&out), "hi there");
  RValue_Clear(&out);

  RValue_ReadFromBuffer(&out, buffer);
  ASSERT_EQ(RValue_Kind(&out), VALUE_ARRAY);
  EXPECT_EQ(Text(&out), "[ 1.50,[ \"x\",-5 ],-7 ]");
  EXPECT_NE(out->pArr, arr->pArr);
  RValue* back = &out->pArr->m_pItems[1];
  ASSERT_EQ(RValue_Kind(back), VALUE_ARRAY);
  EXPECT_EQ(RValue_Kind(&back->pArr->m_pItems[1]), VALUE_INT64);
  EXPECT_EQ(out->pArr->m_capacity, 3);
  EXPECT_EQ(buffer->m_Position, buffer->m_UsedSize);
}

TEST_F(BufferFormTest, ByteLayout) {
  RValue i = Int32(-7), r = Real(0.5), p = Make(VALUE_PTR, 0x1122334455667788LL);
  Value s;
  RValue_SetString(&s, "ab");
  RValue_WriteToBuffer(&i, buffer);
  RValue_WriteToBuffer(&r, buffer);
  RValue_WriteToBuffer(&s, buffer);
  RValue_WriteToBuffer(&p, buffer);
  EXPECT_EQ(Bytes(), Cat({U32(7), U32(static_cast<uint32_t>(-7)), U32(0), U64(0x3FE0000000000000ull), U32(1),
                          {'a', 'b', 0}, U32(3), U64(0x1122334455667788ull)}));
}

TEST_F(BufferFormTest, MissingArrayRecordReadsBackAsEmptyArray) {
  RValue nullArray = Make(VALUE_ARRAY, 0), after = Int32(9);
  RValue_WriteToBuffer(&nullArray, buffer);
  RValue_WriteToBuffer(&after, buffer);
  buffer->Seek(eSeek_Start, 0);
  Value out;
  RValue_ReadFromBuffer(&out, buffer);
  ASSERT_EQ(RValue_Kind(&out), VALUE_ARRAY);
  EXPECT_EQ(out->pArr->m_length, 0);
  RValue_Clear(&out);
  RValue_ReadFromBuffer(&out, buffer);
  EXPECT_EQ(RValue_Kind(&out), VALUE_INT32);
  EXPECT_EQ(out->v32, 9);
}

TEST_F(BufferFormTest, ArrayInsideItselfIsWrittenOnce) {
  Value arr, out;
  RValue_MakeArray(&arr, 2);
  arr->pArr->m_pItems[0] = Real(4);
  RValue_Assign(&arr->pArr->m_pItems[1], &arr);
  RValue_WriteToBuffer(&arr, buffer);
  RValue_Clear(&arr->pArr->m_pItems[1]);
  buffer->Seek(eSeek_Start, 0);
  RValue_ReadFromBuffer(&out, buffer);
  EXPECT_EQ(Text(&out), "[ 4,undefined ]");
}

TEST_F(BufferFormTest, CorruptLengthsDoNotOverrun) {
  RValue kindArray = Int32(VALUE_ARRAY), hugeLength = Int32(1000000000), negative = Int32(-4);
  buffer->Write(eBuffer_S32, &kindArray);
  buffer->Write(eBuffer_S32, &hugeLength);
  buffer->Write(eBuffer_S32, &kindArray);
  buffer->Write(eBuffer_S32, &negative);
  buffer->Seek(eSeek_Start, 0);
  Value out;
  RValue_ReadFromBuffer(&out, buffer);
  ASSERT_EQ(RValue_Kind(&out), VALUE_ARRAY);
  EXPECT_LE(out->pArr->m_length, 2);

  IBuffer truncated(0, eBuffer_Grow, 1);
  RValue real = Int32(VALUE_REAL);
  truncated.Write(eBuffer_S32, &real);
  truncated.Seek(eSeek_Start, 0);
  Value v;
  RValue_ReadFromBuffer(&v, &truncated);
  EXPECT_EQ(RValue_Kind(&v), VALUE_REAL);
  RValue_Clear(&v);
  RValue_ReadFromBuffer(&v, &truncated);
  EXPECT_EQ(RValue_Kind(&v), VALUE_UNDEFINED);
}

// Arrays nested past the limit are refused as a whole (no deeper native
// recursion); a wrap buffer, whose reads never run out, gives no more
// elements than its bytes could hold; a pointer is read as null and a
// number that names no kind as undefined, with nothing more read.
TEST_F(BufferFormTest, NestingIsBoundedAndNoBytesBecomeAddressesOrKinds) {
  auto nested = [](int32_t depth) {
    const std::vector<uint8_t> level = Cat({U32(VALUE_ARRAY), U32(1)});
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < depth; ++i) bytes.insert(bytes.end(), level.begin(), level.end());
    return Cat({bytes, U32(VALUE_INT32), U32(5)});
  };
  g_pConsoleTextCallback = [](const char* text) { Captured() += text; };
  Captured().clear();
  for (int32_t depth : {VALUE_BUFFER_MAX_DEPTH, VALUE_BUFFER_MAX_DEPTH + 1, 50 * VALUE_BUFFER_MAX_DEPTH}) {
    SCOPED_TRACE(depth);
    IBuffer b(0, eBuffer_Grow, 1);
    std::vector<uint8_t> bytes = nested(depth);
    b.WriteArray(eBuffer_U8, bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Seek(eSeek_Start, 0);
    Value out;
    const bool read = RValue_ReadFromBuffer(&out, &b);
    EXPECT_EQ(read, depth <= VALUE_BUFFER_MAX_DEPTH);
    if (read) {
      int32_t levels = 0;
      const RValue* v = &out.v;
      for (; RValue_Kind(v) == VALUE_ARRAY; v = &v->pArr->m_pItems[0]) ++levels;
      EXPECT_EQ(levels, depth);
      EXPECT_EQ(v->v32, 5);
    } else {
      EXPECT_EQ(RValue_Kind(&out), VALUE_UNDEFINED);
    }
  }
  EXPECT_NE(Captured().find("RValue_ReadFromBuffer: arrays nested deeper than 1024 are not read\n"),
            std::string::npos);
  g_pConsoleTextCallback = nullptr;

  // Eight bytes of a wrap buffer: an array of two arrays of two arrays ...
  IBuffer wrap(8, eBuffer_Wrap, 1);
  std::vector<uint8_t> loop = Cat({U32(VALUE_ARRAY), U32(2)});
  wrap.WriteArray(eBuffer_U8, loop.data(), 8);
  wrap.Seek(eSeek_Start, 0);
  Value looped;
  RValue_ReadFromBuffer(&looped, &wrap);
  ASSERT_EQ(RValue_Kind(&looped), VALUE_ARRAY);
  std::function<int32_t(const RValue*)> count = [&](const RValue* v) {
    if (RValue_Kind(v) != VALUE_ARRAY) return 0;
    int32_t n = v->pArr->m_length;
    for (int32_t i = 0; i < v->pArr->m_length; ++i) n += count(&v->pArr->m_pItems[i]);
    return n;
  };
  EXPECT_LE(count(&looped.v), 2);

  std::vector<uint8_t> bytes = Cat({U32(VALUE_PTR), U64(reinterpret_cast<uintptr_t>(buffer)), U32(0x01000002),
                                    U32(VALUE_INT32), U32(9), U32(77)});
  buffer->WriteArray(eBuffer_U8, bytes.data(), static_cast<int32_t>(bytes.size()));
  buffer->Seek(eSeek_Start, 0);
  Value out;
  EXPECT_TRUE(RValue_ReadFromBuffer(&out, buffer));
  EXPECT_EQ(RValue_Kind(&out), VALUE_PTR);
  EXPECT_EQ(out->ptr, nullptr);
  RValue_Clear(&out);
  RValue_ReadFromBuffer(&out, buffer);
  EXPECT_EQ(out->kind, VALUE_UNDEFINED);
  RValue_Clear(&out);
  RValue_ReadFromBuffer(&out, buffer);
  EXPECT_EQ(RValue_Kind(&out), VALUE_INT32);
  EXPECT_EQ(out->v32, 9);
}

TEST_F(BufferFormTest, DebuggerForm) {
  Value s;
  RValue_SetString(&s, "ab");
  RValue noText = Make(VALUE_STRING, 0), i = Int32(3), b = Bool(true), nullObject = Make(VALUE_OBJECT, 0);
  Value obj, arr;
  RValue_InitObject(&obj, NewStruct());
  RValue_MakeArray(&arr, 1);
  DebugBuffer_WriteValue(&s, buffer);
  DebugBuffer_WriteValue(&noText, buffer);
  DebugBuffer_WriteValue(&i, buffer);
  DebugBuffer_WriteValue(&b, buffer);
  DebugBuffer_WriteValue(&obj, buffer);
  DebugBuffer_WriteValue(&nullObject, buffer);
  DebugBuffer_WriteValue(&arr, buffer);
  EXPECT_EQ(Bytes(), Cat({U32(1), U32(3), {'a', 'b', 0}, U32(1), U32(7), {'<', 'n', 'u', 'l', 'l', '>', 0},
                          U32(7), U32(3), U32(13), U64(0x3FF0000000000000ull), U32(6),
                          U64(reinterpret_cast<uintptr_t>(obj->pObj)), U32(OBJECT_KIND_STRUCT), U32(6), U64(0),
                          U32(0), U32(2), U64(reinterpret_cast<uintptr_t>(arr->pArr))}));
}

TEST_F(BufferFormTest, Crc32OfTexts) {
  EXPECT_EQ(CRC32_CalcString("abc"), 0xCADBBE3Du);
  EXPECT_EQ(CRC32_CalcString(""), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_CalcString(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_Calc("abc", 3), 0xCADBBE3Du);
}

}  // namespace
