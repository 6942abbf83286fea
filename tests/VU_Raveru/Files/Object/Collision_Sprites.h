// A sprite source for collision tests: sprites entered by the test, and
// per-pixel tests that record what they were given and answer as told.
#pragma once
#include <map>
#include <vector>

#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"

class TestSprites : public SpriteCollisionSource {
 public:
  struct Call {
    SpriteMaskPlacement m;
    float a, b, c, d;
    bool compat;
  };

  TestSprites() { Sprite_SetCollisionSource(this); }
  ~TestSprites() override { Sprite_SetCollisionSource(nullptr); }

  // A w x h sprite with its box over the whole image.
  void Add(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy, int32_t kind = SPRITE_COLLISION_RECT,
           int32_t frames = 1) {
    SpriteCollisionInfo info;
    info.left = 0;
    info.top = 0;
    info.right = static_cast<float>(w - 1);
    info.bottom = static_cast<float>(h - 1);
    info.originX = ox;
    info.originY = oy;
    info.frameCount = frames;
    info.collisionKind = kind;
    m_sprites[index] = info;
  }

  bool Find(int32_t sprite, SpriteCollisionInfo* out) override {
    auto it = m_sprites.find(sprite);
    if (it == m_sprites.end()) return false;
    *out = it->second;
    return true;
  }
  void GetScaledBoundingBox(int32_t sprite, float xs, float ys, bool, float out[4]) override {
    const SpriteCollisionInfo& s = m_sprites[sprite];
    float l = (s.left - s.originX) * xs, r = (s.right + 1 - s.originX) * xs;
    float t = (s.top - s.originY) * ys, b = (s.bottom + 1 - s.originY) * ys;
    out[0] = l < r ? l : r;
    out[2] = l < r ? r : l;
    out[1] = t < b ? t : b;
    out[3] = t < b ? b : t;
  }
  bool MaskHitsPoint(const SpriteMaskPlacement& m, float px, float py, bool compat) override {
    return Record(m, px, py, 0, 0, compat);
  }
  bool MaskHitsRectangle(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) override {
    return Record(m, x1, y1, x2, y2, compat);
  }
  bool MaskHitsSegment(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) override {
    return Record(m, x1, y1, x2, y2, compat);
  }
  bool MaskHitsEllipse(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool compat) override {
    return Record(m, x1, y1, x2, y2, compat);
  }
  bool MaskHitsMask(const SpriteMaskPlacement& a, const SpriteMaskPlacement& b, bool compat) override {
    return Record(a, b.x, b.y, static_cast<float>(b.sprite), static_cast<float>(b.frame), compat);
  }

  std::map<int32_t, SpriteCollisionInfo> m_sprites;
  std::vector<Call> m_calls;
  bool m_maskAnswer = true;

 private:
  bool Record(const SpriteMaskPlacement& m, float a, float b, float c, float d, bool compat) {
    m_calls.push_back({m, a, b, c, d, compat});
    return m_maskAnswer;
  }
};
