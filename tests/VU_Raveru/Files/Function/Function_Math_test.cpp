// Math builtins through the builtin table, and the direct entry points:
// exact results (single precision where the builtins compute in it),
// rounding, NaN, infinities, negative zero, domain errors and the epsilon.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Function/Function_Math.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Function/Function_Language.h"

namespace {

using namespace testvalues;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

class MathTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Language_AddBuiltins();
    m_savedEpsilon = g_MathEpsilon;
  }
  void TearDown() override {
    g_MathEpsilon = m_savedEpsilon;
    BuiltinTest::TearDown();
  }

  double m_savedEpsilon = 0;
};

struct Expect {
  const char* name;
  std::vector<double> args;
  double expected;  // compared bit for bit (any NaN matches a NaN)
};

TEST_F(MathTest, RoundingSignAndAbsoluteValue) {
  const std::vector<Expect> cases = {
      {"round", {2.5}, 2},
      {"round", {-2.5}, -2},
      {"round", {3.5}, 4},
      {"round", {1.5}, 2},
      {"round", {0.5}, 0},
      {"round", {-0.5}, 0},  // through a 64-bit integer: +0
      {"round", {-0.4}, 0},
      {"round", {2.4999999999999996}, 2},
      {"round", {kInf}, kInf},
      {"round", {-kInf}, -kInf},
      {"round", {kNaN}, kNaN},
      {"round", {1e19}, 0},  // outside the 64-bit range
      {"round", {-1e19}, 0},
      {"round", {-9223372036854775808.0}, -9223372036854775808.0},
      {"floor", {-2.5}, -3},
      {"ceil", {-2.5}, -2},
      {"ceil", {-0.5}, -0.0},
      {"frac", {2.75}, 0.75},
      {"frac", {-2.75}, -0.75},
      {"frac", {5}, 0},
      {"sign", {kNaN}, -1},
      {"sign", {-0.0}, 0},
      {"sign", {0.001}, 1},
      {"sign", {-kInf}, -1},
      {"abs", {-0.0}, 0},
      {"abs", {-kInf}, kInf},
      {"abs", {-3.25}, 3.25},
      {"sqr", {-3}, 9},
  };
  for (const Expect& c : cases) {
    RValue& r = Call(c.name, {Real(c.args[0])});
    ASSERT_EQ(RValue_Kind(&r), VALUE_REAL) << c.name;
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(r.val)) << c.name << "(" << c.args[0] << ")";
    else
      EXPECT_TRUE(SameBits(r.val, c.expected)) << c.name << "(" << c.args[0] << ") = " << r.val;
  }
  // abs clears the sign bit of a NaN too.
  double negativeNaN = -kNaN;
  EXPECT_FALSE(std::signbit(Call("abs", {Real(negativeNaN)}).val));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, PowersLogarithmsAndTrigonometry) {
  const double pi = 3.141592653589793;
  const std::vector<Expect> cases = {
      {"exp", {0}, 1},
      {"ln", {std::exp(2.0)}, std::log(std::exp(2.0))},
      {"ln", {0}, -kInf},  // IEEE results, no error
      {"ln", {-1}, kNaN},
      {"log10", {1000}, 3},
      {"log2", {8}, std::log(8.0) / std::log(2.0)},
      {"log2", {1000}, std::log(1000.0) / std::log(2.0)},
      {"logn", {10, 1000}, std::log(1000.0) / std::log(10.0)},  // base first
      {"logn", {1, 5}, kInf},
      {"power", {2, 10}, 1024},
      {"power", {-8, 1.0 / 3}, kNaN},
      {"sin", {pi / 2}, 1},
      {"cos", {pi}, -1},
      {"tan", {0.5}, std::tan(0.5)},
      {"arctan", {1}, std::atan(1.0)},
      {"arctan2", {1, 0}, pi / 2},  // y first
      {"arctan2", {0, -1}, pi},
      {"dsin", {90}, 1},
      {"dsin", {30}, std::sin(30 * pi / 180)},
      {"dcos", {180}, -1},
      {"dtan", {45}, std::tan(45 * pi / 180)},
      {"darctan", {1}, std::atan(1.0) * 180 / pi},
      {"darctan2", {-1, 0}, -90},
      {"darctan2", {1, 1}, std::atan2(1.0, 1.0) * 180 / pi},
      {"degtorad", {180}, pi},
      {"degtorad", {33}, 33 * pi / 180},
      {"radtodeg", {pi}, 180},
      {"radtodeg", {1}, 180 / pi},
      {"darcsin", {1}, 90},
      {"darccos", {-1}, 180},
      {"arccos", {0.25}, std::acos(0.25)},
  };
  for (const Expect& c : cases) {
    RValue& r = c.args.size() == 1 ? Call(c.name, {Real(c.args[0])}) : Call(c.name, {Real(c.args[0]), Real(c.args[1])});
    ASSERT_EQ(RValue_Kind(&r), VALUE_REAL) << c.name;
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(r.val)) << c.name;
    else
      EXPECT_TRUE(SameBits(r.val, c.expected)) << c.name << "(" << c.args[0] << ") = " << r.val << " not "
                                               << c.expected;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, ArcsinReadsItsArgumentInSinglePrecision) {
  EXPECT_TRUE(SameBits(RealResult("arcsin", {Real(0.1)}), std::asin(static_cast<double>(0.1f))));
  EXPECT_NE(RealResult("arcsin", {Real(0.1)}), std::asin(0.1));
  // The degree form reads a double.
  EXPECT_TRUE(SameBits(RealResult("darcsin", {Real(0.1)}), std::asin(0.1) * 180 / 3.141592653589793));
}

