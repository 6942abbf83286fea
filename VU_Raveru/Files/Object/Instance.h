// An instance of a game object: a garbage-collected script object with the
// native fields of the instance runtime.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/ObjectModel.h"

class CObject;

// Instance flag bits.
constexpr uint32_t INSTFLAG_DESTROYED = 0x1;
constexpr uint32_t INSTFLAG_DEACTIVATED = 0x2;
constexpr uint32_t INSTFLAG_ACTIVE = 0x4;
constexpr uint32_t INSTFLAG_VISIBLE = 0x10;
constexpr uint32_t INSTFLAG_SOLID = 0x20;
constexpr uint32_t INSTFLAG_PERSISTENT = 0x40;
constexpr uint32_t INSTFLAG_MARKED = 0x100000;
constexpr uint32_t INSTFLAG_MANAGED = 0x200000;
constexpr uint32_t INSTFLAG_START = 0x1000000;

class CInstance : public XevObjectBase {
 public:
  CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinObjectLists);
  ~CInstance() override;
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;
  void Unlink() override;

  void SetObjectIndex(int32_t objectIndex, bool joinObjectLists);

  int32_t i_id = 0;
  int32_t i_objectIndex = -1;
  CObject* m_pObject = nullptr;
  uint32_t m_instFlags = 0;
  float x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
  float image_index = 0, image_speed = 1, image_xscale = 1, image_yscale = 1, image_angle = 0, image_alpha = 1;
  uint32_t image_blend = 0xFFFFFF;
  float direction = 0, speed = 0, hspeed = 0, vspeed = 0, friction = 0, gravity = 0, gravity_direction = 270;
  int32_t alarm[12];
  int32_t sprite_index = -1;
  int32_t mask_index = -1;
  float depth = 0;
  // Room list links.
  CInstance* m_pNext = nullptr;
  CInstance* m_pPrev = nullptr;
  // State of other parts of the instance runtime, owned by them.
  void* m_pPathState = nullptr;
  void* m_pTimelineState = nullptr;
  void* m_pPhysicsObject = nullptr;
  void* m_pSkeletons[2] = {nullptr, nullptr};
  XevObjectBase* m_pSequenceInstance = nullptr;
};

// The object record of an object index, or null.
CObject* Object_Find(int32_t objectIndex);
// Run loop bookkeeping of an instance that goes away.
void Run_ForgetInstance(CInstance* instance);
