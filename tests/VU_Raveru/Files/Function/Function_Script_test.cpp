#include "VU_Raveru/Files/Function/Function_Script.h"

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "ScriptGame.h"
#include "support/Values.h"

using namespace testvalues;
using scriptgame::ScriptGameTest;
using scriptgame::SumAllowance;
using scriptgame::SumArgc;

namespace {

RValue ScriptRef(int32_t index) { return Ref(REFTYPE_SCRIPT, index); }

void MakeArray(RValue* v, std::vector<double> items) {
  RValue_MakeArray(v, static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) RValue_InitReal(&v->pArr->m_pItems[i], items[i]);
}

TEST_F(ScriptGameTest, ScriptExecuteCallsScriptsBuiltinsAndMethods) {
  ASSERT_TRUE(Start());
  Value bySum;
  CallBuiltin(&bySum, "script_execute", {ScriptRef(100000), Real(1), Real(2)});
  EXPECT_EQ(bySum->val, 3.0);
  EXPECT_EQ(SumArgc(), 2);
  // Constructors may be called while it runs; afterwards the count is back.
  EXPECT_EQ(SumAllowance(), 1);
  EXPECT_EQ(g_PendingConstructions, 0);

  Value byNumber;
  CallBuiltin(&byNumber, "script_execute", {Real(100000)});
  EXPECT_EQ(byNumber->val, 0.0);
  EXPECT_EQ(SumArgc(), 0);

  Value absResult;
  CallBuiltin(&absResult, "script_execute", {Real(Function_FindBuiltin("abs")), Real(-3)});
  EXPECT_EQ(absResult->val, 3.0);

  Value method, byMethod;
  CallBuiltin(&method, "method", {Undef(), Real(100000)});
  ASSERT_EQ(RValue_Kind(&method.v), VALUE_OBJECT);
  CallBuiltin(&byMethod, "script_execute", {method.v, Real(4), Real(5), Real(6)});
  EXPECT_EQ(byMethod->val, 15.0);
  EXPECT_TRUE(Reports().empty());

  Value builtinMethod, viaBuiltinMethod;
  CallBuiltin(&builtinMethod, "method", {Undef(), Real(Function_FindBuiltin("abs"))});
  CallBuiltin(&viaBuiltinMethod, "script_execute", {builtinMethod.v, Real(-8)});
  EXPECT_EQ(viaBuiltinMethod->val, 8.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ScriptGameTest, ScriptExecuteOfANonExistingFunctionIsReported) {
  ASSERT_TRUE(Start());
  // 200000 is not script 0 again; -1 and an index past the builtins name
  // nothing either.
  for (double index : {99999.0, -1.0, 100001.0, 200000.0}) {
    Reports().clear();
    SumArgc() = -1;
    Value result;
    CallBuiltin(&result, "script_execute", {Real(index), Real(1)});
    ASSERT_EQ(Reports().size(), 1u) << index;
    EXPECT_EQ(Reports()[0], "Trying to execute non-existing script.");
    EXPECT_EQ(SumArgc(), -1);
    EXPECT_EQ(RValue_Kind(&result.v), VALUE_UNDEFINED);
  }
}

TEST_F(ScriptGameTest, ScriptExecuteExtTakesItsArgumentsFromAnArray) {
  ASSERT_TRUE(Start());
  Value array;
  MakeArray(&array.v, {1, 2, 3});
  struct Row {
    std::vector<RValue> extra;
    int argc;
    double sum;
  };
  const std::vector<Row> rows = {
      {{}, 3, 6},                      // the whole array
      {{Real(1)}, 2, 5},               // from offset 1
      {{Real(0), Real(2)}, 2, 3},      // two from the start
      {{Real(1), Real(10)}, 2, 5},     // a count past the end is cut
      {{Real(3)}, 0, 0},               // offset at the end: nothing
      {{Real(0), Real(-1)}, 0, 0},     // a negative count passes nothing
  };
  for (const Row& row : rows) {
    std::vector<RValue> args = {ScriptRef(100000), array.v};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    Value result;
    CallBuiltin(&result, "script_execute_ext", args);
    EXPECT_EQ(SumArgc(), row.argc);
    EXPECT_EQ(result->val, row.sum);
  }
  Value onlyFunction;
  CallBuiltin(&onlyFunction, "script_execute_ext", {ScriptRef(100000)});
  EXPECT_EQ(SumArgc(), 0);
  EXPECT_TRUE(Reports().empty());

  Value past;
  CallBuiltin(&past, "script_execute_ext", {ScriptRef(100000), array.v, Real(4)});
  Value before;
  CallBuiltin(&before, "script_execute_ext", {ScriptRef(100000), array.v, Real(-1)});
  Value notArray;
  CallBuiltin(&notArray, "script_execute_ext", {ScriptRef(100000), Real(5)});
  const std::vector<std::string> expected = {"array base offset 4 is out of range 0..3",
                                             "array base offset -1 is out of range 0..3",
                                             "script_execute_ext : argument 2 is not an array"};
  EXPECT_EQ(Reports(), expected);
  // The array is untouched by the copies made for the call.
  EXPECT_EQ(array->pArr->m_refCount, 1);
}

TEST_F(ScriptGameTest, ScriptExistsAndNames) {
  ASSERT_TRUE(Start());
  auto exists = [](RValue v) {
    Value result;
    CallBuiltin(&result, "script_exists", {v});
    return result->val;
  };
  EXPECT_EQ(exists(Real(0)), 1.0);
  EXPECT_EQ(exists(Real(100000)), 1.0);
  EXPECT_EQ(exists(ScriptRef(100000)), 1.0);
  EXPECT_EQ(exists(Real(1)), 0.0);
  EXPECT_EQ(exists(Undef()), 0.0);
  EXPECT_TRUE(Reports().empty());

  auto name = [](RValue v) {
    Value result;
    CallBuiltin(&result, "script_get_name", {v});
    return RValue_Kind(&result.v) == VALUE_STRING ? std::string(RValue_GetString(&result.v)) : "<none>";
  };
  EXPECT_EQ(name(ScriptRef(100000)), "sum");
  EXPECT_EQ(name(Real(5)), g_pBuiltinFunctions[5].m_pName);
  EXPECT_EQ(name(Real(99999)), "<unknown>");
  EXPECT_EQ(name(Real(-1)), "<undefined>");
  EXPECT_EQ(name(Real(100005)), "<undefined>");
  Value method;
  CallBuiltin(&method, "method", {Undef(), Real(100000)});
  EXPECT_EQ(name(method.v), "sum");
}

}  // namespace
