// JSON text of values: json_stringify and json_parse with the markers of
// NaN, the infinities, 64-bit integers and refs, round trips of structs and
// arrays, cycles, the trailing-text check, filters, json_encode and
// json_decode over nested maps and lists, the map text entries and the
// deferred calls of the asynchronous pass.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "DsFixture.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Function/Function_Json.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"

namespace {

using namespace testvalues;

class JsonTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    Json_AddBuiltins();
    g_fJsonParsingSwitch = true;
  }
  void TearDown() override {
    g_fJsonParsingSwitch = true;
    Asset_ClearNames();
    DsTest::TearDown();
  }
  std::string Stringify(const RValue& v, bool pretty = false) {
    Value r;
    Call(r, "json_stringify", {v, Bool(pretty)});
    return Text(&r.v);
  }
  static RValue Array(std::initializer_list<RValue> items) {
    RValue a = Undef();
    RValue_MakeArray(&a, 0);
    int32_t i = 0;
    for (const RValue& item : items) RValue_ArraySet(&a, &item, nullptr, i++);
    return a;
  }
  static RValue Object(XevObjectBase* o) {
    RValue v;
    RValue_InitObject(&v, o);
    v.flags = 0;
    return v;
  }
  // The member of a struct value, or undefined.
  static RValue Member(const RValue& s, const char* name) {
    RValue* slot = RValue_Kind(&s) == VALUE_OBJECT ? s.pObj->FindMember(name) : nullptr;
    return slot ? *slot : Undef();
  }
};

