#include "VU_Raveru/Files/Function/Function_Type.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Runtime.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "support/Runtime.h"
#include "support/Values.h"

using namespace testvalues;

namespace {

class TypeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Runtime_AddBuiltins();
    Language_AddBuiltins();
  }

  // The result of a one-argument builtin as bool (true/false) or -1 when it
  // is not a bool.
  static int Test(const char* name, const RValue& v) {
    Value result;
    CallBuiltin(&result, name, {v});
    if (RValue_Kind(&result.v) != VALUE_BOOL) return -1;
    return result->val != 0.0 ? 1 : 0;
  }
  static std::string Text(const char* name, const RValue& v) {
    Value result;
    CallBuiltin(&result, name, {v});
    if (RValue_Kind(&result.v) != VALUE_STRING) return "<not a string>";
    return RValue_GetString(&result.v);
  }
};

TEST_F(TypeTest, KindTestsAndTypeofOverEveryValueKind) {
  Value str, empty, array, strct, method, ptr;
  RValue_SetString(&str, "12");
  RValue_SetString(&empty, "");
  RValue_MakeArray(&array, 0);
  RValue_InitObject(&strct.v, NewStruct());
  CallBuiltin(&method, "method", {Undef(), Real(0)});
  ASSERT_EQ(RValue_Kind(&method.v), VALUE_OBJECT);
  ptr->kind = VALUE_PTR;
  ptr->ptr = &ptr;

  struct Row {
    const char* what;
    RValue value;
    // real string array ptr undefined int32 int64 bool handle numeric struct method
    const char* expected;
    const char* typeName;
  };
  const std::vector<Row> rows = {
      {"real", Real(1.5), "100000000100", "number"},
      {"string", str.v, "010000000000", "string"},
      {"array", array.v, "001000000000", "array"},
      {"ptr", ptr.v, "000100000000", "ptr"},
      {"undefined", Undef(), "000010000000", "undefined"},
      {"int32", Int32(3), "000001000100", "int32"},
      {"int64", Int64(7), "000000100100", "int64"},
      {"bool", Bool(true), "000000010100", "bool"},
      {"ref", Ref(0x2000001, 3), "000000001100", "ref"},
      {"struct", strct.v, "000000000010", "struct"},
      {"method", method.v, "000000000011", "method"},
  };
  const char* tests[] = {"is_real", "is_string", "is_array", "is_ptr", "is_undefined", "is_int32",
                         "is_int64", "is_bool", "is_handle", "is_numeric", "is_struct", "is_method"};
  for (const Row& row : rows) {
    std::string got;
    for (const char* t : tests) got += Test(t, row.value) == 1 ? '1' : '0';
    EXPECT_EQ(got, row.expected) << row.what;
    EXPECT_EQ(Text("typeof", row.value), row.typeName) << row.what;
  }
  // The kind tests look at the whole kind word: a value carrying a nesting
  // mark is not a plain real, but still a handle by its low bits.
  RValue marked = Real(1);
  marked.kind |= DS_MARK_LIST;
  EXPECT_EQ(Test("is_real", marked), 0);
  RValue markedRef = Ref(0x2000001, 0);
  markedRef.kind |= DS_MARK_LIST;
  EXPECT_EQ(Test("is_handle", markedRef), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TypeTest, NanInfinityAndCallable) {
  Value abc, twelve, empty, array;
  RValue_SetString(&abc, "abc");
  RValue_SetString(&twelve, "12");
  RValue_SetString(&empty, "");
  RValue_MakeArray(&array, 1);
  EXPECT_EQ(Test("is_nan", abc.v), 1);
  EXPECT_EQ(Test("is_nan", empty.v), 1);
  EXPECT_EQ(Test("is_nan", Undef()), 1);
  EXPECT_EQ(Test("is_nan", array.v), 1);
  EXPECT_EQ(Test("is_nan", twelve.v), 0);
  EXPECT_EQ(Test("is_nan", Real(5)), 0);
  EXPECT_EQ(Test("is_nan", Real(std::nan(""))), 1);
  EXPECT_EQ(Test("is_infinity", Real(INFINITY)), 1);
  EXPECT_EQ(Test("is_infinity", Real(-INFINITY)), 1);
  EXPECT_EQ(Test("is_infinity", Real(1e300)), 0);
  // A read that fails raises nothing and leaves the error flag as it was.
  g_fErrorOccurred = false;
  EXPECT_EQ(Test("is_infinity", abc.v), 0);
  EXPECT_FALSE(g_fErrorOccurred);
  EXPECT_TRUE(Reports().empty());

  EXPECT_EQ(Test("is_callable", Real(Function_FindBuiltin("typeof"))), 1);
  EXPECT_EQ(Test("is_callable", Real(99999)), 0);
  EXPECT_EQ(Test("is_callable", abc.v), 0);
}

TEST_F(TypeTest, TypeofOfAnUnsetArgumentIsReported) {
  Value result;
  RValue unset;
  RValue_InitUnset(&unset);
  unset.flags = 0;
  CallBuiltin(&result, "typeof", {unset});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "typeof : argument is unset");
}

