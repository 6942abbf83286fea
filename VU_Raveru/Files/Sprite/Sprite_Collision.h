// What the collision code asks of sprites: a sprite's collision record
// (box, origin, frames, nine-slice, collision kind) and its per-pixel mask
// tests. The sprite table plugs a source in; without one every lookup
// answers "no sprite".
#pragma once
#include <cstdint>

// Collision kinds of a sprite.
constexpr int32_t SPRITE_COLLISION_RECT = 0;
constexpr int32_t SPRITE_COLLISION_PRECISE = 1;
constexpr int32_t SPRITE_COLLISION_ROTATED_RECT = 2;
constexpr int32_t SPRITE_COLLISION_SKELETON = 3;

struct SpriteCollisionInfo {
  // Inclusive pixel bounds relative to the image.
  float left = 0, top = 0, right = 0, bottom = 0;
  int32_t originX = 0, originY = 0;
  int32_t frameCount = 0;
  int32_t collisionKind = SPRITE_COLLISION_RECT;
  bool nineSlice = false;
};

// Where a mask is placed: sprite, frame (wrapped by the sprite), the
// instance's box, position, scales and angle.
struct SpriteMaskPlacement {
  int32_t sprite;
  int32_t frame;
  float left, top, right, bottom;
  float x, y, xscale, yscale, angle;
};

class SpriteCollisionSource {
 public:
  virtual ~SpriteCollisionSource() = default;
  // False when the index names no sprite.
  virtual bool Find(int32_t sprite, SpriteCollisionInfo* out) = 0;
  // The box relative to the origin, scaled (nine-slice rules applied),
  // ordered left <= right and top <= bottom: left, top, right, bottom;
  // snapped: the pixel-snapped collision option is on.
  virtual void GetScaledBoundingBox(int32_t sprite, float xscale, float yscale, bool snapped, float out[4]) = 0;
  // Per-pixel tests; compat: the compatibility variant (rounded
  // positions, pixel-centre samples).
  virtual bool MaskHitsPoint(const SpriteMaskPlacement& m, float px, float py, bool compat) = 0;
  virtual bool MaskHitsRectangle(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) = 0;
  virtual bool MaskHitsSegment(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) = 0;
  virtual bool MaskHitsEllipse(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) = 0;
  virtual bool MaskHitsMask(const SpriteMaskPlacement& a, const SpriteMaskPlacement& b, bool compat) = 0;
};

// The installed source (null: no sprites).
void Sprite_SetCollisionSource(SpriteCollisionSource* source);
SpriteCollisionSource* Sprite_GetCollisionSource();
// The collision record of a sprite; false for a negative index, no source
// or no such sprite.
bool Sprite_GetCollisionInfo(int32_t sprite, SpriteCollisionInfo* out);