TEST_F(MathTest, DomainChecksUseTheEpsilon) {
  EXPECT_EQ(RealResult("sqrt", {Real(6.25)}), 2.5);
  EXPECT_TRUE(SameBits(RealResult("sqrt", {Real(-0.000001)}), 0.0));
  EXPECT_EQ(RealResult("arccos", {Real(1.000005)}), 0.0);
  EXPECT_EQ(RealResult("darccos", {Real(-1.000005)}), 180.0);
  EXPECT_EQ(RealResult("arcsin", {Real(1.000005)}), std::asin(1.0));
  ASSERT_TRUE(Reports().empty());

  struct Failing {
    const char* name;
    double x;
    const char* message;
  } failing[] = {
      {"sqrt", -0.1, "Cannot apply sqrt to negative number."},
      {"sqrt", kNaN, "Cannot apply sqrt to NaN"},
      {"sqrt", -kInf, "Cannot apply sqrt to negative number."},
      {"arccos", 1.1, "Error in function arccos()."},
      {"darccos", kNaN, "Error in function arccos()."},
      {"arcsin", -1.1, "Error in function arcsin()."},
      {"darcsin", 1.0001, "Error in function arcsin()."},
  };
  for (const Failing& f : failing) {
    Reports().clear();
    RValue& r = Call(f.name, {Real(f.x)});
    ASSERT_EQ(Reports().size(), 1u) << f.name << "(" << f.x << ")";
    EXPECT_EQ(Reports()[0], f.message);
    EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED) << f.name;
  }

  // A wider epsilon widens the accepted range.
  Call("math_set_epsilon", {Real(0.2)});
  Reports().clear();
  EXPECT_TRUE(SameBits(RealResult("sqrt", {Real(-0.1)}), 0.0));
  EXPECT_EQ(RealResult("arccos", {Real(1.1)}), 0.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, EpsilonAcceptsOnlyValuesFromZeroBelowOne) {
  EXPECT_EQ(RealResult("math_get_epsilon", {}), 0.00001);
  struct Step {
    double set;
    double after;
  } steps[] = {
      {1, 0.00001}, {-1, 0.00001}, {kNaN, 0.00001}, {0.5, 0.5}, {0, 1e-11}, {0.999, 0.999}, {kInf, 0.999},
  };
  for (const Step& s : steps) {
    RValue& r = Call("math_set_epsilon", {Real(s.set)});
    EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
    EXPECT_EQ(RealResult("math_get_epsilon", {}), s.after) << s.set;
    EXPECT_EQ(g_MathEpsilon, s.after);
  }
}