TEST_F(TypeTest, InstanceofNamesTheClass) {
  Value plain, made, method, global;
  RValue_InitObject(&plain.v, NewStruct());
  plain->pObj->m_pPrototype = StructPrototype_Create();
  XevObjectBase* vec = NewStruct();
  RValue_InitObject(&made.v, vec);
  XevObjectBase* proto = Prototype_Create();
  proto->m_pClassName = "qtx_Script_Vec";
  vec->m_pPrototype = proto;
  CallBuiltin(&method, "method", {Undef(), Real(0)});
  RValue_InitObject(&global.v, g_pGlobalObject);
  g_pGlobalObject->AddMemberObject("keep", vec);

  EXPECT_EQ(Text("instanceof", made.v), "Vec");
  EXPECT_EQ(Text("instanceof", plain.v), "struct");
  EXPECT_EQ(Text("instanceof", method.v), "function");
  Value none;
  CallBuiltin(&none, "instanceof", {Real(3)});
  EXPECT_EQ(RValue_Kind(&none.v), VALUE_UNDEFINED);
  EXPECT_TRUE(Reports().empty());

  Value two;
  CallBuiltin(&two, "instanceof", {made.v, made.v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "too many arguments to instanceof");

  // is_instanceof with a builtin's index compares the builtin's name.
  proto->m_pClassName = "typeof";
  Value yes, no;
  CallBuiltin(&yes, "is_instanceof", {made.v, Real(Function_FindBuiltin("typeof"))});
  CallBuiltin(&no, "is_instanceof", {made.v, Real(Function_FindBuiltin("real"))});
  EXPECT_EQ(yes->val, 1.0);
  EXPECT_EQ(no->val, 0.0);
  Value funcName;
  CallBuiltin(&funcName, "is_instanceof", {method.v, Real(-1)});
  EXPECT_EQ(RValue_Kind(&funcName.v), VALUE_BOOL);
  EXPECT_EQ(funcName->val, 0.0);
}

TEST_F(TypeTest, Conversions) {
  Value r, b, i, p, s;
  CallBuiltin(&r, "real", {Int64(7)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_REAL);
  EXPECT_EQ(r->val, 7.0);
  CallBuiltin(&b, "bool", {Real(0.7)});
  EXPECT_EQ(RValue_Kind(&b.v), VALUE_BOOL);
  EXPECT_EQ(b->val, 1.0);
  CallBuiltin(&i, "int64", {Real(12.0)});
  EXPECT_EQ(RValue_Kind(&i.v), VALUE_INT64);
  EXPECT_EQ(i->v64, 12);
  CallBuiltin(&p, "ptr", {Real(255)});
  EXPECT_EQ(RValue_Kind(&p.v), VALUE_PTR);
  EXPECT_EQ(reinterpret_cast<intptr_t>(p->ptr), 255);
  EXPECT_TRUE(Reports().empty());

  Value bad;
  CallBuiltin(&bad, "ptr", {Undef()});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "PTR argument is undefined");
}

TEST_F(TypeTest, HandleParse) {
  auto parse = [](const char* text, RValue* out) {
    Value arg;
    RValue_SetString(&arg, text);
    CallBuiltin(out, "handle_parse", {arg.v});
  };
  auto index = [](const RValue* v) { return static_cast<int32_t>(static_cast<uint32_t>(v->v64)); };
  auto type = [](const RValue* v) { return static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32); };

  Value missing, bad, unknownType, noValue;
  parse("ref ds_list 3", &missing);
  ASSERT_EQ(RValue_Kind(&missing.v), VALUE_REF);
  EXPECT_EQ(type(&missing.v), 0x2000001u);
  EXPECT_EQ(index(&missing.v), -1);

  // A list in slot 3.
  DsHandleTable& lists = DsTable(DS_TYPE_LIST);
  static int dummy;
  while (lists.m_length <= 3) {
    int32_t slot = DsTable_AllocIndex(&lists);
    lists.m_pEntries[slot] = &dummy;
  }
  Value present;
  parse("ref ds_list 3", &present);
  EXPECT_EQ(index(&present.v), 3);
  lists.m_pEntries[3] = nullptr;

  Value instance, sprite, noone;
  parse("ref instance 999999999", &instance);
  EXPECT_EQ(type(&instance.v), REFTYPE_INSTANCE);
  EXPECT_EQ(index(&instance.v), -4);
  parse("ref instance -4", &noone);
  EXPECT_EQ(index(&noone.v), -4);
  // Every id handed out so far is accepted, live or not; later ones are not.
  Room_SetLastInstanceId(100010);
  for (const auto& c : std::vector<std::pair<const char*, int32_t>>{{"ref instance 100000", 100000},
                                                                    {"ref instance 100010", 100010},
                                                                    {"ref instance 100011", -4},
                                                                    {"ref instance 99999", -4}}) {
    Value handed;
    parse(c.first, &handed);
    EXPECT_EQ(index(&handed.v), c.second) << c.first;
  }
  Room_SetLastInstanceId(0);
  parse("ref sprite spr_missing", &sprite);
  EXPECT_EQ(type(&sprite.v), 0x1000001u);
  EXPECT_EQ(index(&sprite.v), -1);
  // Types that are always valid keep their number.
  Value layer;
  parse("ref layer 17", &layer);
  EXPECT_EQ(index(&layer.v), 17);

  parse("abc", &bad);
  EXPECT_EQ(RValue_Kind(&bad.v), VALUE_UNDEFINED);
  parse("ref nothing 3", &unknownType);
  EXPECT_EQ(RValue_Kind(&unknownType.v), VALUE_UNDEFINED);
  parse("ref ds_list", &noValue);
  EXPECT_EQ(RValue_Kind(&noValue.v), VALUE_UNDEFINED);
}

}  // namespace
