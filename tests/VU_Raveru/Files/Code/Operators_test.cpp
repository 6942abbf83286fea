#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using namespace testvalues;

// What a value should be after an operation.
struct Expect {
  uint32_t kind;
  double real;     // kinds real and bool
  int64_t integer; // kinds int32 and int64
  const char* text;  // kind string
};
Expect R(double d) { return {VALUE_REAL, d, 0, nullptr}; }
Expect I32(int32_t i) { return {VALUE_INT32, 0, i, nullptr}; }
Expect I64(int64_t i) { return {VALUE_INT64, 0, i, nullptr}; }
Expect S(const char* t) { return {VALUE_STRING, 0, 0, t}; }

class OperatorsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fStrictNumberParsing = true;
    g_MathEpsilon = 1e-05;
  }

  static void Check(const RValue* v, const Expect& e) {
    ASSERT_EQ(RValue_Kind(v), e.kind);
    switch (e.kind) {
      case VALUE_REAL:
      case VALUE_BOOL:
        if (std::isnan(e.real))
          EXPECT_TRUE(std::isnan(v->val));
        else
          EXPECT_DOUBLE_EQ(v->val, e.real);
        break;
      case VALUE_INT32:
        EXPECT_EQ(v->v32, e.integer);
        break;
      case VALUE_INT64:
        EXPECT_EQ(v->v64, e.integer);
        break;
      case VALUE_STRING:
        EXPECT_STREQ(RValue_GetStringOrEmpty(v), e.text);
        break;
      default:
        break;
    }
  }

  // A value of the given shape: strings are made fresh.
  struct Operand {
    RValue v;
    const char* text = nullptr;
  };
  static Operand Str(const char* t) { return {Make(VALUE_STRING, 0), t}; }
  static Operand Num(RValue v) { return {v, nullptr}; }
  static void Build(RValue* out, const Operand& o) {
    *out = o.v;
    if (o.text) {
      out->kind = VALUE_UNDEFINED;
      RValue_SetString(out, o.text);
    }
  }
};

struct OpCase {
  const char* name;
  RValue* (*op)(RValue*, const RValue*);
  const char* leftText;
  RValue left;
  const char* rightText;
  RValue right;
  Expect expected;
  const char* report;
};

