#include "VU_Raveru/Files/Function/Function_Geometry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RValue.h"

namespace {

constexpr int kMaxArgs = 10;

// The first count arguments as floats or doubles (missing ones as
// undefined: the getter reports them).
template <typename T>
struct Numbers {
  T n[kMaxArgs];
  Numbers(RValue* args, int argc, int count) {
    FixedArgs<kMaxArgs> fixed;
    RValue* a = fixed.Get(args, argc, count);
    for (int i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<T, float>)
        n[i] = BuiltinArg_GetFloat(a, i);
      else
        n[i] = BuiltinArg_GetReal(a, i);
    }
  }
};
using Floats = Numbers<float>;
using Doubles = Numbers<double>;

bool Within(float v, float low, float high) { return low <= v && v <= high; }

// Ordered rectangle.
struct Box {
  float x1, y1, x2, y2;
  Box(float ax, float ay, float bx, float by)
      : x1(std::min(ax, bx)), y1(std::min(ay, by)), x2(std::max(ax, bx)), y2(std::max(ay, by)) {}
  bool Contains(float x, float y) const { return Within(x, x1, x2) && Within(y, y1, y2); }
  int CornersIn(const Box& other) const {
    return other.Contains(x1, y1) + other.Contains(x2, y1) + other.Contains(x1, y2) + other.Contains(x2, y2);
  }
};

}  // namespace

bool Collision_PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3,
                               double y3) {
  double ex = x2 - x1, ey = y2 - y1;
  double fx = x3 - x1, fy = y3 - y1;
  double wx = px - x1, wy = py - y1;
  double ee = ex * ex + ey * ey, ef = ex * fx + ey * fy, ff = fx * fx + fy * fy;
  double we = wx * ex + wy * ey, wf = wx * fx + wy * fy;
  double denominator = ee * ff - ef * ef;
  if (denominator == 0.0) return false;
  double inv = 1.0 / denominator;
  double a = (ee * wf - we * ef) * inv;
  double b = (ff * we - ef * wf) * inv;
  return a >= 0.0 && b >= 0.0 && a + b < 1.0;
}

void Collision_ProjectPoints(const float* points, int count, const float* axis, float* minimum, float* maximum) {
  for (int i = 0; i < count; ++i) {
    float d = points[2 * i] * axis[0] + points[2 * i + 1] * axis[1];
    if (i == 0 || d < *minimum) *minimum = d;
    if (i == 0 || d > *maximum) *maximum = d;
  }
}

BUILTIN(F_PointInRectangle) {
  Floats a(args, argc, 6);
  RValue_AssignReal(result, Within(a.n[0], a.n[2], a.n[4]) && Within(a.n[1], a.n[3], a.n[5]) ? 1.0 : 0.0);
}

BUILTIN(F_PointInCircle) {
  Floats a(args, argc, 5);
  float dx = a.n[0] - a.n[2], dy = a.n[1] - a.n[3];
  RValue_AssignReal(result, std::sqrt(dx * dx + dy * dy) <= a.n[4] ? 1.0 : 0.0);
}

BUILTIN(F_PointInTriangle) {
  Doubles a(args, argc, 8);
  bool inside = Collision_PointInTriangle(a.n[0], a.n[1], a.n[2], a.n[3], a.n[4], a.n[5], a.n[6], a.n[7]);
  RValue_AssignReal(result, inside ? 1.0 : 0.0);
}

BUILTIN(F_RectangleInRectangle) {
  Floats a(args, argc, 8);
  Box s(a.n[0], a.n[1], a.n[2], a.n[3]);
  Box d(a.n[4], a.n[5], a.n[6], a.n[7]);
  int inside = s.CornersIn(d);
  double answer = 0.0;
  if (inside == 4) {
    answer = 1.0;
  } else {
    bool crossing = (Within(s.x1, d.x1, d.x2) || Within(s.x2, d.x1, d.x2)) &&
                        (Within(d.y1, s.y1, s.y2) || Within(d.y2, s.y1, s.y2)) ||
                    (Within(d.x1, s.x1, s.x2) || Within(d.x2, s.x1, s.x2)) &&
                        (Within(s.y1, d.y1, d.y2) || Within(s.y2, d.y1, d.y2));
    if (inside > 0 || d.CornersIn(s) > 0 || crossing) answer = 2.0;
  }
  RValue_AssignReal(result, answer);
}

BUILTIN(F_RectangleInCircle) {
  Floats a(args, argc, 7);
  float x1 = a.n[0], y1 = a.n[1], x2 = a.n[2], y2 = a.n[3], cx = a.n[4], cy = a.n[5], r = a.n[6];
  float r2 = r * r;
  auto distance2 = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
  float nx = std::min(x2, std::max(x1, cx)), ny = std::min(y2, std::max(y1, cy));
  double answer = 0.0;
  if (distance2(nx, ny) <= r2) {
    bool all = distance2(x1, y1) <= r2 && distance2(x2, y1) <= r2 && distance2(x2, y2) <= r2 && distance2(x1, y2) <= r2;
    answer = all ? 1.0 : 2.0;
  }
  RValue_AssignReal(result, answer);
}

BUILTIN(F_RectangleInTriangle) {
  Doubles a(args, argc, 10);
  const double* d = a.n;
  const double corners[4][2] = {{d[0], d[1]}, {d[2], d[1]}, {d[2], d[3]}, {d[0], d[3]}};
  int inside = 0;
  for (const auto& c : corners)
    inside += Collision_PointInTriangle(c[0], c[1], d[4], d[5], d[6], d[7], d[8], d[9]) ? 1 : 0;
  if (inside > 0) {
    RValue_AssignReal(result, inside == 4 ? 1.0 : 2.0);
    return;
  }
  float rect[8];
  for (int i = 0; i < 4; ++i) {
    rect[2 * i] = static_cast<float>(corners[i][0]);
    rect[2 * i + 1] = static_cast<float>(corners[i][1]);
  }
  float tri[6];
  for (int i = 0; i < 6; ++i) tri[i] = static_cast<float>(d[4 + i]);
  const float axes[5][2] = {{0.0f, 1.0f},
                            {1.0f, 0.0f},
                            {-(tri[3] - tri[1]), tri[2] - tri[0]},
                            {-(tri[5] - tri[3]), tri[4] - tri[2]},
                            {-(tri[1] - tri[5]), tri[0] - tri[4]}};
  for (const auto& axis : axes) {
    float tMin, tMax, rMin, rMax;
    Collision_ProjectPoints(tri, 3, axis, &tMin, &tMax);
    Collision_ProjectPoints(rect, 4, axis, &rMin, &rMax);
    if (tMin >= rMax || rMin >= tMax) {
      RValue_AssignReal(result, 0.0);
      return;
    }
  }
  RValue_AssignReal(result, 2.0);
}
