// Pixel-precise collision tests: the mask halves of the instance collision
// queries. Two families: snapped (whole-pixel positions and samples) and
// sub-pixel (fractional positions, samples at pixel centres). Every test is
// pure and returns at the first sample that hits. A null frame mask is solid
// everywhere; a sprite without frames never collides.
#include <math.h>
#include <utility>

#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

namespace {

constexpr float kPi = 3.1415927f;

int64_t Trunc(double v) {
  if (!(v > -9.0e18)) return INT64_MIN / 2;
  if (!(v < 9.0e18)) return INT64_MAX / 2;
  return static_cast<int64_t>(v);
}

// Floor and ceiling of the pixel-centre grid.
double Floor32k(double v) { return trunc(v + 32768.0) - 32768.0; }
double Ceil32k(double v) { return 32768.0 - trunc(32768.0 - v); }

// Pixel centres of an overlap [lo, hi]: from floor(lo) + 0.5 while below
// ceil(hi) (through ceil(hi) when inclusive).
struct Samples {
  double first;
  int64_t count;
  float At(int64_t n) const { return static_cast<float>(first + static_cast<double>(n)); }
};
Samples CentreGrid(double lo, double hi, bool inclusive = false) {
  double first = Floor32k(lo) + 0.5;
  const double c = Ceil32k(hi);
  // Up to the last centre below ceil(hi) (or at most ceil(hi)).
  const int64_t count = Sprite_UnitSteps(&first, inclusive ? c : c - 0.5);
  return {first, count};
}

// Whole pixels from trunc(lo) to trunc(hi), both included.
struct Whole {
  int64_t first, last;
};
Whole WholeGrid(float lo, float hi) {
  double first = trunc(static_cast<double>(lo));
  const int64_t count = Sprite_UnitSteps(&first, trunc(static_cast<double>(hi)));
  return {Trunc(first), Trunc(first) + count - 1};
}

struct Rotation {
  float s, c;
};
Rotation RotationOf(float angle) {
  const float theta = -angle * kPi / 180.0f;
  return {sinf(theta), cosf(theta)};
}

// Room offset from the instance position to sprite-local pixels.
void ToLocal(const CSprite* sprite, const Rotation& r, float dx, float dy, float xscale, float yscale, float* u,
             float* v) {
  *u = (dx * r.c + dy * r.s) / xscale + static_cast<float>(sprite->xoffset);
  *v = (dy * r.c - dx * r.s) / yscale + static_cast<float>(sprite->yoffset);
}
// The same with the reciprocals of the scales.
void ToLocalRecip(const CSprite* sprite, const Rotation& r, float dx, float dy, float ixs, float iys, float* u,
                  float* v) {
  *u = (dx * r.c + dy * r.s) * ixs + static_cast<float>(sprite->xoffset);
  *v = (dy * r.c - dx * r.s) * iys + static_cast<float>(sprite->yoffset);
}

bool RotatedByEpsilon(float angle) {
  const double a = angle;
  return a > g_MathEpsilon || a < -g_MathEpsilon;
}

// The lookup window of the sub-pixel tests: [left, right) x [top, bottom).
struct Window {
  float l, t, r, b;
  bool HasX(float u) const { return u >= l && u < r; }
  bool HasY(float v) const { return v >= t && v < b; }
};
Window WindowOf(const CSprite* s) {
  if (s->NineSliceEnabled()) return {0, 0, static_cast<float>(s->width), static_cast<float>(s->height)};
  return {s->bbox_left, s->bbox_top, s->bbox_right + 1.0f, s->bbox_bottom + 1.0f};
}

float Intersect(float a, float b, bool low) { return low ? fmaxf(a, b) : fminf(a, b); }

}  // namespace

// ---------------------------------------------------------------------------
// Sprite against sprite