TEST_F(OperatorsTest, InPlaceKindRules) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const OpCase cases[] = {
      // +=
      {"real+int32", RValue_AddAssign, nullptr, Real(1.5), nullptr, Int32(2), R(3.5), ""},
      {"real+string", RValue_AddAssign, nullptr, Real(1.5), "2", {}, R(3.5), ""},
      {"bool+real", RValue_AddAssign, nullptr, Bool(true), nullptr, Real(1), R(2), ""},
      {"int32+int32 wraps", RValue_AddAssign, nullptr, Int32(INT32_MAX), nullptr, Int32(1), I32(INT32_MIN), ""},
      {"int32+real", RValue_AddAssign, nullptr, Int32(2), nullptr, Real(0.5), R(2.5), ""},
      {"int32+int64", RValue_AddAssign, nullptr, Int32(-2), nullptr, Int64(1LL << 40), I64((1LL << 40) - 2),
       ""},
      {"int32+bool", RValue_AddAssign, nullptr, Int32(2), nullptr, Bool(true), I32(3), ""},
      {"int64+real", RValue_AddAssign, nullptr, Int64(2), nullptr, Real(0.25), R(2.25), ""},
      {"int64+int32 wraps", RValue_AddAssign, nullptr, Int64(INT64_MAX), nullptr, Int32(1), I64(INT64_MIN),
       ""},
      {"string+string", RValue_AddAssign, "ab", {}, "cd", {}, S("abcd"), ""},
      {"string+number", RValue_AddAssign, "ab", {}, nullptr, Int32(1), S("ab"),
       "unable to add a number to string"},
      {"undefined+int32", RValue_AddAssign, nullptr, Undef(), nullptr, Int32(1), {VALUE_UNDEFINED, 0, 0, nullptr},
       "invalid type for += lhs=undefined (type=5), rhs=1 (type=7)"},
      // -=
      {"string-int32", RValue_SubAssign, "10", {}, nullptr, Int32(4), R(6), ""},
      {"int32-int32 wraps", RValue_SubAssign, nullptr, Int32(INT32_MIN), nullptr, Int32(1), I32(INT32_MAX), ""},
      {"int32-int64", RValue_SubAssign, nullptr, Int32(1), nullptr, Int64(3), I64(-2), ""},
      {"int64-real", RValue_SubAssign, nullptr, Int64(3), nullptr, Real(0.5), R(2.5), ""},
      {"ptr-int32", RValue_SubAssign, nullptr, Make(VALUE_PTR, 0), nullptr, Int32(2),
       {VALUE_PTR, 0, 0, nullptr}, "invalid type for -= lhs=null (type=3), rhs=2 (type=7)"},
      // *=
      {"int32*int64", RValue_MulAssign, nullptr, Int32(-3), nullptr, Int64(2), I64(-6), ""},
      {"int32*int32 wraps", RValue_MulAssign, nullptr, Int32(65536), nullptr, Int32(65536), I32(0), ""},
      {"int32*real", RValue_MulAssign, nullptr, Int32(3), nullptr, Real(0.5), R(1.5), ""},
      {"int64*int32", RValue_MulAssign, nullptr, Int64(1LL << 40), nullptr, Int32(-2), I64(-(1LL << 41)), ""},
      {"real*string", RValue_MulAssign, nullptr, Real(2), "ab", {}, S("abab"), ""},
      {"int32*string", RValue_MulAssign, nullptr, Int32(3), "x", {}, S("xxx"), ""},
      {"int64*string", RValue_MulAssign, nullptr, Int64(2), "yz", {}, S("yzyz"), ""},
      {"string*int32", RValue_MulAssign, "ab", {}, nullptr, Int32(2), S("ab"),
       "invalid type for *= lhs=ab (type=1), rhs=2 (type=7)"},
      // /=
      {"int32/int64", RValue_DivAssign, nullptr, Int32(-7), nullptr, Int64(2), I64(-3), ""},
      {"int32/int32", RValue_DivAssign, nullptr, Int32(7), nullptr, Int32(2), I32(3), ""},
      {"int32/int32 zero", RValue_DivAssign, nullptr, Int32(7), nullptr, Int32(0), I32(7), "divide by zero"},
      {"int64/int32 zero", RValue_DivAssign, nullptr, Int64(7), nullptr, Int32(0), I64(7), "divide by zero"},
      {"int32 min/-1", RValue_DivAssign, nullptr, Int32(INT32_MIN), nullptr, Int32(-1), I32(INT32_MIN), ""},
      {"int64 min/-1", RValue_DivAssign, nullptr, Int64(INT64_MIN), nullptr, Int64(-1), I64(INT64_MIN), ""},
      {"int32/real", RValue_DivAssign, nullptr, Int32(1), nullptr, Real(4), R(0.25), ""},
      {"real/zero", RValue_DivAssign, nullptr, Real(1), nullptr, Int32(0), R(INFINITY), ""},
      {"real/ptr", RValue_DivAssign, nullptr, Real(1), nullptr, Make(VALUE_PTR, 0), R(1),
       "invalid type for /= lhs=1 (type=0), rhs=null (type=3)"},
      {"string/real", RValue_DivAssign, "9", {}, nullptr, Real(2), R(4.5), ""},
      // %=
      {"int32%int64", RValue_ModAssign, nullptr, Int32(-7), nullptr, Int64(2), I64(-1), ""},
      {"int32%int32", RValue_ModAssign, nullptr, Int32(-7), nullptr, Int32(3), I32(-1), ""},
      {"int32%int32 zero", RValue_ModAssign, nullptr, Int32(7), nullptr, Int32(0), I32(7),
       "unable to mod by 0"},
      {"int64 min%-1", RValue_ModAssign, nullptr, Int64(INT64_MIN), nullptr, Int64(-1), I64(0), ""},
      {"int32 min%-1", RValue_ModAssign, nullptr, Int32(INT32_MIN), nullptr, Int32(-1), I32(0), ""},
      {"real%real zero", RValue_ModAssign, nullptr, Real(7), nullptr, Real(0.0), R(nan), "unable to mod by 0"},
      {"real%nan", RValue_ModAssign, nullptr, Real(7), nullptr, Real(nan), R(nan), "unable to mod by 0"},
      {"real%int32", RValue_ModAssign, nullptr, Real(7.5), nullptr, Int32(2), R(1.5), ""},
      {"string%int32", RValue_ModAssign, "7", {}, nullptr, Int32(4), R(3), ""},
      {"bool%real", RValue_ModAssign, nullptr, Bool(true), nullptr, Real(2), R(1), ""},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Value left, right;
    Build(&left, c.leftText ? Str(c.leftText) : Num(c.left));
    Build(&right, c.rightText ? Str(c.rightText) : Num(c.right));
    RValue* out = c.op(&left, &right);
    EXPECT_EQ(out, &left);
    Check(&left, c.expected);
    EXPECT_EQ(TakeReport(), c.report);
  }
}

