#include <cstring>

#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "tests/VU_Raveru/Files/Code/VM_Harness.h"

namespace {

// One operand pushed by its type code.
struct Item {
  uint8_t type;
  double number;
  const char* text;
};

void PushItem(Bytecode& b, datafile::DataFileWriter& w, const Item& item) {
  switch (item.type) {
    case Bytecode::kInt: b.PushInt(static_cast<int32_t>(item.number)); break;
    case Bytecode::kLong: b.PushLong(static_cast<int64_t>(item.number)); break;
    case Bytecode::kBool: b.PushBool(item.number != 0); break;
    case Bytecode::kString: b.PushString(w.AddString(item.text)); break;
    case Bytecode::kVar: b.PushDouble(item.number); b.Conv(Bytecode::kDouble, Bytecode::kVar); break;
    default: b.PushDouble(item.number); break;
  }
}

struct ArithCase {
  const char* name;
  uint8_t op;
  Item left, right;
  uint8_t resultType;  // type of the item the operator leaves
  double expected;
  const char* expectedText;  // for string results
};

TEST_F(VMTest, OperatorsByTypePair) {
  const double inf = INFINITY;
  const ArithCase cases[] = {
      {"int add", Bytecode::kOpAdd, {2, 2}, {2, 3}, Bytecode::kInt, 5, nullptr},
      {"int wraps", Bytecode::kOpAdd, {2, 2147483647}, {2, 1}, Bytecode::kInt, -2147483648.0, nullptr},
      {"int div truncates", Bytecode::kOpDiv, {2, 7}, {2, 2}, Bytecode::kInt, 3, nullptr},
      {"real rem", Bytecode::kOpRem, {0, 7.5}, {2, 2}, Bytecode::kDouble, 3, nullptr},
      {"int mod sign", Bytecode::kOpMod, {2, -7}, {2, 2}, Bytecode::kInt, -1, nullptr},
      {"real mod", Bytecode::kOpMod, {0, 7.5}, {2, 2}, Bytecode::kDouble, 1.5, nullptr},
      {"real div by zero", Bytecode::kOpDiv, {0, 1}, {0, 0}, Bytecode::kDouble, inf, nullptr},
      {"int plus string", Bytecode::kOpAdd, {2, 5}, {6, 0, "3"}, Bytecode::kInt, 8, nullptr},
      {"real plus string truncated", Bytecode::kOpAdd, {0, 1.5}, {6, 0, "2.7"}, Bytecode::kDouble, 3.5, nullptr},
      {"strings join", Bytecode::kOpAdd, {6, 0, "ab"}, {6, 0, "cd"}, Bytecode::kString, 0, "abcd"},
      {"string repeated", Bytecode::kOpMul, {2, 3}, {6, 0, "ab"}, Bytecode::kString, 0, "ababab"},
      {"int shift by 33", Bytecode::kOpShl, {2, 1}, {2, 33}, Bytecode::kInt, 2, nullptr},
      {"long minus int", Bytecode::kOpSub, {3, 10}, {2, 4}, Bytecode::kLong, 6, nullptr},
      {"vars multiply", Bytecode::kOpMul, {5, 1.5}, {5, 4}, Bytecode::kVar, 6, nullptr},
      {"var minus int", Bytecode::kOpSub, {5, 10}, {2, 4}, Bytecode::kVar, 6, nullptr},
      {"bool and", Bytecode::kOpAnd, {4, 1}, {4, 0}, Bytecode::kBool, 0, nullptr},
      {"real xor", Bytecode::kOpXor, {0, 6}, {0, 3}, Bytecode::kDouble, 5, nullptr},
  };
  datafile::DataFileWriter w;
  for (const ArithCase& c : cases) {
    Bytecode b;
    PushItem(b, w, c.left);
    PushItem(b, w, c.right);
    b.Op(c.op, c.right.type, c.left.type);
    if (c.resultType != Bytecode::kVar) b.Conv(c.resultType, Bytecode::kVar);
    b.Ret(Bytecode::kVar);
    w.AddScript(c.name, static_cast<int32_t>(w.AddCode(c.name, b)));
  }
  ASSERT_TRUE(Load(w));
  // The threaded loop, then the plain one that runs while a debugger is
  // connected: both follow the one table.
  for (bool debugger : {false, true}) {
    SCOPED_TRACE(debugger ? "debugger loop" : "threaded loop");
    g_VMDebugger.m_fConnected = debugger;
    for (size_t i = 0; i < std::size(cases); ++i) {
      const ArithCase& c = cases[i];
      RValue r = Run(static_cast<int32_t>(i));
      if (c.expectedText) {
        ASSERT_EQ(RValue_Kind(&r), VALUE_STRING) << c.name;
        EXPECT_STREQ(RValue_GetStringOrEmpty(&r), c.expectedText) << c.name;
      } else {
        EXPECT_EQ(RValue_ToReal(&r), c.expected) << c.name;
      }
      RValue_Destroy(&r);
    }
  }
  g_VMDebugger.m_fConnected = false;
  EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

struct CompareCase {
  const char* name;
  Item left, right;
  uint8_t kind;
  bool expected;
};

TEST_F(VMTest, ComparisonsUseTheEpsilon) {
  const double nan = NAN, inf = INFINITY;
  const CompareCase cases[] = {
      {"0.1+0.2 == 0.3", {0, 0.1 + 0.2}, {0, 0.3}, Bytecode::kEqual, true},
      {"1 < 1.000001", {0, 1}, {0, 1.000001}, Bytecode::kLess, false},
      {"1 <= 1.000001", {0, 1.000001}, {0, 1}, Bytecode::kLessEqual, true},
      {"NaN == NaN", {0, nan}, {0, nan}, Bytecode::kEqual, false},
      {"NaN != NaN", {0, nan}, {0, nan}, Bytecode::kNotEqual, true},
      {"inf == inf", {0, inf}, {0, inf}, Bytecode::kEqual, true},
      {"ints exact", {2, 3}, {3, 3}, Bytecode::kEqual, true},
      {"strings ordered", {6, 0, "abc"}, {6, 0, "abd"}, Bytecode::kLess, true},
      {"string and number", {6, 0, "2"}, {0, 2}, Bytecode::kEqual, true},
      {"no number unequal", {6, 0, "x"}, {0, 2}, Bytecode::kNotEqual, true},
      {"vars greater", {5, 3}, {5, 2}, Bytecode::kGreater, true},
      // A difference of exactly the epsilon (1e-05) still counts as equal.
      {"epsilon apart <=", {0, 1e-05}, {0, 0}, Bytecode::kLessEqual, true},
      {"epsilon apart >", {0, 1e-05}, {0, 0}, Bytecode::kGreater, false},
  };
  datafile::DataFileWriter w;
  for (const CompareCase& c : cases) {
    Bytecode b;
    PushItem(b, w, c.left);
    PushItem(b, w, c.right);
    b.Set(c.kind, c.right.type, c.left.type);
    b.Conv(Bytecode::kBool, Bytecode::kVar);
    b.Ret(Bytecode::kVar);
    w.AddScript(c.name, static_cast<int32_t>(w.AddCode(c.name, b)));
  }
  ASSERT_TRUE(Load(w));
  for (bool debugger : {false, true}) {
    SCOPED_TRACE(debugger ? "debugger loop" : "threaded loop");
    g_VMDebugger.m_fConnected = debugger;
    for (size_t i = 0; i < std::size(cases); ++i) {
      RValue r = Run(static_cast<int32_t>(i));
      EXPECT_EQ(RValue_Kind(&r), VALUE_BOOL) << cases[i].name;
      EXPECT_EQ(RValue_ToBool(&r), cases[i].expected) << cases[i].name;
    }
  }
  g_VMDebugger.m_fConnected = false;
  EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(VMTest, ConversionsAndUnaryOperators) {
  datafile::DataFileWriter w;
  auto add = [&](const char* name, const std::function<void(Bytecode&)>& body) {
    Bytecode b;
    body(b);
    b.Ret(Bytecode::kVar);
    w.AddScript(name, static_cast<int32_t>(w.AddCode(name, b)));
  };
  add("half is false", [](Bytecode& b) { b.PushDouble(0.5); b.Conv(0, 4); b.Conv(4, 5); });
  add("over half is true", [](Bytecode& b) { b.PushDouble(0.51); b.Conv(0, 4); b.Conv(4, 5); });
  add("int to text", [](Bytecode& b) { b.PushInt(42); b.Conv(2, 6); b.Conv(6, 5); });
  add("neg var", [](Bytecode& b) { b.PushDouble(2.5); b.Conv(0, 5); b.Op(Bytecode::kOpNeg, 5); });
  add("not int", [](Bytecode& b) { b.PushInt(0); b.Op(Bytecode::kOpNot, 2); b.Conv(2, 5); });
  add("long stays long", [](Bytecode& b) { b.PushLong(1ll << 40); b.Conv(3, 5); });
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_FALSE(RValue_ToBool(&r));
  r = Run(1);
  EXPECT_TRUE(RValue_ToBool(&r));
  r = Run(2);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "42");
  RValue_Destroy(&r);
  r = Run(3);
  EXPECT_EQ(r.val, -2.5);
  r = Run(4);
  EXPECT_EQ(RValue_ToReal(&r), -1.0);
  r = Run(5);
  EXPECT_EQ(RValue_Kind(&r), VALUE_INT64);
  EXPECT_EQ(r.v64, 1ll << 40);
}

struct FatalCase {
  uint8_t op;
  uint8_t type;
  const char* message;
};

TEST_F(VMTest, IntegerDivisionByZeroIsFatal) {
  const FatalCase cases[] = {{Bytecode::kOpDiv, 2, "DoDiv :: Divide by zero"},
                             {Bytecode::kOpRem, 2, "DoRem :: Divide by zero"},
                             {Bytecode::kOpMod, 2, "DoMod :: Divide by zero"},
                             {Bytecode::kOpDiv, 3, "DoDiv :: Divide by zero"}};
  for (const FatalCase& c : cases) {
    datafile::DataFileWriter w;
    Bytecode b;
    if (c.type == 3) {
      b.PushLong(7);
      b.PushLong(0);
    } else {
      b.PushInt(7);
      b.PushInt(0);
    }
    b.Op(c.op, c.type, c.type);
    b.Conv(c.type, 5);
    b.Ret(5);
    w.AddScript("div", static_cast<int32_t>(w.AddCode("div", b)));
    ASSERT_TRUE(Load(w));
    EXPECT_EXIT(
        {
          Error_SetReportHook([](const char* m) { fputs(m, stderr); });
          Run(0);
        },
        ::testing::ExitedWithCode(255), c.message);
  }
}

}  // namespace