TEST_F(MathTest, MinAndMaxCopyTheChosenArgumentWithItsKind) {
  EXPECT_EQ(RealResult("min", {}), 0.0);
  EXPECT_EQ(RealResult("max", {}), 0.0);

  RValue& r = Call("max", {Real(2), Int64(5), Real(5)});
  EXPECT_EQ(RValue_Kind(&r), VALUE_INT64);  // ties keep the earlier argument
  EXPECT_EQ(r.v64, 5);
  r = Call("max", {Int64(3), Real(2.5)});
  EXPECT_EQ(RValue_Kind(&r), VALUE_INT64);
  EXPECT_EQ(r.v64, 3);
  r = Call("min", {Real(4), Int32(-2), Bool(true), Real(-2)});
  EXPECT_EQ(RValue_Kind(&r), VALUE_INT32);
  EXPECT_EQ(r.v32, -2);

  // A NaN never replaces, and a NaN in first place is never replaced.
  EXPECT_EQ(RealResult("max", {Real(1), Real(kNaN), Real(3)}), 3.0);
  EXPECT_TRUE(std::isnan(RealResult("min", {Real(kNaN), Real(-5)})));
  EXPECT_TRUE(Reports().empty());

  // A string argument keeps its kind and reference when chosen.
  Value text;
  RValue_SetString(&text, "7");
  r = Call("max", {Real(1), text.v});
  EXPECT_EQ(RValue_Kind(&r), VALUE_STRING);
  EXPECT_EQ(r.pStr, text->pStr);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, MinAndMaxReportEveryArgumentThatIsNotANumber) {
  Value text;
  RValue_SetString(&text, "a");
  RValue& r = Call("max", {text.v, Real(1)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("max argument 1 incorrect type (", 0), 0u) << Reports()[0];
  EXPECT_NE(Reports()[0].find("expecting a Number"), std::string::npos);
  // The text read as 0 loses to 1.
  EXPECT_EQ(RValue_Kind(&r), VALUE_REAL);
  EXPECT_EQ(r.val, 1.0);

  Reports().clear();
  Call("min", {Real(1), Real(2), Undef()});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("min argument 3 incorrect type (", 0), 0u) << Reports()[0];
}

TEST_F(MathTest, MeanAndMedian) {
  EXPECT_EQ(RealResult("mean", {}), 0.0);
  EXPECT_EQ(RealResult("mean", {Real(1), Real(2), Real(3), Real(4)}), 2.5);
  EXPECT_EQ(RealResult("mean", {Real(0.1), Real(0.2), Real(0.3)}), ((0.1 + 0.2) + 0.3) / 3);
  EXPECT_EQ(RealResult("median", {}), 0.0);
  EXPECT_EQ(RealResult("median", {Real(5)}), 5.0);
  EXPECT_EQ(RealResult("median", {Real(1), Real(2), Real(3), Real(4)}), 3.0);  // upper middle, no average
  EXPECT_EQ(RealResult("median", {Real(4), Real(1), Real(3), Real(2)}), 3.0);
  EXPECT_EQ(RealResult("median", {Real(9), Real(-1), Real(4)}), 4.0);
  EXPECT_EQ(RealResult("median", {Real(2), Real(2), Real(1)}), 2.0);
  // NaN among the values: a value of the list comes out, nothing breaks.
  double m = RealResult("median", {Real(kNaN), Real(3), Real(1), Real(kNaN), Real(2)});
  EXPECT_TRUE(std::isnan(m) || m == 1 || m == 2 || m == 3);

  double a = 1, b = 2, nan = kNaN;
  EXPECT_EQ(Median_CompareReals(&a, &b), -1);
  EXPECT_EQ(Median_CompareReals(&b, &a), 1);
  EXPECT_EQ(Median_CompareReals(&a, &a), 0);
  EXPECT_EQ(Median_CompareReals(&a, &nan), 1);
  EXPECT_EQ(Median_CompareReals(&nan, &a), 1);
}

TEST_F(MathTest, ClampLerpAndTheirDirectForms) {
  struct Case {
    double value, low, high, expected;
  } cases[] = {
      {5, 10, 0, 0},  // low above high yields high
      {kNaN, 0, 1, kNaN},
      {-1, 0, 1, 0},
      {2, 0, 1, 1},
      {0.5, 0, 1, 0.5},
      {kNaN, kNaN, 1, kNaN},
      {3, kNaN, 1, 1},
  };
  for (const Case& c : cases) {
    double viaBuiltin = RealResult("clamp", {Real(c.value), Real(c.low), Real(c.high)});
    double viaDirect = clamp_direct(c.value, c.low, c.high);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(viaBuiltin));
      EXPECT_TRUE(std::isnan(viaDirect));
    } else {
      EXPECT_EQ(viaBuiltin, c.expected) << c.value << " " << c.low << " " << c.high;
      EXPECT_EQ(viaDirect, c.expected);
    }
  }
  EXPECT_EQ(RealResult("lerp", {Real(0), Real(10), Real(1.5)}), 15.0);
  EXPECT_EQ(RealResult("lerp", {Real(10), Real(20), Real(-0.5)}), 5.0);
  EXPECT_EQ(RealResult("lerp", {Real(0.1), Real(0.7), Real(0.3)}), 0.3 * (0.7 - 0.1) + 0.1);
}

