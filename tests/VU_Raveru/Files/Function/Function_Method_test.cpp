#include "VU_Raveru/Files/Function/Function_Method.h"

#include <vector>

#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "support/Runtime.h"
#include "support/Values.h"

using namespace testvalues;

namespace {

std::vector<double>& Seen() {
  static std::vector<double> seen;
  return seen;
}

void Record(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  Seen().clear();
  for (int i = 0; i < argc; ++i) Seen().push_back(RValue_ToReal(&args[i]));
  RValue_AssignReal(result, argc);
}

class MethodTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Language_AddBuiltins();
    Function_Add("record", Record, -1);
    Seen().clear();
  }
  static void MakeArray(RValue* v, std::vector<RValue> items) {
    RValue_MakeArray(v, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) RValue_CopyConstruct(&v->pArr->m_pItems[i], &items[i]);
  }
};

TEST_F(MethodTest, MethodGetIndexAndSelf) {
  int32_t record = Function_FindBuiltin("record");
  Value unbound, again, bound, index, self, none;
  CallBuiltin(&unbound, "method", {Undef(), Real(record)});
  CallBuiltin(&again, "method", {Undef(), Real(record)});
  ASSERT_EQ(RValue_Kind(&unbound.v), VALUE_OBJECT);
  EXPECT_EQ(unbound->pObj, again->pObj);

  CallBuiltin(&index, "method_get_index", {unbound.v});
  ASSERT_EQ(RValue_Kind(&index.v), VALUE_REF);
  EXPECT_EQ(index->v64, static_cast<int64_t>((0x1000005ull << 32) | static_cast<uint32_t>(record)));
  EXPECT_EQ(Method_GetFunctionIndex(unbound->pObj), record);
  CallBuiltin(&none, "method_get_index", {Real(3)});
  EXPECT_EQ(RValue_Kind(&none.v), VALUE_UNDEFINED);

  CallBuiltin(&self, "method_get_self", {unbound.v});
  EXPECT_EQ(RValue_Kind(&self.v), VALUE_UNDEFINED);
  XevObjectBase* target = NewStruct();
  g_pGlobalObject->AddMemberObject("target", target);
  Value targetValue, boundSelf;
  RValue_InitObject(&targetValue.v, target);
  CallBuiltin(&bound, "method", {targetValue.v, Real(record)});
  EXPECT_NE(bound->pObj, unbound->pObj);
  CallBuiltin(&boundSelf, "method_get_self", {bound.v});
  ASSERT_EQ(RValue_Kind(&boundSelf.v), VALUE_OBJECT);
  EXPECT_EQ(boundSelf->pObj, target);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MethodTest, MethodCallWalksTheArrayRange) {
  Value m, array;
  CallBuiltin(&m, "method", {Undef(), Real(Function_FindBuiltin("record"))});
  MakeArray(&array.v, {Real(1), Real(2), Real(3)});
  struct Row {
    std::vector<RValue> extra;
    std::vector<double> seen;
  };
  const std::vector<Row> rows = {
      {{}, {1, 2, 3}},
      {{Real(1)}, {2, 3}},
      {{Real(-1), Real(-2)}, {3, 2}},
      {{Real(1), Real(-5)}, {2, 1}},
      {{Real(3), Real(-1)}, {3}},     // backwards from the end stays inside
      {{Real(-9), Real(2)}, {1, 2}},  // still before the start: from 0
      {{Real(3)}, {}},
  };
  for (const Row& row : rows) {
    std::vector<RValue> args = {m.v, array.v};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    Value result;
    CallBuiltin(&result, "method_call", args);
    EXPECT_EQ(Seen(), row.seen);
  }
  Value noArgs;
  Seen() = {99};
  CallBuiltin(&noArgs, "method_call", {m.v});
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Reports().empty());

  Value a, b;
  CallBuiltin(&a, "method_call", {});
  CallBuiltin(&b, "method_call", {m.v, Real(1)});
  const std::vector<std::string> expected = {"method_call : wrong number of arguments",
                                             "method_call : argument 1 must be an array"};
  EXPECT_EQ(Reports(), expected);
}

TEST_F(MethodTest, WeakReferences) {
  XevObjectBase* live = NewStruct();
  g_pGlobalObject->AddMemberObject("live", live);
  XevObjectBase* dead = NewStruct();
  Value liveValue, deadValue, wLive, wDead;
  RValue_InitObject(&liveValue.v, live);
  RValue_InitObject(&deadValue.v, dead);
  CallBuiltin(&wLive, "weak_ref_create", {liveValue.v});
  CallBuiltin(&wDead, "weak_ref_create", {deadValue.v});
  ASSERT_EQ(RValue_Kind(&wDead.v), VALUE_OBJECT);
  g_pGlobalObject->AddMemberObject("wlive", wLive->pObj);
  g_pGlobalObject->AddMemberObject("wdead", wDead->pObj);
  RValue_InitUndefined(&deadValue.v);
  Collect(4);

  auto alive = [](RValue v) {
    Value result;
    CallBuiltin(&result, "weak_ref_alive", {v});
    return RValue_Kind(&result.v) == VALUE_BOOL ? static_cast<int>(result->val) : -1;
  };
  EXPECT_EQ(alive(wLive.v), 1);
  EXPECT_EQ(alive(wDead.v), 0);
  EXPECT_EQ(alive(Real(5)), -1);

  auto anyAlive = [](std::vector<RValue> args) {
    Value result;
    CallBuiltin(&result, "weak_ref_any_alive", args);
    return RValue_Kind(&result.v) == VALUE_BOOL ? static_cast<int>(result->val) : -1;
  };
  Value mixed, good, onlyDead;
  MakeArray(&mixed.v, {wDead.v, Real(5), wLive.v});
  MakeArray(&good.v, {wDead.v, wLive.v});
  MakeArray(&onlyDead.v, {wDead.v});
  EXPECT_EQ(anyAlive({mixed.v}), -1);
  EXPECT_EQ(anyAlive({good.v}), 1);
  EXPECT_EQ(anyAlive({onlyDead.v}), 0);
  EXPECT_EQ(anyAlive({good.v, Real(1)}), 1);
  EXPECT_EQ(anyAlive({good.v, Real(2)}), -1);
  EXPECT_EQ(anyAlive({good.v, Real(-1), Real(2)}), 0);  // a negative offset shortens the count
  EXPECT_EQ(anyAlive({good.v, Real(0), Real(100)}), 1);  // the count stops at the end
  EXPECT_TRUE(Reports().empty());

  Value e1, e2, e3, e4;
  CallBuiltin(&e1, "weak_ref_create", {});
  CallBuiltin(&e2, "weak_ref_create", {Real(999999999)});
  CallBuiltin(&e3, "weak_ref_any_alive", {Real(1)});
  CallBuiltin(&e4, "weak_ref_alive", {});
  const std::vector<std::string> expected = {
      "incorrect number of arguments to weak_ref_create", "invalid argument passed to weak_ref_create",
      "first argument to weak_ref_any_alive is not an array", "incorrect number of arguments to weak_ref_alive"};
  EXPECT_EQ(Reports(), expected);
}

}  // namespace
