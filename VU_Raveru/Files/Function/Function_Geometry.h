// Pure geometry builtins: whether a point lies in a rectangle, circle or
// triangle, and whether a rectangle lies in (1), overlaps (2) or is apart
// from (0) a rectangle, circle or triangle. No instance is touched.
#pragma once
#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

// Barycentric test in doubles: points on the edge opposite the first
// corner are outside, a degenerate triangle contains nothing.
bool Collision_PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);
// The smallest and largest dot product of count points (x, y pairs) with
// the axis (x, y).
void Collision_ProjectPoints(const float* points, int count, const float* axis, float* minimum, float* maximum);

BUILTIN(F_PointInRectangle);
BUILTIN(F_PointInCircle);
BUILTIN(F_PointInTriangle);
BUILTIN(F_RectangleInRectangle);
BUILTIN(F_RectangleInCircle);
BUILTIN(F_RectangleInTriangle);
