// Instances a test makes outside any room, each with a sprite, a position,
// a scale and an angle, kept until Clear() deletes them.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Object/Instance.h"

class LooseInstances {
 public:
  CInstance* Make(int32_t sprite, float x, float y, float xs = 1, float ys = 1, float angle = 0) {
    auto* inst = new CInstance(x, y, 100001 + static_cast<int32_t>(m_made.size()), -1, false);
    inst->SetSpriteIndex(sprite);
    inst->SetImageXScale(xs);
    inst->SetImageYScale(ys);
    inst->SetImageAngle(angle);
    m_made.push_back(inst);
    return inst;
  }
  void Clear() {
    for (CInstance* inst : m_made) delete inst;
    m_made.clear();
  }

 private:
  std::vector<CInstance*> m_made;
};
