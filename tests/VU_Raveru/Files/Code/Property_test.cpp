#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "tests/support/Runtime.h"
#include "tests/support/Values.h"

namespace {

using testvalues::Bool;
using testvalues::Int32;
using testvalues::Int64;
using testvalues::Make;
using testvalues::Real;
using testvalues::Undef;

class PropertyTest : public RuntimeTest {
 protected:
  // A struct of class "struct" with the shared prototype, kept alive by a
  // value of the fixture.
  XevObjectBase* MakeStruct() {
    values_.emplace_back();
    Struct_Create(&values_.back().v);
    return values_.back().v.pObj;
  }
  static int32_t Id(const char* name) { return Variable_FindOrAdd(name); }
  static RValue Own(XevObjectBase* obj, const char* name) {
    RValue out;
    Object_GetOwnPropertyVia(obj, &out, Id(name));
    return out;
  }
  static uint32_t OwnKind(XevObjectBase* obj, const char* name) {
    RValue out = Own(obj, name);
    return RValue_Kind(&out);
  }
  static std::string Text(const RValue* v) { return RValue_GetStringOrEmpty(v); }
  // A function object value over a native routine.
  static RValue Function(TRoutine routine) {
    RValue v;
    v.flags = 0;
    RValue_InitObject(&v, Function_CreateNative(routine, 0, false));
    return v;
  }

