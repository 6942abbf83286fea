// Oriented boxes and the helpers behind the exact collision tests of
// CInstance (ComputeBoundingBox, CollisionPoint, CollisionRectangle,
// CollisionEllipse, CollisionLine, CollisionInstance).
#pragma once
#include <cstdint>

// Four corners of a rectangle after scale, rotation and translation: the
// unrotated rectangle's top-left, top-right, bottom-right, bottom-left.
struct OrientedBox {
  float m_x[4];
  float m_y[4];

  bool OverlapsBox(const OrientedBox& other) const;
  bool OverlapsEllipse(float cx, float cy, float rx, float ry) const;
  bool OverlapsSegment(float x1, float y1, float x2, float y2) const;
  bool ContainsPoint(float px, float py) const;
  // A query rectangle as the tests hand it over: (x1, y1), (x2, y1),
  // (x1, y2), (x2, y2).
  static OrientedBox FromQueryRect(float x1, float y1, float x2, float y2);
};

// To the nearest integer, halves to even, through double.
float Collision_Round(float value);
// The data file's collision compatibility mode (whole-pixel boxes).
bool Collision_CompatibilityMode();
