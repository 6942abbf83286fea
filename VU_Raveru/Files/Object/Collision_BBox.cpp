#include "VU_Raveru/Files/Object/Collision_BBox.h"

#include <math.h>
#include <utility>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

namespace {
constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr uint32_t kGone = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DESTROY_DEFERRED;

int32_t MaskSpriteOf(const CInstance* inst) { return inst->mask_index >= 0 ? inst->mask_index : inst->sprite_index; }

// The mask sprite's record when it exists and has frames.
bool UsableMask(const CInstance* inst, SpriteCollisionInfo* info) {
  return Sprite_GetCollisionInfo(MaskSpriteOf(inst), info) && info->frameCount > 0;
}

int32_t PreciseFrame(const CInstance* inst) { return static_cast<int32_t>(inst->image_index); }

SpriteMaskPlacement Placement(const CInstance* inst, bool roundPosition) {
  SpriteMaskPlacement m;
  m.sprite = MaskSpriteOf(inst);
  m.frame = PreciseFrame(inst);
  m.left = inst->m_bbox.left;
  m.top = inst->m_bbox.top;
  m.right = inst->m_bbox.right;
  m.bottom = inst->m_bbox.bottom;
  m.x = roundPosition ? Collision_Round(inst->x) : inst->x;
  m.y = roundPosition ? Collision_Round(inst->y) : inst->y;
  m.xscale = inst->image_xscale;
  m.yscale = inst->image_yscale;
  m.angle = inst->image_angle;
  return m;
}

// The local rectangle relative to the origin, scaled: xl, yt, xr, yb.
void LocalRect(const CInstance* inst, const SpriteCollisionInfo& info, bool compatAdjust, float out[4]) {
  int32_t sprite = MaskSpriteOf(inst);
  if (info.nineSlice) {
    Sprite_GetCollisionSource()->GetScaledBoundingBox(sprite, inst->image_xscale, inst->image_yscale,
                                                      g_fCollisionCompatibility, out);
    if (compatAdjust) {
      out[2] += 1.0f;
      out[3] += 1.0f;
    }
    return;
  }
  const float ox = static_cast<float>(info.originX), oy = static_cast<float>(info.originY);
  out[0] = inst->image_xscale * (fminf(info.left, info.right) - ox);
  out[2] = inst->image_xscale * (fmaxf(info.left, info.right) - ox + 1.0f);
  out[1] = inst->image_yscale * (fminf(info.top, info.bottom) - oy);
  out[3] = inst->image_yscale * (fmaxf(info.top, info.bottom) - oy + 1.0f);
}

void PointBox(CInstance* inst) {
  inst->m_bbox = {inst->x, inst->y, inst->x, inst->y};
  inst->m_instFlags &= ~INSTFLAG_PRECISE_MASK;
}

// Projection interval of the four corners on an axis.
void Project(const OrientedBox& box, float ax, float ay, float* lo, float* hi) {
  *lo = *hi = box.m_x[0] * ax + box.m_y[0] * ay;
  for (int i = 1; i < 4; ++i) {
    float p = box.m_x[i] * ax + box.m_y[i] * ay;
    if (p < *lo) *lo = p;
    if (p > *hi) *hi = p;
  }
}

// Unit normal of the edge from corner i to corner j; false for a
// degenerate edge.
bool EdgeNormal(const OrientedBox& box, int i, int j, float* nx, float* ny) {
  float dx = box.m_x[j] - box.m_x[i], dy = box.m_y[j] - box.m_y[i];
  float len = sqrtf(dx * dx + dy * dy);
  if (!(len > 0.0f)) return false;
  *nx = -dy / len;
  *ny = dx / len;
  return true;
}

bool Separates(const OrientedBox& a, const OrientedBox& b, float nx, float ny) {
  float alo, ahi, blo, bhi;
  Project(a, nx, ny, &alo, &ahi);
  Project(b, nx, ny, &blo, &bhi);
  return ahi < blo || bhi < alo;
}
}  // namespace

float Collision_Round(float value) { return static_cast<float>(nearbyint(static_cast<double>(value))); }

bool Collision_CompatibilityMode() { return g_fCollisionCompatibility; }

// ---------------------------------------------------------------------------
// Oriented boxes

OrientedBox OrientedBox::FromQueryRect(float x1, float y1, float x2, float y2) {
  return OrientedBox{{x1, x2, x1, x2}, {y1, y1, y2, y2}};
}