TEST_F(JsonTest, StringifyGoldenTexts) {
  Asset_SetName(1, 4, "spr_x");
  struct Case {
    RValue value;
    const char* text;
  } cases[] = {
      {Real(3), "3.0"},
      {Real(0.1), "0.10000000000000001"},
      {Real(std::nan("")), "\"@@nan$$\""},
      {Real(HUGE_VAL), "\"@@infinity$$\""},
      {Real(-HUGE_VAL), "\"@@-infinity$$\""},
      {Int32(-7), "-7"},
      {Int64(5), "5"},
      {Int64(2147483646), "2147483646"},
      {Int64(2147483647), "2147483647.0"},
      {Int64(-2147483648LL), "-2147483648.0"},
      {Int64((int64_t{1} << 53) + 1), "\"@i64@20000000000001$i64$\""},
      {Int64(-((int64_t{1} << 53) + 1)), "\"@i64@ffdfffffffffffff$i64$\""},
      {Int64(INT64_MAX), "\"@i64@7fffffffffffffff$i64$\""},
      {Int64(INT64_MIN), "-9.2233720368547758e+18"},
      {Bool(true), "true"},
      {Undef(), "null"},
      {Make(VALUE_PTR, 0), "null"},
      {Ref(REFTYPE_DS_MAP, 3), "\"@ref ds_map(3)\""},
      {Ref(0x4000001, 100004), "\"@ref instance(100004)\""},
      {Ref(0x1000001, 4), "\"@ref sprite(spr_x)\""},
      {Ref(0x1000001, 5), "\"@ref sprite(-1)\""},
      {Ref(0x10000001, 2), "\"@ref unknown\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Stringify(c.value), c.text) << c.text;
  EXPECT_EQ(Stringify(Str("a/b\x01\"").v), "\"a\\/b\\u0001\\\"\"");
}

TEST_F(JsonTest, ParseDecodesMarkersAndNumbers) {
  RValue map = NewMap();  // map 0 exists
  Asset_SetName(1, 2, "spr_y");
  struct Case {
    const char* text;
    uint32_t kind;
    double real;      // reals and bools
    int64_t payload;  // int64 and refs
  } cases[] = {
      {"\"@i64@ff$i64$\"", VALUE_INT64, 0, 255},
      {"\"@i64@ffdfffffffffffff$i64$\"", VALUE_INT64, 0, -((int64_t{1} << 53) + 1)},
      {"\"@@infinity$$\"", VALUE_REAL, HUGE_VAL, 0},
      {"\"@@-infinity$$\"", VALUE_REAL, -HUGE_VAL, 0},
      {"true", VALUE_BOOL, 1, 0},
      {"1", VALUE_REAL, 1, 0},
      {"-2147483647", VALUE_REAL, -2147483647.0, 0},
      {"3000000000", VALUE_INT64, 0, 3000000000LL},
      {"1.5", VALUE_REAL, 1.5, 0},
      {"null", VALUE_UNDEFINED, 0, 0},
      {" \"@ref ds_map(0)\" ", VALUE_REF, 0, (int64_t{REFTYPE_DS_MAP} << 32)},
      {"\"@ref ds_map(7)\"", VALUE_REF, 0, (int64_t{REFTYPE_DS_MAP} << 32) | 0xffffffffLL},
      {"\"@ref instance(123456)\"", VALUE_REF, 0, (int64_t{0x4000001} << 32) | 0xfffffffcLL},
      {"\"@ref sprite(spr_y)\"", VALUE_REF, 0, (int64_t{0x1000001} << 32) | 2},
      {"\"@ref sound(spr_y)\"", VALUE_REF, 0, (int64_t{0x1000002} << 32) | 0xffffffffLL},
      {"\"@ref foo(1)\"", VALUE_UNDEFINED, 0, 0},
      {"\"@ref ds_map\"", VALUE_UNDEFINED, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Value r;
    Call(r, "json_parse", {Str(c.text).v});
    ASSERT_EQ(RValue_Kind(&r.v), c.kind);
    if (c.kind == VALUE_REAL || c.kind == VALUE_BOOL) EXPECT_EQ(r->val, c.real);
    if (c.kind == VALUE_INT64 || c.kind == VALUE_REF) EXPECT_EQ(r->v64, c.payload);
  }
  Value nan;
  Call(nan, "json_parse", {Str("\"@@nan$$\"").v});
  EXPECT_TRUE(std::isnan(nan->val));
  // Texts that only look like markers stay strings; so does every marker
  // while the keep-markers switch is on.
  for (const char* text : {"\"@i64@ff\"", "\"@i64@ffff$i64\"", "\"@@nan$\"", "\"@x\""}) {
    Value r;
    Call(r, "json_parse", {Str(text).v});
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_STRING) << text;
  }
  Value kept;
  Call(kept, "json_parse", {Str("\"@@nan$$\"").v, Undef(), Bool(true)});
  EXPECT_EQ(Text(&kept.v), "@@nan$$");
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(JsonTest, StructsAndArraysRoundTrip) {
  XevObjectBase* inner = NewStruct();
  Str deep("x");
  inner->AddMember("deep", &deep.v);
  XevObjectBase* outer = NewStruct();
  g_pGlobalObject->AddMemberObject("json_outer", outer);
  RValue list = Array({Real(1), Int64(INT64_MAX), Real(std::nan("")), Undef(), Object(inner)});
  outer->AddMember("list", &list);
  RValue_Destroy(&list);
  outer->AddMemberBool("flag", 1);
  const std::string text = Stringify(Object(outer));
  EXPECT_NE(text.find("\"list\":[1.0,\"@i64@7fffffffffffffff$i64$\",\"@@nan$$\",null,{\"deep\":\"x\"}]"),
            std::string::npos)
      << text;
  Value back;
  Call(back, "json_parse", {Str(text.c_str()).v});
  ASSERT_EQ(RValue_Kind(&back.v), VALUE_OBJECT);
  EXPECT_STREQ(back->pObj->m_pClassName, "___struct___");
  RValue items = Member(back.v, "list");
  ASSERT_EQ(RValue_Kind(&items), VALUE_ARRAY);
  ASSERT_EQ(items.pArr->m_length, 5);
  EXPECT_EQ(RValue_Kind(&items.pArr->m_pItems[1]), VALUE_INT64);
  EXPECT_EQ(items.pArr->m_pItems[1].v64, INT64_MAX);
  RValue flag = Member(back.v, "flag");
  EXPECT_EQ(RValue_Kind(&flag), VALUE_BOOL);
  EXPECT_EQ(Stringify(back.v), text);
}

TEST_F(JsonTest, ContainersMetWithinThemselvesAreNull) {
  XevObjectBase* s = NewStruct();
  g_pGlobalObject->AddMemberObject("json_self", s);
  RValue self = Object(s);
  s->AddMember("me", &self);
  RValue a = Array({Real(1)});
  RValue_ArraySet(&a, &a, nullptr, 1);
  s->AddMember("a", &a);
  RValue_Destroy(&a);
  const std::string text = Stringify(self);
  EXPECT_NE(text.find("\"me\":null"), std::string::npos) << text;
  EXPECT_NE(text.find("\"a\":[1.0,null]"), std::string::npos) << text;

  // A map marked into itself, and into a list of its own.
  RValue m = NewMap();
  RValue l = NewList();
  Call("ds_map_add_map", {m, Str("self").v, m});
  Call("ds_map_add_list", {m, Str("list").v, l});
  Call("ds_list_add", {l, Real(2), m});
  Call("ds_list_mark_as_map", {l, Real(1)});
  Value encoded;
  Call(encoded, "json_encode", {m});
  EXPECT_EQ(Text(&encoded.v), "{\"self\":null,\"list\":[2.0,null]}");
}

TEST_F(JsonTest, TrailingTextNestingAndErrors) {
  Value r;
  Call(r, "json_parse", {Str("{\"a\":1} x").v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "JSON parse error : extra characters at the end of JSON");
  Reports().clear();
  Call(r, "json_parse", {Str("{\"a\":1} \t\r\n").v});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_OBJECT);  // trailing white space is always accepted
  EXPECT_TRUE(Reports().empty());
  g_fJsonParsingSwitch = false;
  Call(r, "json_parse", {Str("{\"a\":1} x").v});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_OBJECT);
  EXPECT_TRUE(Reports().empty());

  std::string deep(129, '[');
  deep += std::string(129, ']');
  Call(r, "json_parse", {Str(deep.c_str()).v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "JSON parse error : nesting too deep");
  Reports().clear();
  std::string fine(128, '[');
  fine += std::string(128, ']');
  Call(r, "json_parse", {Str(fine.c_str()).v});
  EXPECT_TRUE(Reports().empty());

  Call(r, "json_parse", {Real(1)});
  Call(r, "json_stringify", {});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "json_parse : expects a string argument");
  EXPECT_EQ(Reports()[1], "json_stringify expects a parameter");

  // The text entry point reports nothing and keeps the reason.
  Value out;
  g_fJsonParsingSwitch = true;
  EXPECT_FALSE(RValue_FromJsonText(&out.v, "[1] 2"));
  EXPECT_STREQ(Json_LastParseError(), "extra characters at the end of JSON");
  EXPECT_FALSE(RValue_FromJsonText(&out.v, "{\"a\""));
  EXPECT_STREQ(Json_LastParseError(), "unexpected end of data");
  EXPECT_TRUE(RValue_FromJsonText(&out.v, nullptr));
  EXPECT_EQ(RValue_Kind(&out.v), VALUE_UNDEFINED);
  EXPECT_EQ(Reports().size(), 2u);
}

// Found by the fuzzing harness: after "0//" the tokener's parse end lies
// one past the text's terminator, and the trailing-text check read there.
TEST_F(JsonTest, TheTrailingCheckStaysInsideTheText) {
  for (const char* text : {"0//", "[1.5,true]//", "{\"a\":2}/*"}) {
    const size_t n = strlen(text) + 1;
    // A block of exactly the text, so that a sanitizer sees a read past it.
    std::unique_ptr<char, void (*)(void*)> exact(static_cast<char*>(malloc(n)), free);
    memcpy(exact.get(), text, n);
    Value out;
    EXPECT_TRUE(RValue_FromJsonText(&out.v, exact.get())) << text;
    EXPECT_NE(RValue_Kind(&out.v), VALUE_UNDEFINED) << text;
  }
}

TEST_F(JsonTest, PrettyText) {
  XevObjectBase* s = NewStruct();
  g_pGlobalObject->AddMemberObject("json_pretty", s);
  RValue empty = Undef();
  RValue_SetNewPlainObject(&empty, 0);
  s->AddMember("e", &empty);
  RValue_Destroy(&empty);
  RValue a = Array({Real(1), Str("t").v});
  s->AddMember("a", &a);
  RValue_Destroy(&a);
  const std::string text = Stringify(Object(s), true);
  // Members in the struct's own order: check each piece.
  EXPECT_NE(text.find("  \"e\":{\n  }"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"a\":[\n    1.0,\n    \"t\"\n  ]"), std::string::npos) << text;
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.substr(text.size() - 2), "\n}");
}

// Filters: a parse filter that gives back its value, a stringify filter
// that drops "b" and writes "a" with a json_stringify of its own.
void Identity(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc == 2) RValue_Assign(result, &args[1]);
}
void DropB(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  std::string key = RValue_Kind(&args[0]) == VALUE_STRING ? args[0].pStr->m_pText : "";
  if (key == "b") {
    RValue_Destroy(result);
    RValue_InitUndefined(result);
    result->flags = 0;
  } else if (key == "a") {
    RValue* inner[] = {&args[1]};
    Builtin_CallByIndex(nullptr, nullptr, result, 1, Function_FindBuiltin("json_stringify"), inner);
  } else {
    RValue_Assign(result, &args[1]);
  }
}