TEST_F(OperatorsTest, ConstantShapesPromoteDifferently) {
  Value r;
  RValue i = Int32(41);
  // value op int constant: the constant is an int32.
  RValue_AddInt(&r, &i, 1);
  Check(&r, I32(42));
  RValue_Destroy(&r);
  // int constant op value: the constant is a real.
  RValue_IntAdd(&r, 5, &i);
  Check(&r, R(46));
  RValue_Destroy(&r);
  RValue_SubFloat(&r, &i, 0.5f);
  Check(&r, R(40.5));
  RValue_Destroy(&r);
  RValue_RealSub(&r, 1.0, &i);
  Check(&r, R(-40));
  RValue_Destroy(&r);
  RValue_IntMul(&r, 2, &i);
  Check(&r, R(82));
  RValue_Destroy(&r);
  RValue_MulInt(&r, &i, 2);
  Check(&r, I32(82));
  RValue_Destroy(&r);
  RValue_ModInt(&r, &i, 5);
  Check(&r, I32(1));
  RValue_Destroy(&r);
  RValue_DivReal(&r, &i, 2.0);
  Check(&r, R(20.5));
  RValue_Destroy(&r);

  Value ab;
  RValue_SetString(&ab, "ab");
  RValue_RealMul(&r, 2, &ab);
  Check(&r, S("abab"));
  RValue_Destroy(&r);
  // The left value of a thin form is untouched.
  RValue_Add(&r, &ab, &ab);
  Check(&r, S("abab"));
  Check(&ab, S("ab"));
  EXPECT_EQ(ab->pStr->m_refCount, 1);
  RValue_Destroy(&r);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OperatorsTest, AddAssignIntAndReal) {
  Value s;
  RValue_SetString(&s, "ab");
  RValue_AddAssignInt(&s, 1);
  Check(&s, S("ab"));
  EXPECT_EQ(TakeReport(), "unable to add a number to string");
  RValue_AddAssignReal(&s, 1.0);
  EXPECT_EQ(TakeReport(), "unable to add a number to string");

  RValue i = Int32(INT32_MAX);
  RValue_AddAssignInt(&i, 1);
  Check(&i, I32(INT32_MIN));
  RValue j = Int32(1);
  RValue_AddAssignReal(&j, 0.5);
  Check(&j, R(1.5));
  RValue k = Int64(1);
  RValue_AddAssignInt(&k, -3);
  Check(&k, I64(-2));
  RValue_AddAssignReal(&k, 0.5);
  Check(&k, R(-1.5));
  RValue b = Bool(true);
  RValue_AddAssignInt(&b, 2);
  Check(&b, R(3));
  EXPECT_TRUE(Reports().empty());

  RValue u = Undef();
  RValue_AddAssignInt(&u, 3);
  EXPECT_EQ(TakeReport(), "invalid type for += lhs=undefined (type=5), rhs=3 (type=0)");
  RValue_AddAssignReal(&u, 2.5);
  EXPECT_EQ(TakeReport(), "invalid type for += lhs=undefined (type=5), rhs=2.50 (type=0)");
}

TEST_F(OperatorsTest, IncrementsAndDecrements) {
  Value s;
  RValue_SetString(&s, "41");
  RValue_Increment(&s);
  Check(&s, R(42));

  RValue i = Int32(INT32_MAX), l = Int64(INT64_MIN), b = Bool(true), r = Real(0.5);
  RValue_Increment(&i);
  Check(&i, I32(INT32_MIN));
  RValue_Decrement(&l);
  Check(&l, I64(INT64_MAX));
  RValue_Increment(&b);
  Check(&b, R(2));
  RValue_Decrement(&r);
  Check(&r, R(-0.5));
  EXPECT_TRUE(Reports().empty());

  RValue u = Undef();
  RValue_Increment(&u);
  EXPECT_EQ(TakeReport(), "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)");
  RValue_Decrement(&u);
  EXPECT_EQ(TakeReport(), "invalid type for -- lhs=undefined (type=5), rhs=undefined (type=5)");

  Value old;
  RValue_SetString(&s, "7");
  RValue_PostIncrement(&old.v, &s);
  Check(&old, S("7"));
  Check(&s, R(8));
  RValue_Destroy(&old.v);
  RValue n = Int32(3);
  RValue_PostDecrement(&old.v, &n);
  Check(&old, I32(3));
  Check(&n, I32(2));
}

