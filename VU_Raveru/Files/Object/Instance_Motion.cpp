// The motion commands of an instance: bounce, move to contact, move out of
// collisions, aim at a point and snap to a grid. They move the instance
// with its setters and decide with the placement tests (Collision_Query).
#include <math.h>

#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Instance.h"

namespace {
constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr int32_t kAll = -3;

// Free for a motion command: no instance at all, or no solid one.
bool FreeAt(CInstance* inst, float px, float py, bool all) {
  return all ? inst->PlaceEmpty(px, py, kAll) : inst->PlaceFree(px, py);
}

// Steps of the contact and outside moves: 1000 without a positive limit.
int32_t StepCount(float maxDistance) {
  return maxDistance <= 0.0f ? 1000 : static_cast<int32_t>(Collision_Round(maxDistance));
}
}  // namespace

void CInstance::MoveBounce(bool advanced, bool all) {
  bool blocked = false;
  if (!FreeAt(this, x, y, all)) {
    SetPosition(xprevious, yprevious);
    blocked = true;
  }
  if (!advanced) {
    const bool h = FreeAt(this, x + hspeed, y, all);
    const bool v = FreeAt(this, x, y + vspeed, all);
    const bool d = FreeAt(this, x + hspeed, y + vspeed, all);
    if (!h) {
      SetHSpeed(-hspeed);
      if (!v) SetVSpeed(-vspeed);
    } else if (v) {
      if (!d) {
        SetHSpeed(-hspeed);
        SetVSpeed(-vspeed);
      }
    } else {
      SetVSpeed(-vspeed);
    }
    return;
  }
  const float f0 = 10.0f * Collision_Round(direction / 10.0f);
  // The first free direction turning one way (sign -1 clockwise).
  auto firstFree = [&](float sign) {
    for (int32_t i = 1; i <= 35; ++i) {
      const float a = f0 + sign * 10.0f * static_cast<float>(i);
      const float r = a * kDegToRad;
      if (FreeAt(this, x + cosf(r) * speed, y - sinf(r) * speed, all)) return a;
      blocked = true;
    }
    return f0 + sign * 350.0f;
  };
  const float a = firstFree(-1.0f);
  const float b = firstFree(1.0f);
  if (blocked) SetDirection(a + b + 180.0f - f0);
}

void CInstance::MoveContact(float dir, float maxDistance, bool all) {
  const int32_t n = StepCount(maxDistance);
  const float r = dir * kDegToRad;
  const float ux = cosf(r), uy = -sinf(r);
  if (!FreeAt(this, x, y, all)) return;
  for (int32_t i = 0; i < n; ++i) {
    if (!FreeAt(this, x + ux, y + uy, all)) return;
    SetPosition(x + ux, y + uy);
  }
}

void CInstance::MoveOutside(float dir, float maxDistance, bool all) {
  const int32_t n = StepCount(maxDistance);
  const float r = dir * kDegToRad;
  const float ux = cosf(r), uy = -sinf(r);
  if (FreeAt(this, x, y, all)) return;
  for (int32_t i = 0; i < n; ++i) {
    SetPosition(x + ux, y + uy);
    if (FreeAt(this, x, y, all)) return;
  }
}

void CInstance::MoveTowardsPoint(float px, float py, float sp) {
  SetHSpeed(px - x);
  SetVSpeed(py - y);
  SetSpeed(sp);
}

void CInstance::MoveSnap(float hgrid, float vgrid) {
  const float nx = hgrid > 0.0f ? hgrid * Collision_Round(x / hgrid) : x;
  const float ny = vgrid > 0.0f ? vgrid * Collision_Round(y / vgrid) : y;
  SetPosition(nx, ny);
}
