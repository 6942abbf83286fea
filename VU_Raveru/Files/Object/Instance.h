// An instance of a game object: a garbage-collected script object with the
// built-in state that builtin variables, events, collisions and instance
// commands read and write, and the setters that keep it consistent.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/ObjectModel.h"

class CObject;
class CCode;
class CRoom;
struct InstanceSet;
struct OrientedBox;

// Instance flag bits, one list for every user of the word.
constexpr uint32_t INSTFLAG_MARKED_DESTROYED = 0x1;  // removed at the next deferred changes
constexpr uint32_t INSTFLAG_DEACTIVATED = 0x2;
constexpr uint32_t INSTFLAG_CREATE_STARTED = 0x4;  // the Create event was started
constexpr uint32_t INSTFLAG_BBOX_DIRTY = 0x8;
constexpr uint32_t INSTFLAG_VISIBLE = 0x10;
constexpr uint32_t INSTFLAG_SOLID = 0x20;
constexpr uint32_t INSTFLAG_PERSISTENT = 0x40;
constexpr uint32_t INSTFLAG_DESTROY_STARTED = 0x80;
constexpr uint32_t INSTFLAG_SKIP_CREATION = 0x100;  // the room driver: no creation at room start
constexpr uint32_t INSTFLAG_PRECISE_MASK = 0x200;
constexpr uint32_t INSTFLAG_ON_LAYER = 0x400;
constexpr uint32_t INSTFLAG_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTFLAG_TIMELINE_LOOP = 0x1000;
constexpr uint32_t INSTFLAG_OUTSIDE_ROOM = 0x2000;
constexpr uint32_t INSTFLAG_DEFAULT_TRANSFORM = 0x4000;
constexpr uint32_t INSTFLAG_IN_COLLISION_TREE = 0x8000;
constexpr uint32_t INSTFLAG_SEQUENCE_MARK_A = 0x10000;
constexpr uint32_t INSTFLAG_IN_SEQUENCE = 0x20000;
constexpr uint32_t INSTFLAG_OBJECT_CHANGED = 0x40000;
constexpr uint32_t INSTFLAG_IN_DEACTIVATED_LIST = 0x80000;
constexpr uint32_t INSTFLAG_DESTROY_DEFERRED = 0x100000;  // rollback destroy, carried out later
constexpr uint32_t INSTFLAG_MANAGED = 0x200000;
constexpr uint32_t INSTFLAG_DEFERRED_DESTROY_EVENT = 0x400000;
constexpr uint32_t INSTFLAG_SEQUENCE_MARK_B = 0x800000;
constexpr uint32_t INSTFLAG_DRAWN_BY_SEQUENCE = 0x1000000;
// The collision space: 2 with the second bit, else 1 with the first (an
// instance on a UI layer, which goes with the game from room to room even
// when deactivated), else 0.
constexpr uint32_t INSTFLAG_COLLISION_SPACE_1 = 0x2000000;
constexpr uint32_t INSTFLAG_COLLISION_SPACE_2 = 0x4000000;
// The room driver: kept by a room or as a persistent instance, outside any
// room's lists. Its own bit: 0x8000 says the instance is in a collision tree.
constexpr uint32_t INSTFLAG_NOT_IN_ROOM = 0x8000000;
constexpr uint32_t INSTFLAG_COLLISION_SPACE = INSTFLAG_COLLISION_SPACE_1 | INSTFLAG_COLLISION_SPACE_2;

// Advanced by every event pass; a new instance keeps its value.
extern int64_t g_EventPassCounter;
// Every object's instances go into the collision trees.
extern bool g_fAllObjectsInCollisionTree;

// A doubly linked list node; unlinked it points at itself.
struct InstanceListNode {
  InstanceListNode* m_pNext;
  InstanceListNode* m_pPrev;
  void* m_pOwner;
  InstanceListNode() : m_pNext(this), m_pPrev(this), m_pOwner(nullptr) {}
  InstanceListNode(const InstanceListNode&) = delete;
  InstanceListNode& operator=(const InstanceListNode&) = delete;
};

struct InstanceBBox {
  float left, top, right, bottom;
};