bool Sprite_PreciseCollisionSnapped(const CSprite* a, int32_t frameA, const float boxA[4], float xA, float yA,
                                    float xscaleA, float yscaleA, float angleA, const CSprite* b, int32_t frameB,
                                    const float boxB[4], float xB, float yB, float xscaleB, float yscaleB,
                                    float angleB) {
  ProfilerScope scope(6, 3);
  if (a == nullptr || b == nullptr || a->num_subimages <= 0 || b->num_subimages <= 0) return false;
  if (xscaleA == 0.0f || yscaleA == 0.0f || xscaleB == 0.0f || yscaleB == 0.0f) return false;
  const Whole cols = WholeGrid(Intersect(boxA[0], boxB[0], true), Intersect(boxA[2], boxB[2], false));
  const Whole rows = WholeGrid(Intersect(boxA[1], boxB[1], true), Intersect(boxA[3], boxB[3], false));
  const uint8_t* maskA = a->GetCollisionMask(frameA);
  const uint8_t* maskB = b->GetCollisionMask(frameB);

  const double eps = g_MathEpsilon;
  const float lo = static_cast<float>(1.0 - eps), hi = static_cast<float>(1.0 + eps);
  auto unit = [&](float s) { return s >= lo && s <= hi; };
  const bool unscaled = unit(xscaleA) && unit(yscaleA) && unit(xscaleB) && unit(yscaleB);
  const bool rotated = static_cast<double>(angleA) < -eps || static_cast<double>(angleA) > eps ||
                       static_cast<double>(angleB) < -eps || static_cast<double>(angleB) > eps;

  if (unscaled && !rotated) {
    const int64_t ax = Trunc(nearbyint(xA)), ay = Trunc(nearbyint(yA));
    const int64_t bx = Trunc(nearbyint(xB)), by = Trunc(nearbyint(yB));
    for (int64_t i = cols.first; i <= cols.last; ++i)
      for (int64_t j = rows.first; j <= rows.last; ++j) {
        if (!a->MaskPixelSet(static_cast<float>(i - ax + a->xoffset), static_cast<float>(j - ay + a->yoffset), maskA,
                             1.0f, 1.0f, false))
          continue;
        if (b->MaskPixelSet(static_cast<float>(i - bx + b->xoffset), static_cast<float>(j - by + b->yoffset), maskB,
                            1.0f, 1.0f, false))
          return true;
      }
    return false;
  }

  if (!rotated) {
    // Mirrored axes sample one pixel further left (up).
    if (xscaleA < 0) xA -= 1.0f;
    if (yscaleA < 0) yA -= 1.0f;
    if (xscaleB < 0) xB -= 1.0f;
    if (yscaleB < 0) yB -= 1.0f;
    for (int64_t i = cols.first; i <= cols.last; ++i)
      for (int64_t j = rows.first; j <= rows.last; ++j) {
        const float fi = static_cast<float>(i), fj = static_cast<float>(j);
        if (!a->MaskPixelSet((fi - xA) / xscaleA + static_cast<float>(a->xoffset),
                             (fj - yA) / yscaleA + static_cast<float>(a->yoffset), maskA, xscaleA, yscaleA, false))
          continue;
        if (b->MaskPixelSet((fi - xB) / xscaleB + static_cast<float>(b->xoffset),
                            (fj - yB) / yscaleB + static_cast<float>(b->yoffset), maskB, xscaleB, yscaleB, false))
          return true;
      }
    return false;
  }
  // Turned sprites are sampled at the pixel centres, as the other snapped
  // tests do: whole-pixel corners would land on a far edge of the frame
  // (half turned, a sprite would never be hit).
  const Rotation ra = RotationOf(angleA), rb = RotationOf(angleB);
  for (int64_t i = cols.first; i <= cols.last; ++i)
    for (int64_t j = rows.first; j <= rows.last; ++j) {
      const float fi = static_cast<float>(i) + 0.5f, fj = static_cast<float>(j) + 0.5f;
      float u, v;
      ToLocal(a, ra, fi - xA, fj - yA, xscaleA, yscaleA, &u, &v);
      if (u < 0 || u >= static_cast<float>(a->width) || v < 0 || v >= static_cast<float>(a->height)) continue;
      if (!a->MaskPixelSet(u, v, maskA, xscaleA, yscaleA, false)) continue;
      ToLocal(b, rb, fi - xB, fj - yB, xscaleB, yscaleB, &u, &v);
      if (u < 0 || u >= static_cast<float>(b->width) || v < 0 || v >= static_cast<float>(b->height)) continue;
      if (b->MaskPixelSet(u, v, maskB, xscaleB, yscaleB, false)) return true;
    }
  return false;
}