bool OrientedBox::OverlapsBox(const OrientedBox& other) const {
  const OrientedBox* boxes[2] = {this, &other};
  for (const OrientedBox* box : boxes)
    for (int e = 0; e < 2; ++e) {
      float nx, ny;
      if (EdgeNormal(*box, e, e + 1, &nx, &ny) && Separates(*this, other, nx, ny)) return false;
    }
  return true;
}

bool OrientedBox::OverlapsSegment(float x1, float y1, float x2, float y2) const {
  OrientedBox segment{{x1, x2, x2, x1}, {y1, y2, y2, y1}};
  for (int e = 0; e < 2; ++e) {
    float nx, ny;
    if (EdgeNormal(*this, e, e + 1, &nx, &ny) && Separates(*this, segment, nx, ny)) return false;
  }
  float nx, ny;
  if (EdgeNormal(segment, 0, 1, &nx, &ny) && Separates(*this, segment, nx, ny)) return false;
  return true;
}

bool OrientedBox::ContainsPoint(float px, float py) const {
  for (int e = 0; e < 2; ++e) {
    float nx, ny;
    if (!EdgeNormal(*this, e, e + 1, &nx, &ny)) continue;
    float lo, hi;
    Project(*this, nx, ny, &lo, &hi);
    float p = px * nx + py * ny;
    if (p < lo || p > hi) return false;
  }
  return true;
}

