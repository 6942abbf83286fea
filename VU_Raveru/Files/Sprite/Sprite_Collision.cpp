#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"

namespace {
SpriteCollisionSource* s_pSource = nullptr;
}

void Sprite_SetCollisionSource(SpriteCollisionSource* source) { s_pSource = source; }

SpriteCollisionSource* Sprite_GetCollisionSource() { return s_pSource; }

bool Sprite_GetCollisionInfo(int32_t sprite, SpriteCollisionInfo* out) {
  if (sprite < 0 || !s_pSource) return false;
  return s_pSource->Find(sprite, out);
}