TEST_F(JsonTest, FiltersSeeEveryValueAndNestedCallsKeepTheirOwn) {
  const char* text = "{\"a\":[1,{\"b\":2}],\"b\":\"x\",\"c\":{\"b\":3}}";
  Value plain, filtered, identity;
  RValue_InitMethod(&identity.v, Identity, nullptr);
  Call(plain, "json_parse", {Str(text).v});
  Call(filtered, "json_parse", {Str(text).v, identity.v});
  EXPECT_EQ(Stringify(filtered.v), Stringify(plain.v));

  Value drop, out;
  RValue_InitMethod(&drop.v, DropB, nullptr);
  Call(out, "json_stringify", {plain.v, Bool(false), drop.v});
  // "a" was replaced by the text of an inner call that had no filter: its
  // own "b" survives; the outer filter still drops the later ones. (Members
  // come in the struct's slot order.)
  const std::string written = Text(&out.v);
  for (const char* piece : {"\"a\":\"[1.0,{\\\"b\\\":2.0}]\"", "\"b\":null", "\"c\":{\"b\":null}"})
    EXPECT_NE(written.find(piece), std::string::npos) << piece << " in " << written;
  // The filter is gone after the call.
  const std::string again = Stringify(plain.v);
  for (const char* piece : {"\"a\":[1.0,{\"b\":2.0}]", "\"b\":\"x\"", "\"c\":{\"b\":3.0}"})
    EXPECT_NE(again.find(piece), std::string::npos) << piece << " in " << again;
}