bool OrientedBox::OverlapsEllipse(float cx, float cy, float rx, float ry) const {
  // Squash x so that the ellipse becomes a circle of radius |ry|.
  const float k = fabsf(ry / rx);
  const float radius = fabsf(ry);
  OrientedBox scaled = *this;
  for (float& v : scaled.m_x) v *= k;
  const float ccx = cx * k;
  for (int e = 0; e < 2; ++e) {
    float nx, ny;
    if (!EdgeNormal(scaled, e, e + 1, &nx, &ny)) continue;
    float lo, hi;
    Project(scaled, nx, ny, &lo, &hi);
    float p = ccx * nx + cy * ny;
    if (p + radius < lo || p - radius > hi) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Bounding box

// Skeleton states come with the skeleton code; until then no instance has
// one and a skeletal mask cannot be posed.
void* CInstance::GetCollisionSkeleton() { return nullptr; }

bool CInstance::CollidesBySkeleton() {
  SpriteCollisionInfo info;
  if (mask_index >= 0)
    return Sprite_GetCollisionInfo(mask_index, &info) && info.collisionKind == SPRITE_COLLISION_SKELETON;
  return m_pSkeletons[0] != nullptr && Sprite_GetCollisionInfo(sprite_index, &info) &&
         info.collisionKind == SPRITE_COLLISION_SKELETON;
}

void CInstance::UpdateSkeletonBoundingBox(bool updateTree) {
  // A skeleton that cannot be posed leaves the box as it is, unless it is
  // dirty (it then becomes the point box of a failed pose).
  if (CollidesBySkeleton() && GetCollisionSkeleton() != nullptr) {
    ComputeBoundingBox(updateTree);
    return;
  }
  if (m_instFlags & INSTFLAG_BBOX_DIRTY) ComputeBoundingBox(updateTree);
}

void CInstance::ComputeBoundingBox(bool updateTree) {
  const InstanceBBox old = m_bbox;
  ProfilerScope scope(6, 2);
  const bool compat = g_fCollisionCompatibility;

  SpriteCollisionInfo info;
  if (CollidesBySkeleton() || !Sprite_GetCollisionInfo(MaskSpriteOf(this), &info)) {
    // No mask sprite, or a skeleton that gives no box.
    PointBox(this);
    m_instFlags &= ~INSTFLAG_BBOX_DIRTY;
    return;
  }

  float left, top, right, bottom;
  if (image_angle == 0.0f) {
    if (info.nineSlice) {
      float r[4];
      Sprite_GetCollisionSource()->GetScaledBoundingBox(MaskSpriteOf(this), image_xscale, image_yscale, compat, r);
      left = r[0] + x;
      top = r[1] + y;
      right = r[2] + x;
      bottom = r[3] + y;
    } else {
      left = (info.left - static_cast<float>(info.originX)) * image_xscale + x;
      right = left + image_xscale * (info.right - info.left + 1.0f);
      top = (info.top - static_cast<float>(info.originY)) * image_yscale + y;
      bottom = top + image_yscale * (info.bottom - info.top + 1.0f);
      if (compat) {
        left = Collision_Round(left);
        right = Collision_Round(right);
        top = Collision_Round(top);
        bottom = Collision_Round(bottom);
      }
      if (left > right) {
        float t = left;
        left = right;
        right = t;
      }
      if (top > bottom) {
        float t = top;
        top = bottom;
        bottom = t;
      }
      if (compat) {
        right -= 1.0f;
        bottom -= 1.0f;
      }
    }
  } else {
    float r[4];
    LocalRect(this, info, compat, r);
    const float xl = r[0], yt = r[1], xr = r[2], yb = r[3];
    const float a = image_angle * kDegToRad;
    const float c = cosf(a), s = sinf(a);
    left = x + fminf(c * xl, c * xr) + fminf(s * yt, s * yb);
    right = x + fmaxf(c * xl, c * xr) + fmaxf(s * yt, s * yb);
    top = y + fminf(c * yt, c * yb) - fmaxf(s * xl, s * xr);
    bottom = y + fmaxf(c * yt, c * yb) - fminf(s * xl, s * xr);
    if (compat) {
      left = Collision_Round(left);
      top = Collision_Round(top);
      right = Collision_Round(right) - 1.0f;
      bottom = Collision_Round(bottom) - 1.0f;
    }
  }
  m_bbox = {left, top, right, bottom};
  if (info.collisionKind == SPRITE_COLLISION_PRECISE)
    m_instFlags |= INSTFLAG_PRECISE_MASK;
  else
    m_instFlags &= ~INSTFLAG_PRECISE_MASK;
  m_instFlags &= ~INSTFLAG_BBOX_DIRTY;

  if (!isfinite(left) || !isfinite(top) || !isfinite(right) || !isfinite(bottom)) {
    if (m_pObject)
      Error_Report(
          "Attempting to set Instance id %d with Object Index %d (%s) with invalid bound top %f bottom %f left %f "
          "right %f\n",
          i_id, i_objectIndex, m_pObject->m_pName ? m_pObject->m_pName : "", top, bottom, left, right);
    else
      Error_Report(
          "Attempting to set Instance id %d with Object Index %d with invalid bound top %f bottom %f left %f right "
          "%f\n",
          i_id, i_objectIndex, top, bottom, left, right);
    return;
  }
  if (updateTree) UpdateCollisionTree(old);
}

void CInstance::GetOrientedBox(OrientedBox* out) {
  SpriteCollisionInfo info;
  if (!Sprite_GetCollisionInfo(MaskSpriteOf(this), &info)) {
    *out = OrientedBox{{x, x, x, x}, {y, y, y, y}};
    return;
  }
  float r[4];
  LocalRect(this, info, false, r);
  const float a = -image_angle * kDegToRad;
  const float c = cosf(a), s = sinf(a);
  const float us[4] = {r[0], r[2], r[2], r[0]};
  const float vs[4] = {r[1], r[1], r[3], r[3]};
  for (int i = 0; i < 4; ++i) {
    out->m_x[i] = x + c * us[i] - s * vs[i];
    out->m_y[i] = y + c * vs[i] + s * us[i];
  }
}

// ---------------------------------------------------------------------------
// Exact tests

bool CInstance::CollisionPoint(float px, float py, bool precise) {
  UpdateSkeletonBoundingBox(true);
  const bool compat = g_fCollisionCompatibility;
  const float extra = compat ? 1.0f : 0.0f;
  const InstanceBBox& b = m_bbox;
  if (px < b.left || px >= b.right + extra || py < b.top || py >= b.bottom + extra) return false;
  if (m_instFlags & kGone) return false;
  SpriteCollisionInfo info;
  if (!UsableMask(this, &info)) return false;
  if (info.collisionKind == SPRITE_COLLISION_ROTATED_RECT) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.ContainsPoint(px, py)) return false;
  }
  if (!precise) return true;
  if (CollidesBySkeleton()) return false;  // no skeleton to pose
  if (info.collisionKind == SPRITE_COLLISION_PRECISE) {
    if (compat) {
      px = Collision_Round(px);
      py = Collision_Round(py);
    }
    return Sprite_GetCollisionSource()->MaskHitsPoint(Placement(this, compat), px, py, compat);
  }
  return true;
}

