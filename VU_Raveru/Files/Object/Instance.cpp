#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"

#include <math.h>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"

XevObjectBase* InstancePrototype_Get();

int64_t g_EventPassCounter = 0;
bool g_fAllObjectsInCollisionTree = false;

namespace {
constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.1415927f;

// A value within 0.0001 of an integer becomes that integer.
float SnapToInteger(float value) {
  float nearest = roundf(value);
  return fabsf(value - nearest) < 0.0001f ? nearest : value;
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
  if (on)
    flags |= bit;
  else
    flags &= ~bit;
}
}  // namespace

CInstance::CInstance(float px, float py, int32_t id, int32_t objectIndex, bool joinObjectLists)
    : XevObjectBase(g_DefaultInstanceSizeHint, VALUE_UNSET) {
  m_eventStamp = g_EventPassCounter;
  i_id = id;
  for (int32_t& a : alarm) a = -1;
  SetObjectIndex(objectIndex, joinObjectLists);
  x = px;
  y = py;
  xstart = xprevious = px;
  ystart = yprevious = py;
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_INSTANCE;
  XevObjectBase* proto = InstancePrototype_Get();
  m_pPrototype = proto;
  GC_WriteBarrier(this, proto);
}

CInstance::~CInstance() {
  Run_ForgetInstance(this);
  // The background collector deletes only instances that left every list;
  // the lists belong to the main thread.
  if (IsMainThread()) {
    // No tree entry or list node may outlive the instance.
    if ((m_instFlags & INSTFLAG_IN_COLLISION_TREE) || m_pendingTreeNode.m_pNext != &m_pendingTreeNode ||
        m_collisionEventNode.m_pNext != &m_collisionEventNode)
      RemoveFromCollisionTree();
    if (m_pObject) m_pObject->RemoveInstance(this);
    InstanceLists_Forget(this);
  }
  m_pPhysicsObject = nullptr;
  m_pSkeletons[0] = m_pSkeletons[1] = nullptr;
  Instance_FreePathState(this);
  m_pTimelineState = nullptr;
  m_pSequenceInstance = nullptr;
  if (m_slot >= 0) g_GCObjectTable.Remove(m_slot);
  m_slot = -1;
}

void CInstance::TakeObjectSettings(const CObject* object) {
  mask_index = object->m_maskIndex;
  const uint32_t flags = object->m_flags;
  if (flags & OBJECT_FLAG_SOLID) {
    m_instFlags |= INSTFLAG_SOLID | INSTFLAG_BBOX_DIRTY;
    MarkCollisionDirty();
  } else {
    m_instFlags &= ~INSTFLAG_SOLID;
    if (!g_fAllObjectsInCollisionTree && !(flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE)))
      RemoveFromCollisionTree();
  }
  SetFlag(m_instFlags, INSTFLAG_VISIBLE, (flags & OBJECT_FLAG_VISIBLE) != 0);
  SetFlag(m_instFlags, INSTFLAG_PERSISTENT, (flags & OBJECT_FLAG_PERSISTENT) != 0);
  SetSpriteIndex(object->m_spriteIndex);
}