TEST_F(JsonTest, EncodeAndDecodeNestedMapsAndLists) {
  Value m;
  Call(m, "json_decode", {Str("{\"n\":1.5,\"t\":true,\"s\":\"@@infinity$$\",\"l\":[1,{\"k\":null}],\"z\":null}").v});
  ASSERT_EQ(RValue_Kind(&m.v), VALUE_REF);
  CDS_Map* map = DsMap_GetByIndex(IndexOf(m.v));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Size(), 5);
  EXPECT_EQ(RealResult("ds_map_find_value", {m.v, Str("t").v}), 1.0);  // a real in a map
  EXPECT_EQ(RealResult("ds_map_find_value", {m.v, Str("s").v}), HUGE_VAL);
  EXPECT_EQ(CallReal("ds_map_is_list", {m.v, Str("l").v}), 1);
  Value list;
  Call(list, "ds_map_find_value", {m.v, Str("l").v});
  EXPECT_EQ(CallReal("ds_list_is_map", {list.v, Real(1)}), 1);
  Value encoded;
  Call(encoded, "json_encode", {m.v});
  // Walk order is the map's bucket order; each member's text is exact.
  for (const char* piece : {"\"n\":1.5", "\"t\":1.0", "\"s\":\"@@infinity$$\"", "\"l\":[1.0,{\"k\":null}]", "\"z\":null"})
    EXPECT_NE(Text(&encoded.v).find(piece), std::string::npos) << piece << " in " << Text(&encoded.v);
  // Destroying the map destroys what it decoded.
  const int32_t listIndex = IndexOf(list.v);
  Call("ds_map_destroy", {m.v});
  EXPECT_EQ(CallReal("ds_exists", {Real(listIndex), Real(DS_TYPE_LIST)}), 0);

  struct Wrapped {
    const char* text;  // null: the real 5
    const char* encoded;
  } wrapped[] = {
      {"[1,2]", "{\"default\":[1.0,2.0]}"},
      {"not json", "{\"default\":\"not json\"}"},
      {nullptr, "{\"default\":5.0}"},
      {"7", "{\"default\":7.0}"},
  };
  for (const Wrapped& w : wrapped) {
    Value d, text;
    if (w.text)
      Call(d, "json_decode", {Str(w.text).v});
    else
      Call(d, "json_decode", {Real(5)});
    Call(text, "json_encode", {d.v});
    EXPECT_EQ(Text(&text.v), w.encoded);
    Call("ds_map_destroy", {d.v});
  }
  Value none;
  Call(none, "json_encode", {Real(40)});
  EXPECT_EQ(Text(&none.v), "");
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(JsonTest, MapTextEntries) {
  int32_t index = DsMap_FromJsonText("{\"a\": 1, \"b\": [true]}", -1);
  ASSERT_GE(index, 0);
  char* text = nullptr;
  DsMap_ToJsonText(index, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("\"b\": [ 1.0 ]"), std::string::npos) << text;
  // Into a live map: present keys keep their values.
  EXPECT_EQ(DsMap_FromJsonText("{\"a\": 2, \"c\": 3}", index), -1);
  EXPECT_EQ(RealResult("ds_map_find_value", {Handle(REFTYPE_DS_MAP, index), Str("a").v}), 1);
  EXPECT_EQ(RealResult("ds_map_find_value", {Handle(REFTYPE_DS_MAP, index), Str("c").v}), 3);
  EXPECT_EQ(DsMap_FromJsonText("{oops", -1), -1);
  const int32_t fromArray = DsMap_FromJsonText("[1]", -1);
  ASSERT_GE(fromArray, 0);
  EXPECT_EQ(DsMap_GetByIndex(fromArray)->Size(), 0);
  DsMap_ToJsonText(12345, &text);  // no map there: the text stays
  EXPECT_NE(text, nullptr);
  MemFree(text);
}

// The asynchronous pass hands a deferred call the value of its JSON text.
std::string g_deferredArgument;
void Deferred(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 1 || RValue_Kind(&args[0]) != VALUE_OBJECT) return;
  RValue* list = args[0].pObj->FindMember("list");
  RValue* name = args[0].pObj->FindMember("name");
  if (list && name && RValue_Kind(list) == VALUE_ARRAY && RValue_Kind(name) == VALUE_STRING)
    g_deferredArgument = std::string(name->pStr->m_pText) + ":" + std::to_string(list->pArr->m_length);
}

TEST_F(JsonTest, DeferredCallCarriesAMap) {
  Value f;
  RValue_InitMethod(&f.v, Deferred, nullptr);
  QueueDeferredCall(&f.v, MemStrDup("{\"name\":\"pad\",\"list\":[1,2,3]}"));
  EXPECT_EQ(DeferredCall_Count(), 1);
  HttpPass();
  EXPECT_EQ(DeferredCall_Count(), 0);
  EXPECT_EQ(g_deferredArgument, "pad:3");
}

}  // namespace