bool Sprite_PreciseCollision(const CSprite* a, int32_t frameA, const float boxA[4], float xA, float yA,
                             float xscaleA, float yscaleA, float angleA, const CSprite* b, int32_t frameB,
                             const float boxB[4], float xB, float yB, float xscaleB, float yscaleB, float angleB) {
  ProfilerScope scope(6, 3);
  if (a == nullptr || b == nullptr || a->num_subimages <= 0 || b->num_subimages <= 0) return false;
  if (xscaleA == 0.0f || yscaleA == 0.0f || xscaleB == 0.0f || yscaleB == 0.0f) return false;
  const Samples cols = CentreGrid(Intersect(boxA[0], boxB[0], true), Intersect(boxA[2], boxB[2], false));
  const Samples rows = CentreGrid(Intersect(boxA[1], boxB[1], true), Intersect(boxA[3], boxB[3], false));
  const uint8_t* maskA = a->GetCollisionMask(frameA);
  const uint8_t* maskB = b->GetCollisionMask(frameB);
  const bool rotA = RotatedByEpsilon(angleA), rotB = RotatedByEpsilon(angleB);
  const Window wa = WindowOf(a), wb = WindowOf(b);
  const float ixA = 1.0f / xscaleA, iyA = 1.0f / yscaleA, ixB = 1.0f / xscaleB, iyB = 1.0f / yscaleB;
  const float oxA = static_cast<float>(a->xoffset), oyA = static_cast<float>(a->yoffset);
  const float oxB = static_cast<float>(b->xoffset), oyB = static_cast<float>(b->yoffset);

  if (!rotA && !rotB) {
    // Local x advances by the reciprocal scale from column to column.
    float uA = (cols.At(0) - xA) * ixA + oxA, uB = (cols.At(0) - xB) * ixB + oxB;
    for (int64_t n = 0; n < cols.count; ++n, uA += ixA, uB += ixB) {
      if (!wa.HasX(uA) || !wb.HasX(uB)) continue;
      for (int64_t m = 0; m < rows.count; ++m) {
        const float yc = rows.At(m);
        const float vA = (yc - yA) * iyA + oyA;
        if (!wa.HasY(vA)) continue;
        if (!a->MaskPixelSet(uA, vA, maskA, xscaleA, yscaleA, false)) continue;
        const float vB = (yc - yB) * iyB + oyB;
        if (!wb.HasY(vB)) continue;
        if (b->MaskPixelSet(uB, truncf(vB), maskB, xscaleB, yscaleB, false)) return true;
      }
    }
    return false;
  }

  const Rotation ra = RotationOf(angleA), rb = RotationOf(angleB);
  for (int64_t n = 0; n < cols.count; ++n) {
    const float xc = cols.At(n);
    const float uA0 = (xc - xA) * ixA + oxA, uB0 = (xc - xB) * ixB + oxB;
    if ((!rotA && !wa.HasX(uA0)) || (!rotB && !wb.HasX(uB0))) continue;
    for (int64_t m = 0; m < rows.count; ++m) {
      const float yc = rows.At(m);
      float u = uA0, v;
      if (rotA) {
        ToLocalRecip(a, ra, xc - xA, yc - yA, ixA, iyA, &u, &v);
        if (!wa.HasX(u)) continue;
      } else {
        v = (yc - yA) * iyA + oyA;
      }
      if (!wa.HasY(v)) continue;
      if (!a->MaskPixelSet(u, v, maskA, xscaleA, yscaleA, false)) continue;
      u = uB0;
      if (rotB) {
        ToLocalRecip(b, rb, xc - xB, yc - yB, ixB, iyB, &u, &v);
        if (!wb.HasX(u)) continue;
      } else {
        v = (yc - yB) * iyB + oyB;
      }
      if (!wb.HasY(v)) continue;
      if (b->MaskPixelSet(u, v, maskB, xscaleB, yscaleB, false)) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Point, rectangle, ellipse, line

namespace {

// The lookup of a point at offset (dx, dy) from the instance position.
bool PointHits(const CSprite* s, int32_t frame, float dx, float dy, float xscale, float yscale, float angle) {
  if (s->num_subimages <= 0) return false;
  float u, v;
  if (fabsf(angle) < 0.0001f) {
    u = dx / xscale + static_cast<float>(s->xoffset);
    v = dy / yscale + static_cast<float>(s->yoffset);
  } else {
    ToLocal(s, RotationOf(angle), dx, dy, xscale, yscale, &u, &v);
  }
  return s->MaskPixelSet(u, v, s->GetCollisionMask(frame), xscale, yscale, true);
}

}  // namespace

// The point's pixel centre relative to the whole-pixel position.
bool CSprite::CollisionPointSnapped(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                    float px, float py) const {
  return PointHits(this, frame, px - (x - 0.5f), py - (y - 0.5f), xscale, yscale, angle);
}

bool CSprite::CollisionPoint(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                             float py) const {
  return PointHits(this, frame, px - x, py - y, xscale, yscale, angle);
}

bool CSprite::CollisionRectangleSnapped(int32_t frame, const float box[4], float x, float y, float xscale,
                                        float yscale, float angle, const float rect[4]) const {
  if (num_subimages <= 0) return false;
  const uint8_t* mask = GetCollisionMask(frame);
  if (mask == nullptr) return true;
  const Whole cols = WholeGrid(fmaxf(box[0], rect[0]), fminf(box[2], rect[2]));
  const Whole rows = WholeGrid(fmaxf(box[1], rect[1]), fminf(box[3], rect[3]));
  const float ox = x - 0.5f, oy = y - 0.5f;
  const bool plain = xscale == 1.0f && yscale == 1.0f && fabsf(angle) < 0.0001f;
  const Rotation r = RotationOf(angle);
  for (int64_t i = cols.first; i <= cols.last; ++i)
    for (int64_t j = rows.first; j <= rows.last; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      if (plain) {
        if (MaskPixelSet(fi - ox + static_cast<float>(xoffset), fj - oy + static_cast<float>(yoffset), mask, xscale,
                         yscale, false))
          return true;
      } else {
        float u, v;
        ToLocal(this, r, fi - ox, fj - oy, xscale, yscale, &u, &v);
        if (MaskPixelSet(u, v, mask, xscale, yscale, true)) return true;
      }
    }
  return false;
}

bool CSprite::CollisionRectangle(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                                 float angle, const float rect[4]) const {
  if (num_subimages <= 0) return false;
  const uint8_t* mask = GetCollisionMask(frame);
  if (mask == nullptr) return true;
  const Samples cols = CentreGrid(fmaxf(box[0], rect[0]), fminf(box[2], rect[2]));
  const Samples rows = CentreGrid(fmaxf(box[1], rect[1]), fminf(box[3], rect[3]));
  const Window w = WindowOf(this);
  const bool rotated = RotatedByEpsilon(angle);
  const Rotation r = RotationOf(angle);
  for (int64_t n = 0; n < cols.count; ++n) {
    const float xc = cols.At(n);
    if (xc < rect[0] || xc > rect[2]) continue;
    const float u0 = (xc - x) / xscale + static_cast<float>(xoffset);
    if (!rotated && !w.HasX(u0)) continue;
    for (int64_t m = 0; m < rows.count; ++m) {
      const float yc = rows.At(m);
      float u = u0, v;
      if (rotated) {
        ToLocal(this, r, xc - x, yc - y, xscale, yscale, &u, &v);
        if (!w.HasX(u)) continue;
      } else {
        v = (yc - y) / yscale + static_cast<float>(yoffset);
      }
      if (!w.HasY(v)) continue;
      if (MaskPixelSet(u, v, mask, xscale, yscale, false) && yc >= rect[1] && yc <= rect[3]) return true;
    }
  }
  return false;
}

bool CSprite::CollisionEllipse(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                               float angle, const float rect[4]) const {
  if (num_subimages <= 0) return false;
  const uint8_t* mask = GetCollisionMask(frame);
  if (mask == nullptr) return true;
  const float cx = (rect[0] + rect[2]) / 2.0f, cy = (rect[1] + rect[3]) / 2.0f;
  const float rx = (rect[2] - rect[0]) / 2.0f, ry = (rect[3] - rect[1]) / 2.0f;
  const Whole cols = WholeGrid(fmaxf(box[0], rect[0]), fminf(box[2], rect[2]));
  const Whole rows = WholeGrid(fmaxf(box[1], rect[1]), fminf(box[3], rect[3]));
  const bool plain = xscale == 1.0f && yscale == 1.0f && fabsf(angle) < 0.0001f;
  const Rotation r = RotationOf(angle);
  for (int64_t i = cols.first; i <= cols.last; ++i)
    for (int64_t j = rows.first; j <= rows.last; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      const float ex = (fi - cx) / rx, ey = (fj - cy) / ry;
      if (!(ex * ex + ey * ey <= 1.0f)) continue;
      if (plain) {
        if (MaskPixelSet(fi - x + static_cast<float>(xoffset), fj - y + static_cast<float>(yoffset), mask, 1.0f,
                         1.0f, false))
          return true;
      } else {
        float u, v;
        ToLocal(this, r, fi - (x - 0.5f), fj - (y - 0.5f), xscale, yscale, &u, &v);
        if (MaskPixelSet(u, v, mask, xscale, yscale, true)) return true;
      }
    }
  return false;
}

bool CSprite::CollisionLineSnapped(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                                   float angle, float x1, float y1, float x2, float y2) const {
  if (num_subimages <= 0) return false;
  const uint8_t* mask = GetCollisionMask(frame);
  if (mask == nullptr) return true;
  if (x1 == x2 || y1 == y2) {
    const float rect[4] = {x1, fminf(y1, y2), x2, fmaxf(y1, y2)};
    return CollisionRectangleSnapped(frame, box, x, y, xscale, yscale, angle, rect);
  }
  const float ox = x - 0.5f, oy = y - 0.5f;
  const Rotation r = RotationOf(angle);
  auto hit = [&](float px, float py) {
    float u, v;
    ToLocal(this, r, px - ox, py - oy, xscale, yscale, &u, &v);
    return MaskPixelSet(u, v, mask, xscale, yscale, true);
  };
  // Whole pixels along the major axis, from the end of smaller coordinate.
  const SpriteSegment seg = SpriteSegment::AlongMajorAxis(x1, y1, x2, y2);
  const float a0 = static_cast<float>(seg.a0), b0 = static_cast<float>(seg.b0);
  const float slope = static_cast<float>(seg.slope);
  const Whole steps = WholeGrid(fmaxf(seg.byX ? box[0] : box[1], a0),
                                fminf(seg.byX ? box[2] : box[3], static_cast<float>(seg.a1)));
  for (int64_t i = steps.first; i <= steps.last; ++i) {
    const float a = static_cast<float>(i), b = (a - a0) * slope + b0;
    if (seg.byX ? hit(a, b) : hit(b, a)) return true;
  }
  return false;
}

bool CSprite::CollisionLine(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                            float angle, float x1, float y1, float x2, float y2) const {
  if (num_subimages <= 0) return false;
  const uint8_t* mask = GetCollisionMask(frame);
  if (mask == nullptr) return true;
  if (x1 == x2 && y1 == y2) return CollisionPoint(frame, truncf(x), truncf(y), xscale, yscale, angle, x1, y1);
  const Rotation r = RotationOf(angle);
  auto hit = [&](float px, float py) {
    float u, v;
    ToLocal(this, r, px - x, py - y, xscale, yscale, &u, &v);
    return MaskPixelSet(u, v, mask, xscale, yscale, true);
  };
  const SpriteSegment seg = SpriteSegment::AlongMajorAxis(x1, y1, x2, y2);
  const float a0 = static_cast<float>(seg.a0), b0 = static_cast<float>(seg.b0);
  const float slope = static_cast<float>(seg.slope);
  double start = fmaxf(seg.byX ? box[0] : box[1], a0);
  const double end = fminf(seg.byX ? box[2] : box[3], static_cast<float>(seg.a1));
  const int64_t steps = Sprite_UnitSteps(&start, end);
  for (int64_t n = 0; n < steps; ++n) {
    const float a = static_cast<float>(start + static_cast<double>(n));
    const float b = (a - a0) * slope + b0;
    if (seg.byX ? hit(a, b) : hit(b, a)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Tiles

namespace {

// The affine map from room pixels of a tile cell to tileset pixels, and the
// tile's window in the tileset image.
struct TileMap {
  float x0, y0, gxx, gxy, gyx, gyy, c0x, c0y;
  float minX, maxX, minY, maxY;

  TileMap(const float quad[8], const float c[8]) {
    x0 = quad[0];
    y0 = quad[1];
    const float w = quad[2] - quad[0], h = quad[7] - quad[1];
    c0x = c[0];
    c0y = c[1];
    gxx = (c[2] - c[0]) / w;  // tx per room x
    gyx = (c[6] - c[0]) / h;  // tx per room y
    gxy = (c[3] - c[1]) / w;  // ty per room x
    gyy = (c[7] - c[1]) / h;  // ty per room y
    minX = fminf(c[0], fminf(c[2], c[4]));
    maxX = fmaxf(c[0], fmaxf(c[2], c[4]));
    minY = fminf(c[1], fminf(c[3], c[5]));
    maxY = fmaxf(c[1], fmaxf(c[3], c[5]));
  }
  void Map(float X, float Y, float* tx, float* ty) const {
    *tx = c0x + (X - x0) * gxx + (Y - y0) * gyx;
    *ty = c0y + (X - x0) * gxy + (Y - y0) * gyy;
  }
  bool Inside(float tx, float ty) const { return tx >= minX && tx < maxX && ty >= minY && ty < maxY; }
};

bool TileBit(const CSprite* tileSprite, const uint8_t* tileMask, float tx, float ty) {
  return tileSprite->MaskPixelSet(tx, ty, tileMask, 1.0f, 1.0f, false);
}

}  // namespace

bool CSprite::CollisionTile(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                            float angle, const float quad[8], const float corners[8], const uint8_t* tileMask,
                            const CSprite* tileSprite) const {
  ProfilerScope scope(6, 3);
  if (num_subimages <= 0 || tileSprite == nullptr) return false;
  const Samples cols = CentreGrid(fmaxf(box[0], quad[0]), fminf(box[2], quad[4]));
  const Samples rows = CentreGrid(fmaxf(box[1], quad[1]), fminf(box[3], quad[5]));
  Window w = WindowOf(this);
  if (collision_kind == 1) {
    w.l = fmaxf(w.l, 0.0f);
    w.t = fmaxf(w.t, 0.0f);
    w.r = fminf(w.r, static_cast<float>(width));
    w.b = fminf(w.b, static_cast<float>(height));
  }
  const TileMap map(quad, corners);
  const uint8_t* mask = GetCollisionMask(frame);
  const float ix = 1.0f / xscale, iy = 1.0f / yscale;
  const Rotation r = RotationOf(angle);
  const bool rotated = RotatedByEpsilon(angle);
  for (int64_t n = 0; n < cols.count; ++n) {
    const float xc = cols.At(n);
    const float u0 = (xc - x) * ix + static_cast<float>(xoffset);
    if (!rotated && !w.HasX(u0)) continue;
    for (int64_t m = 0; m < rows.count; ++m) {
      const float yc = rows.At(m);
      float u = u0, v = (yc - y) * iy + static_cast<float>(yoffset);
      if (rotated) {
        ToLocalRecip(this, r, xc - x, yc - y, ix, iy, &u, &v);
        if (!w.HasX(u) || !w.HasY(v)) continue;
        if (!MaskPixelSet(u, v, mask, xscale, yscale, false)) continue;
      } else if (mask != nullptr) {
        if (!w.HasY(v) || !MaskPixelSet(u, v, mask, xscale, yscale, false)) continue;
      }
      if (!rotated && tileMask == nullptr) return true;
      float tx, ty;
      map.Map(xc, yc, &tx, &ty);
      if (!map.Inside(tx, ty)) continue;
      if (TileBit(tileSprite, tileMask, tx, ty)) return true;
    }
  }
  return false;
}

namespace {

bool TileShape(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8], const float corners[8],
               const float rect[4], bool ellipse) {
  if (tileSprite == nullptr) return false;
  const Samples cols = CentreGrid(fmaxf(rect[0], quad[0]), fminf(rect[2], quad[4]), ellipse);
  const Samples rows = CentreGrid(fmaxf(rect[1], quad[1]), fminf(rect[3], quad[5]), ellipse);
  const float cx = (rect[0] + rect[2]) / 2.0f, cy = (rect[1] + rect[3]) / 2.0f;
  const float rx = (rect[2] - rect[0]) / 2.0f, ry = (rect[3] - rect[1]) / 2.0f;
  const TileMap map(quad, corners);
  for (int64_t n = 0; n < cols.count; ++n) {
    const float X = cols.At(n);
    for (int64_t m = 0; m < rows.count; ++m) {
      const float Y = rows.At(m);
      if (ellipse) {
        const float ex = (X - cx) / rx, ey = (Y - cy) / ry;
        if (!(ex * ex + ey * ey <= 1.0f)) continue;
      }
      float tx, ty;
      map.Map(X, Y, &tx, &ty);
      if (map.Inside(tx, ty) && TileBit(tileSprite, tileMask, tx, ty)) return true;
    }
  }
  return false;
}

}  // namespace

bool Sprite_TileCollisionEllipse(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                                 const float corners[8], const float rect[4]) {
  ProfilerScope scope(6, 3);
  return TileShape(tileSprite, tileMask, quad, corners, rect, true);
}

bool Sprite_TileCollisionRectangle(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                                   const float corners[8], const float rect[4]) {
  ProfilerScope scope(6, 3);
  return TileShape(tileSprite, tileMask, quad, corners, rect, false);
}

bool Sprite_TileCollisionLine(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                              const float corners[8], float ax, float ay, float bx, float by) {
  if (tileSprite == nullptr) return false;
  const TileMap map(quad, corners);
  const int64_t lastX = Trunc(map.maxX), lastY = Trunc(map.maxY);
  // The window is closed here: a point on the far edge reads the last pixel.
  auto sample = [&](float X, float Y) {
    float tx, ty;
    map.Map(X, Y, &tx, &ty);
    if (!(tx >= map.minX && tx <= map.maxX && ty >= map.minY && ty <= map.maxY)) return false;
    int64_t px = Trunc(tx), py = Trunc(ty);
    if (px == lastX) px = Trunc(map.maxX - 1.0f);
    if (py == lastY) py = Trunc(map.maxY - 1.0f);
    return TileBit(tileSprite, tileMask, static_cast<float>(px), static_cast<float>(py));
  };
  if (ax == bx && ay == by) return sample(bx, by);
  if (fabsf(bx - ax) >= fabsf(by - ay)) {
    const float slope = (by - ay) / (bx - ax);
    const Whole cols = WholeGrid(fmaxf(quad[0], ax), fminf(quad[2], bx));
    float Y = (static_cast<float>(cols.first) - ax) / (bx - ax) * (by - ay) + ay;
    for (int64_t i = cols.first; i <= cols.last; ++i, Y += slope)
      if (sample(static_cast<float>(i), Y)) return true;
    return false;
  }
  if (ay > by) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  double start = fmaxf(quad[1], ay);
  const double end = fminf(quad[5], by);
  const int64_t steps = Sprite_UnitSteps(&start, end);
  for (int64_t n = 0; n < steps; ++n) {
    const float Y = static_cast<float>(start + static_cast<double>(n));
    if (sample((Y - ay) / (by - ay) * (bx - ax) + ax, Y)) return true;
  }
  return false;
}