void CInstance::SetObjectIndex(int32_t objectIndex, bool joinObjectLists) {
  i_objectIndex = objectIndex;
  if (m_pObject) {
    m_pObject->RemoveInstance(this);
    m_pObject = nullptr;
  }
  if (objectIndex == -1) i_objectIndex = 0;
  CObject* object = Object_Find(objectIndex);
  if (!object) return;
  m_pObject = object;
  if (joinObjectLists) object->AddInstance(this);
  depth = static_cast<float>(object->m_depth);
  TakeObjectSettings(object);
  SetFlag(m_instFlags, INSTFLAG_MANAGED, (object->m_flags & OBJECT_FLAG_MANAGED) != 0);
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

// ---------------------------------------------------------------------------
// Setters

void CInstance::SetPosition(float px, float py) {
  if (GetSkeletonInstance() == nullptr && x == px && y == py) return;
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  x = px;
  y = py;
  MarkCollisionDirty();
}

void CInstance::SetHSpeed(float h) {
  if (hspeed == h) return;
  hspeed = h;
  UpdateSpeedFromComponents();
}

void CInstance::SetVSpeed(float v) {
  if (vspeed == v) return;
  vspeed = v;
  UpdateSpeedFromComponents();
}

void CInstance::SetSpeed(float s) {
  if (speed == s) return;
  speed = s;
  UpdateComponentsFromSpeed();
}

void CInstance::SetDirection(float d) {
  float kept = fmodf(d, 360.0f);
  if (kept < 0.0f) kept += 360.0f;
  direction = kept;
  UpdateComponentsFromSpeed();
}

void CInstance::SetImageAngle(float a) {
  if (image_angle == a) return;
  if (isnan(a)) Error_Report("Attempting to set image angle to NaN");
  image_angle = a;
  UpdateDefaultTransformFlag();
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::SetImageXScale(float s) {
  if (image_xscale == s) return;
  image_xscale = s;
  UpdateDefaultTransformFlag();
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::SetImageYScale(float s) {
  if (image_yscale == s) return;
  image_yscale = s;
  UpdateDefaultTransformFlag();
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::SetImageAlpha(float a) {
  image_alpha = a;
  UpdateDefaultTransformFlag();
}

void CInstance::SetImageBlend(uint32_t colour) {
  image_blend = colour;
  UpdateDefaultTransformFlag();
}

void CInstance::SetImageIndex(float index) {
  image_index = index;
  m_pendingFrameAdvance = 0;
}

void CInstance::SetSpriteIndex(int32_t sprite) {
  if (sprite == sprite_index) return;
  m_rememberedFrameCount = -1;
  sprite_index = sprite;
  // The skeleton state belongs to the sprite code; it is dropped here.
  m_pSkeletons[0] = nullptr;
  // The frame is kept while the new sprite has it; a sprite that does not
  // exist has no frames. The sprite source answers for the sprites it knows.
  SpriteCollisionInfo info;
  const float frames = Sprite_GetCollisionInfo(sprite, &info) ? static_cast<float>(info.frameCount) : 0.0f;
  if (floorf(image_index) >= frames) image_index = 0;
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  m_pendingFrameAdvance = 0;
  MarkCollisionDirty();
}

void CInstance::SetMaskIndex(int32_t mask) {
  if (mask == mask_index) return;
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  mask_index = mask;
  MarkCollisionDirty();
}

void CInstance::SetAlarm(int32_t index, int32_t value) {
  if (index >= 0 && index <= 11) alarm[index] = value;
}

int32_t CInstance::GetAlarm(int32_t index) const { return index >= 0 && index <= 11 ? alarm[index] : -1; }

void CInstance::UpdateDefaultTransformFlag() {
  bool plain = image_xscale == 1.0f && image_yscale == 1.0f && image_angle == 0.0f && image_blend == 0xFFFFFF &&
               image_alpha == 1.0f;
  SetFlag(m_instFlags, INSTFLAG_DEFAULT_TRANSFORM, plain);
}

// ---------------------------------------------------------------------------
// Motion

void CInstance::UpdateSpeedFromComponents() {
  if (hspeed != 0.0f) {
    float e = atan2f(vspeed, hspeed) * kRadToDeg;
    direction = e <= 0.0f ? -e : 360.0f - e;
  } else if (vspeed > 0.0f) {
    direction = 270.0f;
  } else if (vspeed < 0.0f) {
    direction = 90.0f;
  }
  direction = fmodf(SnapToInteger(direction), 360.0f);
  speed = SnapToInteger(sqrtf(hspeed * hspeed + vspeed * vspeed));
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::UpdateComponentsFromSpeed() {
  float radians = direction * kDegToRad;
  hspeed = SnapToInteger(speed * cosf(radians));
  vspeed = SnapToInteger(-speed * sinf(radians));
  m_instFlags |= INSTFLAG_BBOX_DIRTY;
  MarkCollisionDirty();
}

void CInstance::ApplyFrictionAndGravity() {
  if (friction != 0.0f) {
    float next = speed > 0.0f ? speed - friction : speed + friction;
    if ((speed > 0.0f && next < 0.0f) || (speed < 0.0f && next > 0.0f)) {
      speed = 0.0f;
      UpdateComponentsFromSpeed();
    } else if (speed != 0.0f && next != speed) {
      speed = next;
      UpdateComponentsFromSpeed();
    }
  }
  if (gravity != 0.0f) {
    float radians = gravity_direction * kDegToRad;
    hspeed += cosf(radians) * gravity;
    vspeed -= sinf(radians) * gravity;
    UpdateSpeedFromComponents();
  }
}

void CInstance::MotionAddStep(float dir, float amount) {
  float radians = dir * kDegToRad;
  hspeed += cosf(radians) * amount;
  vspeed -= sinf(radians) * amount;
  UpdateSpeedFromComponents();
}

// ---------------------------------------------------------------------------
// Skeletons and collisions

void* CInstance::GetSkeletonInstance() {
  CheckSkeletonInstance();
  return m_pSkeletons[0];
}

bool CInstance::CheckSkeletonInstance() { return m_pSkeletons[0] != nullptr; }

float CInstance::GetSkeletonPoseFrame(bool consume) {
  float frame = image_index;
  if (consume) {
    frame += m_pendingFrameAdvance;
    m_pendingFrameAdvance = 0;
  }
  return frame;
}

// MarkCollisionDirty and RemoveFromCollisionTree live with the collision
// trees (Collision_Trees.cpp).

int32_t CInstance::GetCollisionSpace() const {
  if (m_instFlags & INSTFLAG_COLLISION_SPACE_2) return 2;
  if (m_instFlags & INSTFLAG_COLLISION_SPACE_1) return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Collector

bool CInstance::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  if (m_pSequenceInstance) XevObjectBase_PushToMarkStack(m_pSequenceInstance, false, this);
  return true;
}

void CInstance::Free(bool keepMap) {
  XevObjectBase::Free(keepMap);
  delete this;
}

void CInstance::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

void CInstance::Unlink() {
  Run_ForgetInstance(this);
  m_pPhysicsObject = nullptr;
  if (m_pObject) m_pObject->RemoveInstance(this);
  m_pSkeletons[0] = m_pSkeletons[1] = nullptr;
  XevObjectBase::Unlink();
}