// Expected values: single-precision arithmetic widened to double.
TEST_F(MathTest, GeometryComputesInSinglePrecision) {
  struct Case {
    const char* name;
    std::vector<double> args;
    double expected;
  } cases[] = {
      {"point_direction", {0, 0, 0, 10}, 270},
      {"point_direction", {0, 0, 10, 0}, -0.0},  // -a for a <= 0
      {"point_direction", {0, 0, 10, -0.0}, 0},
      {"point_direction", {0, 0, 0, 0}, 0},
      {"point_direction", {0, 0, -10, 0}, 180},
      {"point_direction", {0, 0, 0, -10}, 90},
      {"point_direction", {0, 0, 1, 1}, 315},
      {"point_direction", {0, 0, 3, -4}, 53.13010025024414},
      {"point_direction", {1.5, 2.5, -7.25, 9.125}, 217.1309356689453},
      {"point_direction", {10, 10, -3, 2}, 148.39248657226562},
      {"lengthdir_x", {10, 90}, -0.0},  // snaps to the integer part, a negative zero
      {"lengthdir_y", {10, 90}, -10},
      {"lengthdir_x", {10, 45}, 7.071067810058594},
      {"lengthdir_y", {10, 45}, -7.071067810058594},
      {"lengthdir_x", {7.5, 33.3}, 6.268555164337158},
      {"lengthdir_y", {7.5, 33.3}, -4.117671012878418},
      {"lengthdir_x", {100, 200}, -93.9692611694336},
      {"lengthdir_y", {100, 200}, 34.2020149230957},
      {"lengthdir_y", {1, 1}, -0.017452405765652657},
      {"lengthdir_x", {2.99999, 0}, static_cast<double>(2.99999f)},  // only near-zero fractions snap
      {"lengthdir_x", {3.00001, 0}, 3},
      {"lengthdir_x", {-2.00001, 0}, -2},
      {"point_distance", {0, 0, 3, 4}, 5},
      {"point_distance", {0.1, 0, 0, 0}, 0.10000000149011612},
      {"point_distance_3d", {1, 2, 2, 0, 0, 0}, 3},
      {"point_distance_3d", {0, 0, 0.1, 0, 0, 0}, 0.10000000149011612},
      {"angle_difference", {350, 10}, -20},
      {"angle_difference", {180, 0}, -180},
      {"angle_difference", {0, 180}, -180},
      {"angle_difference", {10, 350}, 20},
      {"angle_difference", {-10, 10}, -20},
      {"angle_difference", {720.5, 0}, 0.5},
      {"angle_difference", {0.1, 0}, 0.0999755859375},
      {"dot_product_normalised", {3, 4, 6, 8}, 1},
      {"dot_product_normalized", {1, 0, 0, 1}, 0},
      {"dot_product_normalised", {0.1, 0, 1, 0}, 1},
      {"dot_product_normalised", {0, 0, 1, 0}, kNaN},  // zero length: IEEE result
      {"dot_product_3d_normalised", {1, 0, 0, 2, 0, 0}, 1},
      {"dot_product_3d_normalized", {0, 0, 0, 0, 0, 0}, kNaN},
      {"dot_product", {1, 2, 3, 4}, 11},
      {"dot_product", {0.1, 0, 0.1, 0}, 0.1 * 0.1},  // double precision
      {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32},
  };
  for (const Case& c : cases) {
    std::vector<RValue> values;
    for (double d : c.args) values.push_back(Real(d));
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    Builtin_CallByIndex(nullptr, nullptr, &m_result, static_cast<int>(values.size()), Function_FindBuiltin(c.name),
                        pointers.data());
    ASSERT_EQ(RValue_Kind(&m_result), VALUE_REAL) << c.name;
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(m_result.val)) << c.name;
    else
      EXPECT_TRUE(SameBits(m_result.val, c.expected))
          << c.name << "(" << c.args[0] << ", " << c.args[1] << ", ...) = " << m_result.val << " not " << c.expected;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, DirectFormsMatchTheirBuiltinsBitForBit) {
  const float pairs[][2] = {{10, 90}, {10, 45}, {7.5f, 33.3f}, {-3, 271}, {1e6f, 0.001f}, {0, 12}, {5, -720}};
  for (const auto& p : pairs) {
    double x = RealResult("lengthdir_x", {Real(p[0]), Real(p[1])});
    double y = RealResult("lengthdir_y", {Real(p[0]), Real(p[1])});
    EXPECT_TRUE(SameBits(x, static_cast<double>(lengthdir_x_direct(p[0], p[1])))) << p[0] << " " << p[1];
    EXPECT_TRUE(SameBits(y, static_cast<double>(lengthdir_y_direct(p[0], p[1])))) << p[0] << " " << p[1];
  }
  EXPECT_TRUE(std::signbit(lengthdir_x_direct(10, 90)));
  const float points[][4] = {{0, 0, 0, 10}, {0, 0, 3, -4}, {1.5f, 2.5f, -7.25f, 9.125f}, {0, 0, -1, -1e-7f}};
  for (const auto& q : points) {
    double viaBuiltin = RealResult("point_direction", {Real(q[0]), Real(q[1]), Real(q[2]), Real(q[3])});
    EXPECT_TRUE(SameBits(viaBuiltin, static_cast<double>(point_direction_direct(q[0], q[1], q[2], q[3]))));
  }
  const double reals[] = {-0.0, 0.0, -2.5, 3.75, kInf, -kInf, 1e300, 180};
  for (double x : reals) {
    EXPECT_TRUE(SameBits(abs_direct(x), RealResult("abs", {Real(x)}))) << x;
    EXPECT_TRUE(SameBits(sign_direct(x), RealResult("sign", {Real(x)}))) << x;
    EXPECT_TRUE(SameBits(sin_direct(x), RealResult("sin", {Real(x)}))) << x;
    EXPECT_TRUE(SameBits(cos_direct(x), RealResult("cos", {Real(x)}))) << x;
    EXPECT_TRUE(SameBits(degtorad_direct(x), RealResult("degtorad", {Real(x)}))) << x;
  }
  EXPECT_EQ(sign_direct(kNaN), -1.0);
  EXPECT_FALSE(std::signbit(abs_direct(-0.0)));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MathTest, MinMaxDirectReadThroughArgumentPointers) {
  RValue a = Real(2), b = Int64(5), c = Real(5), text = Undef();
  RValue* args[] = {&a, &b, &c};
  RValue result = Undef();
  EXPECT_EQ(&max_direct(result, 3, args), &result);
  EXPECT_EQ(RValue_Kind(&result), VALUE_INT64);
  EXPECT_EQ(result.v64, 5);
  min_direct(result, 3, args);
  EXPECT_EQ(RValue_Kind(&result), VALUE_REAL);
  EXPECT_EQ(result.val, 2.0);
  min_direct(result, 0, args);
  EXPECT_EQ(RValue_Kind(&result), VALUE_REAL);
  EXPECT_EQ(result.val, 0.0);
  RValue n = Real(kNaN), m = Real(-1);
  RValue* nanFirst[] = {&n, &m};
  max_direct(result, 2, nanFirst);
  EXPECT_TRUE(std::isnan(result.val));
  EXPECT_TRUE(Reports().empty());

  // Errors name the builtin and the argument's place.
  RValue* withUndefined[] = {&a, &text};
  min_direct(result, 2, withUndefined);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("min argument 2 incorrect type (", 0), 0u) << Reports()[0];
  EXPECT_EQ(result.val, 0.0);  // undefined reads as 0, below 2
}

TEST_F(MathTest, MissingArgumentsAreReportedNotReadPastTheArray) {
  EXPECT_EQ(RealResult("abs", {}), 0.0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("abs argument 1 incorrect type (", 0), 0u) << Reports()[0];
  Reports().clear();
  EXPECT_EQ(RealResult("clamp", {Real(5)}), 0.0);  // low and high read as 0
  EXPECT_EQ(Reports().size(), 2u);
  Reports().clear();
  RealResult("angle_difference", {Real(10)});
  EXPECT_EQ(Reports().size(), 1u);
}

}  // namespace