TEST_F(OperatorsTest, Comparisons) {
  RValue a = Real(0.1), b = Real(0.2), sum;
  RValue_Add(&sum, &a, &b);
  EXPECT_TRUE(RValue_EqualsReal(&sum, 0.3));
  EXPECT_FALSE(RValue_NotEquals(&sum, &sum));
  RValue one = Real(1), near = Real(1.00002);
  EXPECT_FALSE(RValue_Equals(&one, &near));
  EXPECT_TRUE(RValue_Less(&one, &near));
  EXPECT_TRUE(RValue_LessEqual(&one, &near));
  EXPECT_FALSE(RValue_Greater(&one, &near));
  EXPECT_TRUE(RValue_GreaterEqual(&near, &one));

  RValue nan = Real(NAN);
  EXPECT_FALSE(RValue_Equals(&nan, &nan));
  EXPECT_TRUE(RValue_NotEquals(&nan, &nan));
  EXPECT_FALSE(RValue_Less(&nan, &nan));
  EXPECT_FALSE(RValue_LessEqual(&nan, &nan));
  EXPECT_FALSE(RValue_Greater(&nan, &nan));
  EXPECT_FALSE(RValue_GreaterEqual(&nan, &nan));

  RValue u = Undef();
  EXPECT_FALSE(RValue_EqualsInt(&u, 0));
  EXPECT_TRUE(RValue_NotEqualsInt(&u, 0));
  EXPECT_FALSE(RValue_LessInt(&u, 0));
  EXPECT_FALSE(RValue_LessEqualInt(&u, 0));
  EXPECT_FALSE(RValue_GreaterInt(&u, 0));
  EXPECT_FALSE(RValue_GreaterEqualInt(&u, 0));
  EXPECT_FALSE(RValue_RealLess(0, &u));
  EXPECT_FALSE(RValue_RealGreaterEqual(0, &u));

  // An int constant compares as a real (single precision against int32),
  // an int64 constant as an int64.
  RValue big = Int32(16777217);
  EXPECT_TRUE(RValue_EqualsReal(&big, 16777216.0));
  EXPECT_FALSE(RValue_EqualsInt64(&big, 16777216));
  RValue l = Int64(-5);
  EXPECT_TRUE(RValue_LessInt64(&l, -4));
  EXPECT_TRUE(RValue_LessEqualInt64(&l, -5));
  EXPECT_TRUE(RValue_GreaterEqualInt64(&l, -5));
  EXPECT_FALSE(RValue_NotEqualsInt64(&l, -5));
  EXPECT_TRUE(RValue_RealEquals(-5, &l));
  EXPECT_TRUE(RValue_RealNotEquals(-4, &l));
  EXPECT_TRUE(RValue_RealGreater(-4, &l));
  EXPECT_TRUE(RValue_GreaterReal(&l, -5.5));
  EXPECT_TRUE(RValue_LessReal(&l, -4.5));
  EXPECT_TRUE(RValue_LessEqualReal(&l, -5));
  EXPECT_TRUE(RValue_GreaterEqualReal(&l, -5));

  Value ten;
  RValue_SetString(&ten, "10");
  EXPECT_TRUE(RValue_EqualsInt(&ten, 10));
  EXPECT_TRUE(Reports().empty());

  Value arr;
  RValue_MakeArray(&arr, 1);
  RValue five = Real(5);
  EXPECT_FALSE(RValue_Less(&arr, &five));
  EXPECT_EQ(TakeReport(), "Illegal array use");
  EXPECT_TRUE(RValue_NotEquals(&arr, &five));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OperatorsTest, EpsilonIsReadAtEachComparison) {
  RValue one = Real(1);
  EXPECT_FALSE(RValue_EqualsReal(&one, 1.05));
  g_MathEpsilon = 0.1;
  EXPECT_TRUE(RValue_EqualsReal(&one, 1.05));
  EXPECT_FALSE(RValue_LessReal(&one, 1.05));
  EXPECT_TRUE(RValue_LessEqualReal(&one, 1.05));
}

// A report that throws, as a script exception would.
struct ThrownReport : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST_F(OperatorsTest, ThrowingReportsLeaveNoReferencesBehind) {
  Error_SetReportHook([](const char* m) { throw ThrownReport(m); });
  Value ab;
  RValue_SetString(&ab, "ab");
  ASSERT_EQ(ab->pStr->m_refCount, 1);

  RValue result;
  result.flags = 0;
  EXPECT_THROW(RValue_MulInt(&result, &ab, 2), ThrownReport);
  EXPECT_EQ(ab->pStr->m_refCount, 1);
  EXPECT_EQ(RValue_Kind(&result), VALUE_UNDEFINED);

  RValue undef = Undef();
  EXPECT_THROW(RValue_Add(&result, &ab, &undef), ThrownReport);
  EXPECT_EQ(ab->pStr->m_refCount, 1);

  // ++ on a text that is no number: the old value's copy is dropped.
  Value word;
  RValue_SetString(&word, "abc");
  EXPECT_THROW(RValue_PostIncrement(&result, &word), ThrownReport);
  EXPECT_EQ(word->pStr->m_refCount, 1);
  EXPECT_EQ(RValue_Kind(&result), VALUE_UNDEFINED);

  RValue u = Undef();
  EXPECT_THROW(RValue_AddAssignReal(&u, 1.0), ThrownReport);
  EXPECT_EQ(RValue_Kind(&u), VALUE_UNDEFINED);
  Error_SetReportHook(nullptr);
}

}  // namespace
