// Geometry builtins: point and rectangle containment against rectangles,
// circles and triangles, with edges, reversed corners and the separating
// axes of rectangle_in_triangle.
#include <vector>

#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "VU_Raveru/Files/Function/Function_Geometry.h"

namespace {

using namespace testvalues;

class GeometryTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Function_Add("point_in_rectangle", F_PointInRectangle, 6);
    Function_Add("point_in_triangle", F_PointInTriangle, 8);
    Function_Add("point_in_circle", F_PointInCircle, 5);
    Function_Add("rectangle_in_rectangle", F_RectangleInRectangle, 8);
    Function_Add("rectangle_in_triangle", F_RectangleInTriangle, 10);
    Function_Add("rectangle_in_circle", F_RectangleInCircle, 7);
  }
  double Answer(const char* name, const std::vector<double>& numbers) {
    std::vector<RValue> args;
    for (double d : numbers) args.push_back(Real(d));
    Value r;
    CallBuiltin(&r.v, name, args);
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_REAL) << name;
    return r.v.val;
  }
};

struct Case {
  const char* name;
  std::vector<double> args;
  double expected;
  const char* why;
};

TEST_F(GeometryTest, ContainmentTable) {
  const Case cases[] = {
      {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1, "inside"},
      {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1, "corner is inside"},
      {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0, "corners are not reordered"},
      {"point_in_rectangle", {11, 5, 0, 0, 10, 10}, 0, "outside"},
      {"point_in_circle", {3, 4, 0, 0, 5}, 1, "on the edge"},
      {"point_in_circle", {3, 4.1, 0, 0, 5}, 0, "just outside"},
      {"point_in_triangle", {5, 0, 0, 0, 10, 0, 0, 10}, 1, "edge from the first corner"},
      {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0, "edge opposite the first corner"},
      {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1, "inside"},
      {"point_in_triangle", {2, 2, 0, 0, 5, 5, 10, 10}, 0, "degenerate triangle"},
      {"rectangle_in_rectangle", {2, 2, 4, 4, 0, 0, 10, 10}, 1, "inside"},
      {"rectangle_in_rectangle", {4, 4, 2, 2, 10, 10, 0, 0}, 1, "reversed corners are reordered"},
      {"rectangle_in_rectangle", {10, 0, 20, 10, 0, 0, 10, 10}, 2, "sharing an edge"},
      {"rectangle_in_rectangle", {-5, 4, 15, 6, 4, -5, 6, 15}, 2, "crossing without corners inside"},
      {"rectangle_in_rectangle", {-5, -5, 15, 15, 0, 0, 10, 10}, 2, "enclosing"},
      {"rectangle_in_rectangle", {11, 0, 20, 10, 0, 0, 10, 10}, 0, "apart"},
      {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1, "inside"},
      {"rectangle_in_circle", {-10, -10, 10, 10, 0, 0, 5}, 2, "enclosing the circle"},
      {"rectangle_in_circle", {3, 3, 10, 10, 0, 0, 5}, 2, "overlapping"},
      {"rectangle_in_circle", {4, 4, 10, 10, 0, 0, 5}, 0, "apart although the bounding boxes overlap"},
      {"rectangle_in_circle", {5, 0, 10, 10, 0, 0, 5}, 2, "touching"},
      {"rectangle_in_circle", {6, 6, 10, 10, 0, 0, 5}, 0, "apart"},
      {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1, "inside"},
      {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2, "one corner inside"},
      {"rectangle_in_triangle", {-1, 3, 12, 4, 0, 0, 10, 0, 5, 10}, 2, "crossing with no corner inside"},
      {"rectangle_in_triangle", {-5, -5, 15, 15, 0, 0, 10, 0, 0, 10}, 2, "enclosing the triangle"},
      {"rectangle_in_triangle", {2, -5, 8, 0, 0, 10, 0, 0, 10, 0}, 0, "touching along an edge, no corner inside"},
      {"rectangle_in_triangle", {5, 5, 8, 8, 0, 0, 10, 0, 0, 10}, 0, "touching at a point"},
      {"rectangle_in_triangle", {8, 8, 12, 12, 0, 0, 10, 0, 0, 10}, 0, "apart across the slanted edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.name, c.args), c.expected) << c.name << ": " << c.why;
  EXPECT_TRUE(Reports().empty());
}

// The rectangle and circle forms compare in single precision, the triangle
// test in double precision.
TEST_F(GeometryTest, FloatArgumentsCompareInSinglePrecision) {
  EXPECT_EQ(Answer("point_in_rectangle", {10.0000000001, 5, 0, 0, 10, 10}), 1);
  EXPECT_EQ(Answer("point_in_triangle", {5 - 1e-9, 5, 0, 0, 10, 0, 0, 10}), 1);
  EXPECT_EQ(Answer("point_in_circle", {5.0000000001, 0, 0, 0, 5}), 1);
}

TEST(GeometryRoutinesTest, ProjectPointsGivesTheExtremes) {
  const float points[] = {0, 0, 4, 1, -2, 3};
  const float axis[] = {1, 1};
  float low = 0, high = 0;
  Collision_ProjectPoints(points, 3, axis, &low, &high);
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 5.0f);
}

}  // namespace