bool CInstance::CollisionRectangle(float x1, float y1, float x2, float y2, bool precise) {
  UpdateSkeletonBoundingBox(true);
  const bool compat = g_fCollisionCompatibility;
  const float extra = compat ? 1.0f : 0.0f;
  const float minX = fminf(x1, x2), maxX = fmaxf(x1, x2), minY = fminf(y1, y2), maxY = fmaxf(y1, y2);
  const InstanceBBox& b = m_bbox;
  if (minX >= b.right + extra || b.left > maxX || minY >= b.bottom + extra || b.top > maxY) return false;
  if (m_instFlags & kGone) return false;
  SpriteCollisionInfo info;
  if (!UsableMask(this, &info)) return false;
  if (info.collisionKind == SPRITE_COLLISION_ROTATED_RECT) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.OverlapsBox(OrientedBox::FromQueryRect(x1, y1, x2, y2))) return false;
  }
  if (precise && (m_instFlags & INSTFLAG_PRECISE_MASK)) {
    if (CollidesBySkeleton()) return false;  // no skeleton to pose
    float r[4] = {x1, y1, x2, y2};
    if (compat)
      for (float& v : r) v = Collision_Round(v);
    return Sprite_GetCollisionSource()->MaskHitsRectangle(Placement(this, compat), r[0], r[1], r[2], r[3], compat);
  }
  if (compat) return true;
  return floorf(fmaxf(minX, b.left) + 0.5f) != floorf(fminf(maxX, b.right) + 0.5f) &&
         floorf(fmaxf(minY, b.top) + 0.5f) != floorf(fminf(maxY, b.bottom) + 0.5f);
}

bool CInstance::CollisionEllipse(float x1, float y1, float x2, float y2, bool precise) {
  UpdateSkeletonBoundingBox(true);
  const bool compat = g_fCollisionCompatibility;
  const float minX = fminf(x1, x2), maxX = fmaxf(x1, x2), minY = fminf(y1, y2), maxY = fmaxf(y1, y2);
  const InstanceBBox& b = m_bbox;
  const float rightLimit = compat ? b.right + 1.0f : b.right - 0.00001f;
  const float bottomLimit = compat ? b.bottom + 1.0f : b.bottom - 0.00001f;
  if (minX >= rightLimit || b.left > maxX || minY >= bottomLimit || b.top > maxY) return false;
  if (m_instFlags & kGone) return false;
  if (Collision_Round(x1) == Collision_Round(x2) || Collision_Round(y1) == Collision_Round(y2))
    return CollisionRectangle(x1, y1, x2, y2, precise);

  // Corner rule: beside the box on both axes, a box corner must lie in the
  // rounded ellipse.
  const float rl = Collision_Round(minX), rt = Collision_Round(minY);
  const float rr = Collision_Round(maxX), rb = Collision_Round(maxY);
  const float cx = (rl + rr) * 0.5f, cy = (rt + rb) * 0.5f;
  const float hx = (rr - rl) * 0.5f, hy = (rb - rt) * 0.5f;
  const float ex = (x1 + x2) * 0.5f, ey = (y1 + y2) * 0.5f;
  const bool across = (ex >= b.left && ex <= b.right) || (ey >= b.top && ey <= b.bottom);
  if (!across) {
    const float corners[4][2] = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.top}, {b.right, b.bottom}};
    bool inside = false;
    for (const auto& c : corners) {
      float dx = (c[0] - cx) / hx, dy = (c[1] - cy) / hy;
      if (dx * dx + dy * dy <= 1.0f) inside = true;
    }
    if (!inside) return false;
  }

  SpriteCollisionInfo info;
  if (!UsableMask(this, &info)) return false;
  if (info.collisionKind == SPRITE_COLLISION_ROTATED_RECT) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.OverlapsEllipse(ex, ey, fabsf(x1 - x2) * 0.5f, fabsf(y2 - y1) * 0.5f)) return false;
  }
  if (!precise || !(m_instFlags & INSTFLAG_PRECISE_MASK)) return true;
  if (CollidesBySkeleton()) return false;  // no skeleton to pose
  return Sprite_GetCollisionSource()->MaskHitsEllipse(Placement(this, true), rl, rt, rr, rb, compat);
}