class CInstance : public XevObjectBase {
 public:
  CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinObjectLists);
  ~CInstance() override;
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;
  void Unlink() override;

  // Object: its mask, depth, sprite and solid/visible/persistent/managed
  // flags; -1 is stored as 0. joinObjectLists: the instance joins the
  // object's instance lists.
  void SetObjectIndex(int32_t objectIndex, bool joinObjectLists);

  // Setters that keep dependent state (speeds, box, default transform)
  // consistent. A value equal to the stored one (as floats; NaN always
  // differs) changes nothing where the setter compares.
  void SetPosition(float px, float py);
  void SetHSpeed(float h);
  void SetVSpeed(float v);
  void SetSpeed(float s);
  void SetDirection(float d);
  void SetImageAngle(float a);
  void SetImageXScale(float s);
  void SetImageYScale(float s);
  void SetImageAlpha(float a);
  void SetImageBlend(uint32_t colour);
  void SetImageIndex(float index);
  void SetSpriteIndex(int32_t sprite);
  void SetMaskIndex(int32_t mask);
  void SetAlarm(int32_t index, int32_t value);
  int32_t GetAlarm(int32_t index) const;
  void UpdateDefaultTransformFlag();

  // Direction and speed from hspeed and vspeed.
  void UpdateSpeedFromComponents();
  // hspeed and vspeed from speed and direction.
  void UpdateComponentsFromSpeed();
  // One motion step of friction and gravity.
  void ApplyFrictionAndGravity();
  // Adds a motion along a direction (degrees) to the speeds.
  void MotionAddStep(float dir, float amount);

  // The skeleton state of a skeletal sprite (none until sprites come).
  void* GetSkeletonInstance();
  bool CheckSkeletonInstance();
  float GetSkeletonPoseFrame(bool consume);

  // Queues the instance for a collision-tree update; leaving the tree.
  void MarkCollisionDirty();
  void RemoveFromCollisionTree();
  // Collision space 0, 1 or 2 from the flag bits.
  int32_t GetCollisionSpace() const;

  // Collision lists and trees (Collision_Trees).
  void MarkCollisionEventDirty();
  void RefreshCollision();
  void UpdateCollisionTree(const InstanceBBox& oldBox);

  // Bounding box and exact tests (Collision_BBox). Coordinates are room
  // coordinates; precise asks for the per-pixel or skeleton test.
  void ComputeBoundingBox(bool updateTree);
  void UpdateSkeletonBoundingBox(bool updateTree);
  bool CollidesBySkeleton();
  void* GetCollisionSkeleton();
  bool CollisionPoint(float px, float py, bool precise);
  bool CollisionRectangle(float x1, float y1, float x2, float y2, bool precise);
  bool CollisionEllipse(float x1, float y1, float x2, float y2, bool precise);
  bool CollisionLine(float x1, float y1, float x2, float y2, bool precise);
  bool CollisionInstance(CInstance* other, bool recompute);
  bool CollisionSkeleton(CInstance* other, bool precise);
  void GetOrientedBox(OrientedBox* out);

  // Placement tests (Collision_Query): the instance is moved to (px, py)
  // for the test and put back. Targets as the collision queries take them.
  CInstance* InstancePlace(float px, float py, int32_t target, InstanceSet* list);
  bool PlaceMeeting(int32_t target, float px, float py);
  // No instance of the target is met.
  bool PlaceEmpty(float px, float py, int32_t target);
  // No solid instance is met.
  bool PlaceFree(float px, float py);

  // Motion commands (Instance_Motion); all: any instance blocks, else
  // solid ones only.
  void MoveBounce(bool advanced, bool all);
  void MoveContact(float dir, float maxDistance, bool all);
  void MoveOutside(float dir, float maxDistance, bool all);
  void MoveTowardsPoint(float px, float py, float sp);
  void MoveSnap(float hgrid, float vgrid);

  // Lifecycle (Instance_Lifecycle.cpp).
  void ChangeObject(int32_t objectIndex);
  // Mask, solid, visible, persistent and sprite from the object.
  void TakeObjectSettings(const CObject* object);
  void CopyStateFrom(const CInstance* source, bool joinLists);
  void DestroyWithEvents();
  void Activate();
  void Deactivate();
  void SetDeactivated(bool deactivated);

  // Built-in state. Floats are 32-bit.
  int64_t m_eventStamp = 0;
  CObject* m_pObject = nullptr;
  void* m_pPhysicsObject = nullptr;
  void* m_pSkeletons[2] = {nullptr, nullptr};  // sprite's and mask's skeleton state
  XevObjectBase* m_pSequenceInstance = nullptr;
  uint32_t m_instFlags = INSTFLAG_DRAWN_BY_SEQUENCE;
  int32_t i_id = 0;
  int32_t i_objectIndex = -1;
  int32_t sprite_index = -1;
  float m_spritePlayhead = 0;
  float m_animWords[2] = {0, 1.0f};
  float image_index = 0;
  float m_pendingFrameAdvance = 0;
  float image_speed = 1.0f;
  float image_xscale = 1.0f, image_yscale = 1.0f;
  float image_angle = 0;
  float image_alpha = 1.0f;
  uint32_t image_blend = 0xFFFFFF;
  float x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
  float direction = 0, speed = 0, friction = 0, gravity_direction = 270, gravity = 0;
  float hspeed = 0, vspeed = 0;
  InstanceBBox m_bbox = {0, 0, 0, 0};
  int32_t alarm[12];
  int64_t m_destroyFrame = -1;
  void* m_pPathState = nullptr;  // path and timeline state
  void* m_pTimelineState = nullptr;
  CCode* m_pCreationCode = nullptr;
  CCode* m_pPreCreationCode = nullptr;
  CObject* m_pPreviousObject = nullptr;
  int32_t layer = -1;
  int32_t mask_index = -1;
  int32_t m_mouseOverState = 2;
  // Room list links.
  CInstance* m_pNext = nullptr;
  CInstance* m_pPrev = nullptr;
  InstanceListNode m_collisionEventNode;
  InstanceListNode m_pendingTreeNode;
  float depth = 0;
  float m_rememberedFrameCount = -1;
  int32_t m_collisionPassStamp = -1;
  // The collision tree holding the entry (-1 none): removal looks there
  // even when the collision space changed since.
  int32_t m_collisionTreeSpace = -1;
};

// The object record of an object index, or null.
CObject* Object_Find(int32_t objectIndex);
// Run loop bookkeeping of an instance that goes away.
void Run_ForgetInstance(CInstance* instance);
