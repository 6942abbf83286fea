// Easing curves, approach and the blends: exact values where the grouping
// of the operations fixes the last bits, the tolerant splits, and the
// kinds the value arithmetic gives.
#include <cmath>

#include "support/GameCode.h"

namespace {

class EasingTest : public GameCodeTest {};

struct Case {
  const char* script;
  double a, b, t;
  double expected;
};

TEST_F(EasingTest, CurvesGiveTheirExactValues) {
  const Case cases[] = {
      {"ease_linear", 0, 10, 0.25, 2.5},
      {"ease_in_quad", 0, 10, 2, 40},
      {"ease_out_quad", 0, 1, 2, 0},
      {"ease_out_quad", 10, 0, 0.5, 2.5},
      {"ease_inout_quart", 0, 1, 2, -7},
      {"ease_in_expo", 0, 1, 2, 1024},
      {"ease_in_cubic", 0, 1, -0.5, -0.125},
      {"ease_in_sine", 0, 1, 1, 0.9999999999999999},
      {"ease_in_expo", 0, 1, 0, 0.0009765625},
      {"ease_out_expo", 0, 1, 1, 0.9990234375},
      {"ease_inout_expo", 0, 1, 0, 0.00048828125},
      {"ease_inout_expo", 0, 1, 1, 0.99951171875},
      {"ease_inout_sine", 0, 1, 0.5, 0.49999999999999994},
      {"ease_out_sine", 0, 1, 0.25, 0.7626953125},
      {"ease_inout_quad", 0, 1, 0.499996, 0.499991999968},
      {"ease_inout_quad", 0, 1, 0.499994, 0.499988000072},
      {"ease_in_back", 0, 1, 1, 0.9999999999999998},
      {"ease_out_back", 0, 1, 0, 2.220446049250313e-16},
      {"ease_inout_back", 0, 1, 0.5, 0.5},
      {"ease_out_back", 0, 1, 0.5, 1.0876975},
      {"ease_out_bounce", 0, 1, 1, 1.0},
      {"ease_out_bounce", 0, 1, 0.5, 0.765625},
      {"ease_out_bounce", 0, 1, 0.75, 0.97265625},
      {"ease_out_bounce", 0, 1, 0.36363, 1.00001750030625},
      {"ease_in_bounce", 0, 1, 0.5, 0.234375},
      {"ease_in_bounce", 0, 1, 1, 1},
      {"ease_inout_bounce", 0, 1, 0.5, 0.5},
      {"approach", 0, 10, 3, 3},
      {"approach", 7, 10, 3, 10},
      {"approach", 10, 10, 3, 10},
      {"approach", 5, 0, 2, 3},
      {"approach", 1, 0, 2, 0},
      {"approach", 0, 10, -1, -1},
      {"approach", 9.999999, 10, 0, 10},
      {"approach", 10.000001, 10, 0, 10.000001},
      {"approach", 10.000005, 10, 0.000001, 10.000004},
      {"clerp", 0, 10, 0.5, 4.999999999999999},
      {"clerp", 3, 7, 1, 7},
      {"clerp", 0, 10, 2, 0},
  };
  for (const Case& c : cases) {
    V r = Script(c.script, {V(c.a), V(c.b), V(c.t)});
    EXPECT_EQ(r.Num(), c.expected) << c.script << "(" << c.a << ", " << c.b << ", " << c.t << ")";
  }
  // Every in-out curve meets its halves at 0.5.
  for (const char* name : {"ease_inout_quad", "ease_inout_cubic", "ease_inout_quart", "ease_inout_quint",
                           "ease_inout_expo", "ease_inout_circ"})
    EXPECT_EQ(Method(name, {V(0.0), V(1.0), V(0.5)}).Num(), 0.5) << name;
  EXPECT_TRUE(Reports().empty());
}

TEST_F(EasingTest, KindsFollowTheValueArithmetic) {
  V in = Script("ease_in_quad", {V(0), V(10), V(1)});
  EXPECT_EQ(in.Kind(), VALUE_INT32);
  EXPECT_EQ(in.Num(), 10);
  EXPECT_EQ(Script("ease_out_quad", {V(0), V(10), V(1)}).Kind(), VALUE_REAL);
  // approach lands on the target itself, with the target's kind.
  EXPECT_EQ(Script("approach", {V(9.0), V(10), V(3.0)}).Kind(), VALUE_INT32);
  EXPECT_EQ(Method("elerp", {V(0.0), V(10.0), V(0.5), V(2.0)}).Num(), 2.5);
  EXPECT_EQ(Method("elerp", {V(0.0), V(10.0), V(0.0), V(0.0)}).Num(), 10);
}

TEST_F(EasingTest, ElasticEndsReturnTheArgumentsThemselves) {
  // Within the tolerance of 0 the start argument comes back as it is.
  V r = Script("ease_in_elastic", {V(3), V(9.0), V(0.000001)});
  EXPECT_EQ(r.Kind(), VALUE_INT32);
  EXPECT_EQ(r.Num(), 3);
  EXPECT_EQ(Script("ease_out_elastic", {V(2.0), V(2.000001), V(0.7)}).Num(), 2.0);
  V end = Script("ease_in_elastic", {V(0.0), V(7), V(0.999999)});
  EXPECT_EQ(end.Kind(), VALUE_INT32);
  EXPECT_EQ(Script("ease_inout_elastic", {V(0.0), V(7), V(0.9999999)}).Kind(), VALUE_INT32);
  EXPECT_NEAR(Script("ease_in_elastic", {V(0.0), V(1.0), V(0.5)}).Num(), -0.015625, 1e-12);
  EXPECT_NEAR(Script("ease_out_elastic", {V(0.0), V(1.0), V(0.5)}).Num(), 1.015625, 1e-12);
  EXPECT_NEAR(Script("ease_inout_elastic", {V(0.0), V(1.0), V(0.5)}).Num(), 0.5, 1e-12);
  // A falling change takes the quarter-period shift: the curve still ends.
  EXPECT_NEAR(Script("ease_out_elastic", {V(1.0), V(0.0), V(0.999)}).Num(), 0.0, 1e-3);
}

TEST_F(EasingTest, SequentialRunsTheCurveInsideItsWindow) {
  V curve = Global("ease_in_quad");
  auto seq = [&](double position, std::initializer_list<V> fallback) {
    std::vector<V> args = {curve, V(0.0), V(10.0), V(position), V(2.0), V(4.0)};
    for (const V& f : fallback) args.push_back(f);
    if (args.size() == 6) return Script("ease_sequential", {args[0], args[1], args[2], args[3], args[4], args[5]});
    return Script("ease_sequential", {args[0], args[1], args[2], args[3], args[4], args[5], args[6]});
  };
  EXPECT_EQ(seq(4.0, {V(-1.0)}).Num(), 10);   // the window end runs the curve at 1
  EXPECT_EQ(seq(3.0, {V(-1.0)}).Num(), 2.5);
  EXPECT_GT(seq(4.000005, {V(-1.0)}).Num(), 10);  // within the tolerance: still inside
  EXPECT_EQ(seq(5.0, {V("after")}).Kind(), VALUE_STRING);
  EXPECT_TRUE(seq(5.0, {}).IsUndefined());
  // A curve given by script index runs the same.
  int32_t index = Script_FindByName("ease_out_bounce");
  V byIndex = Script("ease_sequential", {V(static_cast<double>(index)), V(0.0), V(1.0), V(0.5), V(0.0), V(1.0)});
  EXPECT_EQ(byIndex.Num(), 0.765625);
}

}  // namespace