bool CInstance::CollisionLine(float x1, float y1, float x2, float y2, bool precise) {
  UpdateSkeletonBoundingBox(true);
  const bool compat = g_fCollisionCompatibility;
  const float minX = fminf(x1, x2), maxX = fmaxf(x1, x2), minY = fminf(y1, y2), maxY = fmaxf(y1, y2);
  const InstanceBBox& b = m_bbox;
  if (compat) {
    if (minX >= b.right + 1.0f || b.left > maxX || minY >= b.bottom + 1.0f || b.top > maxY) return false;
  } else if (b.right <= minX || b.left > maxX || b.bottom <= minY || b.top > maxY) {
    return false;
  }
  if (m_instFlags & kGone) return false;
  const float m = compat ? 1.0f : -0.00001f;

  // Clip to the box's columns, left to right.
  float ax = x1, ay = y1, bx = x2, by = y2;
  if (ax > bx) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  if (ax < b.left) {
    // bx >= left here (box test), so the span is not zero.
    ay += (by - ay) * (b.left - ax) / (bx - ax);
    ax = b.left;
  }
  if (bx > b.right + m) {
    // A vertical segment keeps its y; only its x moves.
    if (bx != ax) by = ay + (by - ay) * (b.right + m - ax) / (bx - ax);
    bx = b.right + m;
  }
  if (b.top > ay && b.top > by) return false;
  if (compat ? (ay >= b.bottom + m && by >= b.bottom + m) : (b.bottom < ay && b.bottom < by)) return false;

  SpriteCollisionInfo info;
  if (!UsableMask(this, &info)) return false;
  if (info.collisionKind == SPRITE_COLLISION_ROTATED_RECT) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.OverlapsSegment(ax, ay, bx, by)) return false;
  }
  if (!precise || !(m_instFlags & INSTFLAG_PRECISE_MASK)) return true;
  if (CollidesBySkeleton()) return false;  // no skeleton to pose
  if (compat) {
    ax = Collision_Round(ax);
    ay = Collision_Round(ay);
    bx = Collision_Round(bx);
    by = Collision_Round(by);
  }
  return Sprite_GetCollisionSource()->MaskHitsSegment(Placement(this, compat), ax, ay, bx, by, compat);
}

bool CInstance::CollisionSkeleton(CInstance* other, bool precise) {
  (void)other;
  (void)precise;
  // Neither skeleton can be posed until the skeleton code is there.
  return false;
}

bool CInstance::CollisionInstance(CInstance* b, bool recompute) {
  ProfilerScope scope(6, 1);
  CInstance* a = this;
  if (!b || a == b || (a->m_instFlags & kGone) || (b->m_instFlags & kGone)) return false;
  if (a->CollidesBySkeleton()) return a->CollisionSkeleton(b, true);
  if (b->CollidesBySkeleton()) return b->CollisionSkeleton(a, true);
  if (recompute) {
    if (b->m_instFlags & INSTFLAG_BBOX_DIRTY) b->ComputeBoundingBox(true);
    if (a->m_instFlags & INSTFLAG_BBOX_DIRTY) a->ComputeBoundingBox(true);
  }
  const bool compat = g_fCollisionCompatibility;
  const float extra = compat ? 1.0f : 0.0f;
  const InstanceBBox& ab = a->m_bbox;
  const InstanceBBox& bb = b->m_bbox;
  if (ab.left >= bb.right + extra || bb.left >= ab.right + extra || ab.top >= bb.bottom + extra ||
      bb.top >= ab.bottom + extra)
    return false;
  SpriteCollisionInfo ai, bi;
  if (!UsableMask(a, &ai) || !UsableMask(b, &bi)) return false;
  const bool anyPrecise = ai.collisionKind == SPRITE_COLLISION_PRECISE || bi.collisionKind == SPRITE_COLLISION_PRECISE;
  const bool anyRotated =
      ai.collisionKind == SPRITE_COLLISION_ROTATED_RECT || bi.collisionKind == SPRITE_COLLISION_ROTATED_RECT;
  if (anyRotated || (anyPrecise && (a->image_angle != 0.0f || b->image_angle != 0.0f))) {
    OrientedBox oa, ob;
    a->GetOrientedBox(&oa);
    b->GetOrientedBox(&ob);
    if (!oa.OverlapsBox(ob)) return false;
  }
  if (anyPrecise) return Sprite_GetCollisionSource()->MaskHitsMask(Placement(a, compat), Placement(b, compat), compat);
  if (compat) return true;
  return floorf(fmaxf(ab.left, bb.left) + 0.49999f) != floorf(fminf(ab.right, bb.right) + 0.5f) &&
         floorf(fmaxf(ab.top, bb.top) + 0.49999f) != floorf(fminf(ab.bottom, bb.bottom) + 0.5f);
}
