#include <cmath>
#include <string>

#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using namespace testvalues;

constexpr double kEps = 1e-05;

class CompareTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fStrictNumberParsing = true;
  }
  // A string value: null text makes a value without a record.
  struct Str : Value {
    explicit Str(const char* text) {
      if (text) RValue_SetString(&v, text);
      else v.kind = VALUE_STRING;
    }
  };
};

TEST_F(CompareTest, Numbers) {
  const struct {
    const char* name;
    RValue a, b;
    int32_t expected;
  } cases[] = {
      {"0.1+0.2 vs 0.3", Real(0.1 + 0.2), Real(0.3), 0},
      {"1 vs 1.00002", Real(1), Real(1.00002), -1},
      {"2 vs 1", Real(2), Real(1), 1},
      {"nan vs nan", Real(NAN), Real(NAN), -2},
      {"nan vs 1", Real(NAN), Real(1), -2},
      {"inf vs inf", Real(INFINITY), Real(INFINITY), 0},
      {"inf vs -inf", Real(INFINITY), Real(-INFINITY), 1},
      {"-inf vs -inf", Real(-INFINITY), Real(-INFINITY), 0},
      {"real vs bool", Real(1), Bool(true), 0},
      {"bool vs bool", Bool(false), Bool(true), -1},
      {"int32 vs real, single precision", Int32(16777217), Real(16777216), 0},
      {"real vs int32, single precision", Real(16777216), Int32(16777217), 0},
      {"int64 vs real, double precision", Int64(16777217), Real(16777216), 1},
      {"real vs int64", Real(16777216), Int64(16777217), -1},
      {"nan vs int32", Real(NAN), Int32(0), 1},
      {"int32 vs nan", Int32(0), Real(NAN), 1},
      {"nan vs int64", Real(NAN), Int64(0), 1},
      {"int32 extremes", Int32(-2000000000), Int32(2000000000), -1},
      {"int32 vs int64", Int32(-1), Int64(0x100000000LL), -1},
      {"int64 vs int32", Int64(0x100000000LL), Int32(5), 1},
      {"int64 pair", Int64(INT64_MIN), Int64(INT64_MAX), -1},
      {"bool vs int32", Bool(true), Int32(1), 0},
      {"int32 vs bool", Int32(0), Bool(true), -1},
      {"bool vs int64", Bool(true), Int64(2), -1},
      {"int64 vs bool", Int64(1), Bool(true), 0},
      {"ref vs int32 uses the low half", Ref(0x1000001, 7), Int32(7), 0},
      {"ref vs real", Ref(0x1000001, 7), Real(7), 0},
      {"ref vs ref uses all bits", Ref(0x1000001, 7), Ref(0x1000002, 7), -1},
      {"ref vs same ref", Ref(0x1000001, 7), Ref(0x1000001, 7), 0},
      {"marks in the kind word are ignored", Make(0x80000000u | VALUE_INT32, 4), Int32(4), 0},
      {"huge real vs int32", Real(1e300), Int32(1), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RValue_Compare(&c.a, &c.b, kEps, false), c.expected) << c.name;
    EXPECT_EQ(RValue_Compare(&c.a, &c.b, kEps, true), c.expected) << c.name;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CompareTest, UndefinedAndUnset) {
  RValue u = Make(VALUE_UNDEFINED, 0), zero = Real(0), unset = Make(VALUE_UNSET, 0), p = Make(VALUE_PTR, 0);
  Str empty("");
  EXPECT_EQ(RValue_Compare(&u, &zero, kEps, false), -2);
  EXPECT_EQ(RValue_Compare(&zero, &u, kEps, true), -2);
  EXPECT_EQ(RValue_Compare(&u, &u, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&u, &empty.v, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&empty.v, &u, kEps, false), 1);
  EXPECT_TRUE(Reports().empty());

  EXPECT_EQ(RValue_Compare(&unset, &zero, kEps, false), 0);
  EXPECT_EQ(TakeReport(), "Cannot compare unset variables");
  EXPECT_EQ(RValue_Compare(&zero, &unset, kEps, false), 0);
  EXPECT_EQ(TakeReport(), "Cannot compare unset variables");
  EXPECT_EQ(RValue_Compare(&unset, &unset, kEps, true), 0);
  EXPECT_EQ(TakeReport(), "Cannot compare unset variables");
  // Unset against a string or a pointer is no unset pair.
  EXPECT_EQ(RValue_Compare(&unset, &empty.v, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&p, &unset, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&unset, &u, kEps, false), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CompareTest, Strings) {
  Str ten("10"), hex("0x10"), abc("abc"), abd("abd"), empty(""), none(nullptr), B("B"), a("a"), t("true"),
      yes("yes"), big("12345678901234567");
  RValue n10 = Real(10), n16 = Real(16), i10 = Int32(10), l = Int64(12345678901234567LL), bt = Bool(true);
  EXPECT_EQ(RValue_Compare(&ten.v, &n10, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&n10, &ten.v, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&hex.v, &n16, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&ten.v, &i10, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&big.v, &l, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&t.v, &bt, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&bt, &t.v, kEps, false), 0);
  RValue n9 = Real(9), i11 = Int32(11);
  EXPECT_EQ(RValue_Compare(&ten.v, &n9, kEps, true), 1);
  EXPECT_EQ(RValue_Compare(&n9, &ten.v, kEps, true), -1);
  EXPECT_EQ(RValue_Compare(&ten.v, &i11, kEps, true), -1);
  EXPECT_EQ(RValue_Compare(&i11, &ten.v, kEps, true), 1);
  EXPECT_TRUE(Reports().empty());

  EXPECT_EQ(RValue_Compare(&abc.v, &n10, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&yes.v, &bt, kEps, false), 1);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(RValue_Compare(&abc.v, &n10, kEps, true), 1);
  EXPECT_EQ(TakeReport(), "unable to convert string \"abc\" to float");
  EXPECT_EQ(RValue_Compare(&i10, &abc.v, kEps, true), 1);
  EXPECT_EQ(TakeReport(), "unable to convert string \"abc\" to int64");
  EXPECT_EQ(RValue_Compare(&yes.v, &bt, kEps, true), 1);
  EXPECT_EQ(TakeReport(), "unable to convert string \"yes\" to bool");

  EXPECT_EQ(RValue_Compare(&abc.v, &abd.v, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&abd.v, &abc.v, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&abc.v, &abc.v, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&B.v, &a.v, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&abc.v, &empty.v, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&empty.v, &abc.v, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&empty.v, &none.v, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&none.v, &a.v, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&a.v, &none.v, kEps, false), 1);
  Str hi("\xC3\xA9"), lo("z");
  EXPECT_EQ(RValue_Compare(&lo.v, &hi.v, kEps, false), -1);  // bytes compare unsigned
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CompareTest, ArraysStructsAndPointers) {
  Value arr, other, same;
  RValue_MakeArray(&arr, 1);
  RValue_MakeArray(&other, 1);
  RValue_Assign(&same, &arr);
  RValue five = Real(5), u = Make(VALUE_UNDEFINED, 0), nullArray = Make(VALUE_ARRAY, 0);
  EXPECT_EQ(RValue_Compare(&arr, &same, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&arr, &other, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&nullArray, &nullArray, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&arr, &u, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&u, &nullArray, kEps, false), 0);
  EXPECT_EQ(RValue_Compare(&arr, &five, kEps, false), 1);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(RValue_Compare(&arr, &five, kEps, true), 1);
  EXPECT_EQ(TakeReport(), "Illegal array use");
  EXPECT_EQ(RValue_Compare(&five, &arr, kEps, true), 1);
  EXPECT_EQ(TakeReport(), "Illegal array use");

  Value s1, s2;
  RValue_InitObject(&s1, NewStruct());
  RValue_InitObject(&s2, NewStruct());
  EXPECT_EQ(RValue_Compare(&s1, &s1, kEps, false), 0);
  int32_t r = RValue_Compare(&s1, &s2, kEps, false);
  EXPECT_EQ(r, s1->pObj < s2->pObj ? 1 : -1);
  EXPECT_EQ(RValue_Compare(&s2, &s1, kEps, false), -r);
  EXPECT_EQ(RValue_Compare(&five, &s1, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&s1, &five, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&s1, &u, kEps, false), -2);

  RValue p1 = Make(VALUE_PTR, 0x1000), p2 = Make(VALUE_PTR, 0x2000);
  EXPECT_EQ(RValue_Compare(&p1, &p2, kEps, false), 1);
  EXPECT_EQ(RValue_Compare(&p2, &p1, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&five, &p1, kEps, false), -1);
  EXPECT_EQ(RValue_Compare(&p1, &five, kEps, false), 1);
  RValue v3 = Make(VALUE_VEC3, 0);
  EXPECT_EQ(RValue_Compare(&v3, &v3, kEps, false), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CompareTest, SortComparatorsAndTheTwoTolerances) {
  RValue u = Make(VALUE_UNDEFINED, 0), zero = Real(0), one = Real(1), two = Real(2);
  EXPECT_EQ(ArraySort_CompareAscending(&u, &zero), -2);
  EXPECT_EQ(ArraySort_CompareDescending(&u, &zero), 2);
  EXPECT_EQ(ArraySort_CompareAscending(&one, &two), -1);
  EXPECT_EQ(ArraySort_CompareDescending(&one, &two), 1);
  // The math epsilon is what the comparators use; data structures use a
  // much finer precision.
  RValue a = Real(1), b = Real(1.000001);
  EXPECT_EQ(ArraySort_CompareAscending(&a, &b), 0);
  EXPECT_EQ(RValue_Compare(&a, &b, 1e-08, false), -1);
}

}  // namespace