  struct Held {
    RValue v;
    Held() {
      v.kind = VALUE_UNDEFINED;
      v.flags = 0;
      v.v64 = 0;
    }
    ~Held() { RValue_Destroy(&v); }
  };
  std::deque<Held> values_;

};

std::string JSString(const RValue& v) {
  RValue out;
  int code = RValue_ToJSString(&out, &v);
  std::string text = code == 0 && RValue_Kind(&out) == VALUE_STRING ? RValue_GetStringOrEmpty(&out) : "<none>";
  RValue_Destroy(&out);
  return text;
}

std::string StringNumber(const char* text, bool wantInt64, uint32_t* kind) {
  RValue s;
  s.kind = VALUE_UNDEFINED;
  s.flags = 0;
  RValue_SetString(&s, text);
  RValue out = Undef();
  RValue_ToNumber(&out, &s, wantInt64);
  RValue_Destroy(&s);
  *kind = RValue_Kind(&out);
  if (*kind == VALUE_INT64) return "int64 " + std::to_string(out.v64);
  if (std::isnan(out.val)) return "NaN";
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%.17g", out.val);
  return buffer;
}

// --- conversions ---

TEST(PropertyConversions, NumbersToText) {
  const double inf = INFINITY;
  struct Case {
    RValue value;
    const char* text;
  } cases[] = {
      {Real(0.1), "0.1"},
      {Real(1e21), "1e+21"},
      {Real(1.5e21), "1500000000000000000000"},
      {Real(123e-9), "1.23e-7"},
      {Real(0.000001), "0.000001"},
      {Real(0.000123), "0.000123"},
      {Real(-0.0), "0"},
      {Int32(5), "5"},
      {Real(123.45), "123.45"},
      {Real(1500), "1500"},
      {Real(-2.5), "-2.5"},
      {Real(1e-7), "1e-7"},
      {Real(NAN), "NaN"},
      {Real(inf), "Infinity"},
      {Real(-inf), "-Infinity"},
      {Int64(9007199254740993LL), "9007199254740992"},
      {testvalues::Ref(0x1000001, 12), "12"},
      {Undef(), "undefined"},
      {Make(VALUE_NULL, 0), "null"},
      {Bool(true), "true"},
      {Bool(false), "false"},
      {Make(VALUE_VEC3, 0), "[[unknown]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(JSString(c.value), c.text) << c.text;
}

TEST(PropertyConversions, ShortestFormPlacementAndBufferLimits) {
  struct Case {
    double x;
    int digits;
    size_t size;
    const char* text;
  } cases[] = {
      {-0.0, 0, 32, "-0"},
      {1.0 / 3.0, 3, 32, "0.333"},
      {2.0 / 3.0, 2, 32, "0.67"},
      {1234567.0, 3, 32, "1230000"},
      {1.25, 5, 32, "1.25"},
      // 3e+25: more than 20 zeros past the digits.
      {3e25, 0, 32, "3e+25"},
      {3e20, 0, 32, "300000000000000000000"},
      // Too small for the digits: nothing written.
      {1.5, 0, 9, "untouched"},
      {1.5, 5, 14, "untouched"},
      // Room for the call but not for the text.
      {1.2345678901234567e-300, 0, 10, "untouched"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    strcpy(buffer, "untouched");
    Number_FormatShortest(buffer, c.x, c.digits, c.size);
    EXPECT_STREQ(buffer, c.text) << c.x << " digits " << c.digits;
  }
}

TEST(PropertyConversions, TextsToNumbers) {
  struct Case {
    const char* text;
    bool wantInt64;
    const char* number;
    uint32_t kind;
  } cases[] = {
      {" 12 ", false, "12", VALUE_REAL},
      {"\t\n12.5e1\r", false, "125", VALUE_REAL},
      {"0x1F", false, "31", VALUE_REAL},
      {"0X1f", true, "int64 31", VALUE_INT64},
      {"0xFFFFFFFF", false, "int64 4294967295", VALUE_INT64},
      {"0x7FFFFFFF", false, "2147483647", VALUE_REAL},
      {"0x", false, "NaN", VALUE_REAL},
      {"0x1Fz", false, "NaN", VALUE_REAL},
      {"0x1Fz", true, "int64 9223372036854775807", VALUE_INT64},
      {"12abc", false, "NaN", VALUE_REAL},
      {"12abc", true, "NaN", VALUE_REAL},
      {"1 2", false, "NaN", VALUE_REAL},
      {"abc", false, "NaN", VALUE_REAL},
      {"", false, "0", VALUE_REAL},
      {"   ", false, "0", VALUE_REAL},
      {"-Infinity", false, "-inf", VALUE_REAL},
      {"+Infinity ", false, "inf", VALUE_REAL},
      {"Infinity", false, "inf", VALUE_REAL},
      {"Infinityx", false, "NaN", VALUE_REAL},
      {".5", false, "0.5", VALUE_REAL},
      {"-", false, "NaN", VALUE_REAL},
      // No-break space, em space (Zs), line separator, then a number.
      {"\xC2\xA0\xE2\x80\x83\xE2\x80\xA8 7", false, "7", VALUE_REAL},
      // A letter after white space is no number.
      {"\xE2\x80\x83x", false, "NaN", VALUE_REAL},
  };
  for (const Case& c : cases) {
    uint32_t kind;
    EXPECT_EQ(StringNumber(c.text, c.wantInt64, &kind), c.number) << "'" << c.text << "'";
    EXPECT_EQ(kind, c.kind) << "'" << c.text << "'";
  }
}

TEST(PropertyConversions, OtherKindsToNumbers) {
  struct Case {
    RValue value;
    double number;
  } cases[] = {
      {Undef(), 0.0}, {Make(VALUE_NULL, 0), 0.0}, {Bool(true), 1.0}, {Int32(-4), -4.0},
      {Int64(1LL << 40), 1099511627776.0}, {testvalues::Ref(0x1000001, 9), 9.0},
  };
  for (const Case& c : cases) {
    RValue out = Undef();
    EXPECT_EQ(RValue_ToNumber(&out, &c.value, false), 0);
    EXPECT_EQ(RValue_Kind(&out), VALUE_REAL);
    EXPECT_EQ(out.val, c.number);
  }
  // Kinds outside the model leave the output alone.
  RValue vec = Make(VALUE_VEC4, 0);
  RValue out = Int32(77);
  EXPECT_EQ(RValue_ToNumber(&out, &vec, false), 0);
  EXPECT_EQ(RValue_Kind(&out), VALUE_INT32);
}

TEST(PropertyConversions, WhiteSpaceRadixDigitsAndExponentBits) {
  struct Space {
    uint32_t cp;
    bool white;
  } spaces[] = {
      {9, true},        {13, true},        {32, true},       {160, true},      {8232, true},
      {0x2029, true},   {0x3000, true},    {0xFEFF, true},   {0x200B, true},   {0xE000, true},
      {0x0903, true},   {0xD800, true},    {0x10FFFD, true}, {0, false},       {8, false},
      {127, false},     {0x85, false},     {'a', false},     {0x0300, false},  {0x4E00, false},
      {0x110000, false}, {0xFFFFFFFF, false},
  };
  for (const Space& s : spaces) EXPECT_EQ(Char_IsJSWhiteSpace(s.cp), s.white) << std::hex << s.cp;

  struct Digit {
    int c, radix;
    bool digit;
  } digits[] = {{'f', 16, true}, {'F', 16, true}, {'g', 16, false}, {'9', 10, true}, {'a', 10, false},
                {'z', 36, true}, {'Z', 36, true}, {'0', 1, true},   {'1', 1, false}, {'-', 36, false}};
  for (const Digit& d : digits) EXPECT_EQ(Char_IsRadixDigit(d.c, d.radix), d.digit) << char(d.c) << d.radix;

  EXPECT_EQ(Double_ExponentBits(1.0), 0x3FF0000000000000ull);
  EXPECT_EQ(Double_ExponentBits(-2.0), 0x4000000000000000ull);
  EXPECT_EQ(Double_ExponentBits(0.0), 0u);
  EXPECT_EQ(Double_ExponentBits(INFINITY), 0x7FF0000000000001ull);
  EXPECT_EQ(Double_ExponentBits(NAN), 0x7FF0000000000001ull);
}

TEST_F(PropertyTest, SameValueAndCallable) {
  XevObjectBase* a = MakeStruct();
  XevObjectBase* b = MakeStruct();
  Held s1, s2;
  RValue_SetString(&s1.v, "same");
  RValue_SetString(&s2.v, "same");
  RValue oa, ob;
  oa.flags = ob.flags = 0;
  RValue_InitObject(&oa, a);
  RValue_InitObject(&ob, b);
  struct Case {
    RValue x, y;
    bool same;
  } cases[] = {
      {Real(1), Real(1), true},          {Real(NAN), Real(NAN), false},  {Int32(5), Int32(5), true},
      {Int32(5), Real(5), false},        {Int64(7), Int64(7), true},     {s1.v, s2.v, true},
      {Undef(), Undef(), true},          {Make(VALUE_NULL, 0), Make(VALUE_NULL, 0), true},
      {oa, oa, true},                    {oa, ob, false},                {Bool(true), Bool(true), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Property_SameValue(&c.x, &c.y), c.same);

  Held f;
  f.v = Function([](RValue*, CInstance*, CInstance*, int, RValue*) {});
  EXPECT_TRUE(JS_IsCallable(&f.v));
  EXPECT_FALSE(JS_IsCallable(&oa));
  EXPECT_FALSE(JS_IsCallable(&s1.v));
  EXPECT_TRUE(Reports().empty());
  Held array;
  RValue_MakeArray(&array.v, 1);
  EXPECT_FALSE(JS_IsCallable(&array.v));
  EXPECT_EQ(Reports(), std::vector<std::string>{"unhandled type for JS_IsCallable 2"});
}

// --- attributes ---

TEST_F(PropertyTest, PutHonoursWritableExtensibleAndInheritedMembers) {
  XevObjectBase* s = MakeStruct();
  s->AddMemberReal("fixed", 1.0, 0);
  s->AddMemberReal("open", 1.0, RVFLAG_MEMBER_DEFAULT);
  RValue two = Real(2.0);

  Object_Put(s, &two, Id("fixed"), false);
  EXPECT_EQ(Own(s, "fixed").val, 1.0);
  EXPECT_TRUE(Reports().empty());
  Object_Put(s, &two, Id("fixed"), true);
  EXPECT_EQ(Reports(), std::vector<std::string>{"NoMessage"});
  EXPECT_EQ(Own(s, "fixed").val, 1.0);

  // A writable member keeps its attributes; a new one gets 7.
  s->GetOrAddMember("open")->flags = RVFLAG_WRITABLE | RVFLAG_ENUMERABLE;
  Object_Put(s, &two, Id("open"), true);
  EXPECT_EQ(Own(s, "open").val, 2.0);
  EXPECT_EQ(Own(s, "open").flags, RVFLAG_WRITABLE | RVFLAG_ENUMERABLE);
  Object_Put(s, &two, Id("fresh"), true);
  EXPECT_EQ(Own(s, "fresh").val, 2.0);
  EXPECT_EQ(Own(s, "fresh").flags, RVFLAG_MEMBER_DEFAULT);

  // A non-writable member of a prototype blocks the put on the child.
  XevObjectBase* child = MakeStruct();
  child->m_pPrototype = s;
  EXPECT_FALSE(Object_CanPut(child, Id("fixed")));
  EXPECT_TRUE(Object_CanPut(child, Id("open")));
  Object_Put(child, &two, Id("fixed"), false);
  EXPECT_EQ(OwnKind(child, "fixed"), VALUE_UNSET);

  // Not extensible: no new members, old ones still writable.
  s->m_flags &= ~OBJFLAG_EXTENSIBLE;
  EXPECT_FALSE(Object_CanPut(s, Id("other")));
  EXPECT_TRUE(Object_CanPut(s, Id("open")));
  Object_Put(s, &two, Id("other"), false);
  EXPECT_EQ(OwnKind(s, "other"), VALUE_UNSET);
}

TEST_F(PropertyTest, DeleteHonoursConfigurable) {
  XevObjectBase* s = MakeStruct();
  s->AddMemberString("loose", "x", RVFLAG_MEMBER_DEFAULT);
  s->AddMemberReal("stuck", 1.0, 0);
  RValue result = Undef();

  EXPECT_EQ(s->m_deleteProperty, &Object_Delete);
  s->m_deleteProperty(s, &result, Id("loose"));
  EXPECT_EQ(RValue_Kind(&result), VALUE_BOOL);
  EXPECT_EQ(result.val, 1.0);
  EXPECT_EQ(OwnKind(s, "loose"), VALUE_UNSET);
  EXPECT_FALSE(Object_HasProperty(s, Id("loose")));

  s->m_deleteProperty(s, &result, Id("stuck"));
  EXPECT_EQ(result.val, 0.0);
  EXPECT_EQ(Own(s, "stuck").val, 1.0);
  EXPECT_TRUE(Reports().empty());
  Object_DeleteStrict(s, &result, Id("stuck"), true);
  EXPECT_EQ(result.val, 0.0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Trying to delete a non-configurable variable in a strict mode script."});

  // Names without a member (or without an id) delete trivially.
  Object_Delete(s, &result, Id("never"));
  EXPECT_EQ(result.val, 1.0);
  Object_Delete(s, &result, -1);
  EXPECT_EQ(result.val, 1.0);
}

TEST_F(PropertyTest, DefineRefusesChangesToLockedMembers) {
  XevObjectBase* s = MakeStruct();
  s->AddMemberReal("locked", 1.0, 0);
  s->AddMemberReal("config", 1.0, RVFLAG_CONFIGURABLE);
  struct Case {
    const char* name;
    double value;
    uint32_t attributes;
    bool fThrow;
    int result;
    double after;
    uint32_t afterAttributes;
  } cases[] = {
      {"locked", 2.0, 0, false, 0, 1.0, 0},                         // other value
      {"locked", 2.0, 0, true, 2, 1.0, 0},                          // the same, throwing
      {"locked", 1.0, RVFLAG_WRITABLE, false, 0, 1.0, 0},           // make writable
      {"locked", 1.0, RVFLAG_CONFIGURABLE, false, 0, 1.0, 0},       // make configurable
      {"locked", 1.0, RVFLAG_ENUMERABLE, false, 0, 1.0, 0},         // make enumerable
      {"locked", 1.0, 0, true, 1, 1.0, 0},                          // nothing changes
      {"config", 5.0, RVFLAG_CONFIGURABLE, false, 1, 5.0, RVFLAG_CONFIGURABLE},
      {"config", 5.0, RVFLAG_MEMBER_DEFAULT, false, 1, 5.0, RVFLAG_MEMBER_DEFAULT},
      {"brandnew", 3.0, RVFLAG_ENUMERABLE, false, 1, 3.0, RVFLAG_ENUMERABLE},
  };
  for (const Case& c : cases) {
    RValue d = Real(c.value);
    d.flags = c.attributes;
    EXPECT_EQ(Object_DefineOwnProperty(s, Id(c.name), &d, c.fThrow), c.result) << c.name << " " << c.value;
    RValue now = Own(s, c.name);
    EXPECT_EQ(now.val, c.after) << c.name;
    EXPECT_EQ(now.flags, c.afterAttributes) << c.name;
  }
  EXPECT_TRUE(Reports().empty());

  // A struct that is not extensible takes no new member.
  s->m_flags &= ~OBJFLAG_EXTENSIBLE;
  RValue d = Real(1.0);
  d.flags = 7;
  EXPECT_EQ(Object_DefineOwnProperty(s, Id("late"), &d, true), 2);
  EXPECT_EQ(OwnKind(s, "late"), VALUE_UNSET);
}

// Routines of the accessor and conversion tests.
double g_setterSaw = 0.0;
XevObjectBase* g_setterSelf = nullptr;
void Getter(RValue* result, CInstance* self, CInstance*, int, RValue*) { RValue_AssignReal(result, 42.0); }
void Setter(RValue*, CInstance* self, CInstance*, int argc, RValue* args) {
  g_setterSelf = reinterpret_cast<XevObjectBase*>(self);
  g_setterSaw = argc > 0 ? RValue_ToReal(&args[0]) : -1.0;
}
void ReturnsStruct(RValue* result, CInstance*, CInstance*, int, RValue*) { Struct_Create(result); }
void ReturnsNumber(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 42.0); }
void ReturnsText(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_SetString(result, "hello"); }

TEST_F(PropertyTest, AccessorsRunThroughGetAndPut) {
  Held getter, setter, accessor;
  getter.v = Function(Getter);
  setter.v = Function(Setter);
  RValue pair[2] = {setter.v, getter.v};
  F_NewProperty(&accessor.v, nullptr, nullptr, 2, pair);
  ASSERT_EQ(accessor.v.pObj->m_kind, OBJECT_KIND_ACCESSOR);

  XevObjectBase* proto = MakeStruct();
  proto->AddMember("prop", &accessor.v, RVFLAG_MEMBER_DEFAULT);
  XevObjectBase* s = MakeStruct();
  s->m_pPrototype = proto;

  Held got;
  Object_Get(s, &got.v, Id("prop"));
  EXPECT_EQ(RValue_Kind(&got.v), VALUE_REAL);
  EXPECT_EQ(got.v.val, 42.0);
  EXPECT_TRUE(Object_CanPut(s, Id("prop")));
  RValue seven = Real(7.0);
  Object_Put(s, &seven, Id("prop"), true);
  EXPECT_EQ(g_setterSaw, 7.0);
  EXPECT_EQ(g_setterSelf, s);
  // The inherited accessor was not shadowed by an own member.
  EXPECT_EQ(OwnKind(s, "prop"), VALUE_UNSET);

  // An own accessor without a setter refuses puts.
  Held readOnly;
  RValue onlyGetter[2] = {Undef(), getter.v};
  F_NewProperty(&readOnly.v, nullptr, nullptr, 2, onlyGetter);
  s->AddMember("ro", &readOnly.v, RVFLAG_MEMBER_DEFAULT);
  EXPECT_FALSE(Object_CanPut(s, Id("ro")));
}

TEST_F(PropertyTest, ConversionOfStructsThroughToStringAndValueOf) {
  Held toStruct, toNumber, toText;
  toStruct.v = Function(ReturnsStruct);
  toNumber.v = Function(ReturnsNumber);
  toText.v = Function(ReturnsText);

  // toString gives a struct, so valueOf's number is the text.
  XevObjectBase* s = MakeStruct();
  s->AddMember("toString", &toStruct.v, 6);
  s->AddMember("valueOf", &toNumber.v, 6);
  RValue sv;
  sv.flags = 0;
  RValue_InitObject(&sv, s);
  EXPECT_EQ(JSString(sv), "42");
  RValue number = Undef();
  EXPECT_EQ(RValue_ToNumber(&number, &sv, false), 0);
  EXPECT_EQ(number.val, 42.0);

  // The shared prototype's toString gives the struct text; without valueOf
  // the number is NaN.
  XevObjectBase* plain = MakeStruct();
  plain->AddMemberReal("a", 1.0);
  RValue pv;
  pv.flags = 0;
  RValue_InitObject(&pv, plain);
  EXPECT_EQ(JSString(pv), "{ a : 1 }");
  number = Undef();
  EXPECT_EQ(RValue_ToNumber(&number, &pv, false), 0);
  EXPECT_TRUE(std::isnan(number.val));

  plain->AddMember("toString", &toText.v, 6);
  EXPECT_EQ(JSString(pv), "hello");

  // Nothing to call at all: no primitive.
  plain->m_pPrototype = nullptr;
  plain->AddMemberReal("toString", 3.0);
  RValue out;
  EXPECT_EQ(RValue_ToJSString(&out, &pv), 1);
}

TEST_F(PropertyTest, StructTextSkipsHiddenAndStopsAtRecursion) {
  XevObjectBase* s = MakeStruct();
  s->AddMemberReal("n", 1.5);
  s->AddMemberString("t", "two");
  s->AddMemberReal("@@hidden@@", 3.0);
  s->AddMemberReal(99999, 1.0);
  RValue undefined = Undef();
  s->AddMember("u", &undefined);
  RValue unset;
  RValue_InitUnset(&unset);
  s->AddMember("gone", &unset);
  s->AddMemberObject("self", s);

  Held text;
  Struct_FormatText(&text.v, s);
  EXPECT_EQ(Text(&text.v),
            "{ n : 1.50, t : \"two\", u : undefined, self : { n : 1.50, t : \"two\", u : undefined, self : \"Warning: "
            "recursive struct found\" } }");

  // Through the ordinary text form the struct itself is already in progress.
  RValue sv;
  sv.flags = 0;
  RValue_InitObject(&sv, s);
  char* plain = RValue_ToText(&sv);
  EXPECT_STREQ(plain, "{ n : 1.50, t : \"two\", u : undefined, self : \"Warning: recursive struct found\" }");
  MemFree(plain);

  Held empty;
  Struct_FormatText(&empty.v, MakeStruct());
  EXPECT_EQ(Text(&empty.v), "{  }");
}

TEST_F(PropertyTest, ArgumentsReadDeleteAndPutByIndex) {
  Held function, arguments;
  function.v = Function(ReturnsNumber);
  RValue args[2] = {Real(10.0), Real(20.0)};
  Arguments_Create(&arguments.v, static_cast<CScriptRef*>(function.v.pObj), 2, args);
  XevObjectBase* a = arguments.v.pObj;

  EXPECT_EQ(Own(a, "1").val, 20.0);
  EXPECT_EQ(Own(a, "").val, 10.0);  // an empty name reads index 0
  EXPECT_EQ(OwnKind(a, "2"), VALUE_UNSET);
  EXPECT_EQ(Own(a, "length").val, 2.0);

  RValue thirty = Real(30.0);
  Object_Put(a, &thirty, Id("1"), true);
  EXPECT_EQ(Own(a, "1").val, 30.0);

  RValue result = Undef();
  Object_Delete(a, &result, Id("1"));
  EXPECT_EQ(result.val, 1.0);
  EXPECT_EQ(OwnKind(a, "1"), VALUE_UNDEFINED);
  Object_Delete(a, &result, Id("5"));
  EXPECT_EQ(result.val, 0.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PropertyTest, ReadMemberAddsAReference) {
  XevObjectBase* s = MakeStruct();
  s->AddMemberString("name", "text");
  RValue sv;
  sv.flags = 0;
  RValue_InitObject(&sv, s);
  Held key, out;
  RValue_SetString(&key.v, "name");
  ASSERT_TRUE(Object_ReadMember(&sv, &key.v, &out.v));
  EXPECT_EQ(Text(&out.v), "text");
  RValue_SetString(s->FindMember("name"), "changed");
  EXPECT_EQ(Text(&out.v), "text");

  RValue_SetString(&key.v, "missing");
  Held none;
  EXPECT_FALSE(Object_ReadMember(&sv, &key.v, &none.v));
  RValue number = Real(1);
  EXPECT_FALSE(Object_ReadMember(&number, &key.v, &none.v));
}

}  // namespace
