#include "VU_Raveru/Files/Object/Instance.h"

#include <math.h>

#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"
#include "Collision_Sprites.h"

namespace {

class InstanceTest : public RuntimeTest {
 protected:
  CInstance* Make(int32_t object = -7) {
    auto* instance = new CInstance(10.0f, 20.0f, 100001, object, false);
    GC_AddRoot(instance);
    return instance;
  }
};

TEST_F(InstanceTest, NewInstanceHasTheDocumentedDefaults) {
  g_EventPassCounter = 41;
  CInstance* inst = Make();
  EXPECT_EQ(inst->m_eventStamp, 41);
  EXPECT_EQ(inst->m_instFlags & INSTFLAG_DRAWN_BY_SEQUENCE, INSTFLAG_DRAWN_BY_SEQUENCE);
  EXPECT_EQ(inst->xstart, 10.0f);
  EXPECT_EQ(inst->yprevious, 20.0f);
  EXPECT_EQ(inst->gravity_direction, 270.0f);
  EXPECT_EQ(inst->image_blend, 0xFFFFFFu);
  EXPECT_EQ(inst->layer, -1);
  EXPECT_EQ(inst->m_mouseOverState, 2);
  EXPECT_EQ(inst->m_rememberedFrameCount, -1.0f);
  EXPECT_EQ(inst->m_destroyFrame, -1);
  for (int32_t a : inst->alarm) EXPECT_EQ(a, -1);
  EXPECT_EQ(inst->m_collisionEventNode.m_pNext, &inst->m_collisionEventNode);
  EXPECT_EQ(inst->m_pendingTreeNode.m_pOwner, nullptr);
}

// Components set one after the other, then what speed and direction read.
struct ComponentCase {
  float h, v;
  float speed, direction;
};

TEST_F(InstanceTest, ComponentsGiveSpeedAndDirection) {
  const ComponentCase cases[] = {
      {3.0f, -4.0f, 5.0f, 53.130104f},  // up and right
      {3.0f, 4.0f, 5.0f, 306.8699f},    // down and right
      {-2.0f, 0.0f, 2.0f, 180.0f},      // straight left
      {0.0f, 6.0f, 6.0f, 270.0f},       // straight down
      {0.0f, -6.0f, 6.0f, 90.0f},       // straight up
      {1.0f, -1.0f, 1.4142135f, 45.0f},  // snapped to a whole degree
  };
  for (const ComponentCase& c : cases) {
    CInstance* inst = Make();
    inst->SetHSpeed(c.h);
    inst->SetVSpeed(c.v);
    EXPECT_FLOAT_EQ(inst->speed, c.speed) << c.h << "," << c.v;
    EXPECT_FLOAT_EQ(inst->direction, c.direction) << c.h << "," << c.v;
    EXPECT_TRUE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY);
  }
}

TEST_F(InstanceTest, BothComponentsZeroKeepTheDirection) {
  CInstance* inst = Make();
  inst->SetDirection(135.0f);
  inst->SetHSpeed(0.0f);
  inst->SetVSpeed(0.0f);
  EXPECT_EQ(inst->direction, 135.0f);
  EXPECT_EQ(inst->speed, 0.0f);
}

// Speed and direction set, then the components: exact thanks to snapping.
struct SpeedCase {
  float direction, speed;
  float h, v, storedDirection;
};

TEST_F(InstanceTest, SpeedAndDirectionGiveSnappedComponents) {
  const SpeedCase cases[] = {
      {90.0f, 5.0f, 0.0f, -5.0f, 90.0f},     // cos 90 is not quite 0 in floats
      {180.0f, 2.0f, -2.0f, 0.0f, 180.0f},
      {-90.0f, 3.0f, 0.0f, 3.0f, 270.0f},    // negative directions wrap
      {720.0f, 4.0f, 4.0f, 0.0f, 0.0f},
      {450.0f, 1.0f, 0.0f, -1.0f, 90.0f},
  };
  for (const SpeedCase& c : cases) {
    CInstance* inst = Make();
    inst->SetSpeed(c.speed);
    inst->SetDirection(c.direction);
    EXPECT_EQ(inst->direction, c.storedDirection) << c.direction;
    EXPECT_EQ(inst->hspeed, c.h) << c.direction;
    EXPECT_EQ(inst->vspeed, c.v) << c.direction;
  }
  // 30 degrees: the components keep their fractions.
  CInstance* inst = Make();
  inst->SetSpeed(2.0f);
  inst->SetDirection(30.0f);
  EXPECT_FLOAT_EQ(inst->hspeed, 1.7320508f);
  EXPECT_FLOAT_EQ(inst->vspeed, -1.0f);
}

TEST_F(InstanceTest, SpeedZeroKeepsDirectionAndZeroesComponents) {
  CInstance* inst = Make();
  inst->SetHSpeed(3.0f);
  inst->SetVSpeed(-4.0f);
  inst->SetSpeed(0.0f);
  EXPECT_FLOAT_EQ(inst->direction, 53.130104f);
  EXPECT_EQ(inst->hspeed, 0.0f);
  EXPECT_EQ(inst->vspeed, 0.0f);
}

TEST_F(InstanceTest, FrictionStopsRatherThanReverses) {
  CInstance* inst = Make();
  inst->SetDirection(0.0f);
  inst->SetSpeed(1.5f);
  inst->friction = 1.0f;
  inst->ApplyFrictionAndGravity();
  EXPECT_EQ(inst->speed, 0.5f);
  EXPECT_EQ(inst->hspeed, 0.5f);
  inst->ApplyFrictionAndGravity();
  EXPECT_EQ(inst->speed, 0.0f);
  EXPECT_EQ(inst->hspeed, 0.0f);
  inst->ApplyFrictionAndGravity();  // at rest friction does nothing
  EXPECT_EQ(inst->speed, 0.0f);
}

TEST_F(InstanceTest, GravityPullsAlongItsDirection) {
  CInstance* inst = Make();
  inst->gravity = 0.5f;  // direction 270: down
  inst->ApplyFrictionAndGravity();
  inst->ApplyFrictionAndGravity();
  // The components are not snapped: cos 270 leaves a trace in hspeed,
  // while speed and direction are snapped.
  EXPECT_NE(inst->hspeed, 0.0f);
  EXPECT_NEAR(inst->hspeed, 0.0f, 1e-7f);
  EXPECT_EQ(inst->vspeed, 1.0f);
  EXPECT_EQ(inst->speed, 1.0f);
  EXPECT_EQ(inst->direction, 270.0f);
}

TEST_F(InstanceTest, EqualValuesChangeNothingButNaNAlwaysDoes) {
  CInstance* inst = Make();
  inst->m_instFlags &= ~INSTFLAG_BBOX_DIRTY;
  inst->SetPosition(10.0f, 20.0f);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY);
  inst->SetImageXScale(1.0f);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY);
  inst->SetPosition(NAN, 20.0f);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY);
  EXPECT_TRUE(isnan(inst->x));
}

TEST_F(InstanceTest, ImageAngleNaNIsReportedAndStored) {
  CInstance* inst = Make();
  inst->SetImageAngle(NAN);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("Attempting to set image angle to NaN"), std::string::npos);
  EXPECT_TRUE(isnan(inst->image_angle));
}

TEST_F(InstanceTest, DefaultTransformFollowsScaleAngleBlendAndAlpha) {
  CInstance* inst = Make();
  inst->UpdateDefaultTransformFlag();
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM);
  inst->SetImageYScale(2.0f);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM);
  inst->SetImageYScale(1.0f);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM);
  inst->SetImageBlend(0xFF0000);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM);
  inst->SetImageBlend(0xFFFFFF);
  inst->SetImageAlpha(0.5f);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM);
}

TEST_F(InstanceTest, AlarmsOutsideTheTwelveAreIgnored) {
  CInstance* inst = Make();
  inst->SetAlarm(11, 30);
  inst->SetAlarm(12, 5);
  inst->SetAlarm(-1, 5);
  EXPECT_EQ(inst->alarm[11], 30);
  EXPECT_EQ(inst->GetAlarm(12), -1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(inst->alarm[i], -1);
}

TEST_F(InstanceTest, ImageIndexWritesDropThePendingAdvance) {
  CInstance* inst = Make();
  inst->m_pendingFrameAdvance = 2.0f;
  EXPECT_EQ(inst->GetSkeletonPoseFrame(false), 0.0f);
  EXPECT_EQ(inst->GetSkeletonPoseFrame(true), 2.0f);
  EXPECT_EQ(inst->m_pendingFrameAdvance, 0.0f);
  inst->m_pendingFrameAdvance = 1.0f;
  inst->SetImageIndex(3.0f);
  EXPECT_EQ(inst->m_pendingFrameAdvance, 0.0f);
  EXPECT_EQ(inst->image_index, 3.0f);
}

TEST_F(InstanceTest, ObjectIndexTakesTheObjectsSettings) {
  Object_ResetTable();
  CObject* obj = Object_Add(3, "obj_wall", OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_MANAGED, -1);
  ASSERT_NE(obj, nullptr);
  obj->m_maskIndex = 4;
  obj->m_depth = -10;
  CInstance* inst = Make(3);
  EXPECT_EQ(inst->m_pObject, obj);
  EXPECT_EQ(inst->mask_index, 4);
  EXPECT_EQ(inst->depth, -10.0f);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_SOLID);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_PERSISTENT);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_MANAGED);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_VISIBLE);
  // -1 names no object and is kept as 0.
  inst->SetObjectIndex(-1, false);
  EXPECT_EQ(inst->i_objectIndex, 0);
  EXPECT_EQ(inst->m_pObject, nullptr);
}

// A new sprite keeps the frame when the sprite has that frame; otherwise,
// and for a sprite that does not exist, the frame goes back to 0.
TEST_F(InstanceTest, ASpriteChangeKeepsAFrameTheNewSpriteHas) {
  TestSprites sprites;
  sprites.Add(1, 8, 8, 0, 0, SPRITE_COLLISION_RECT, 4);
  sprites.Add(2, 8, 8, 0, 0, SPRITE_COLLISION_RECT, 3);
  sprites.Add(3, 8, 8, 0, 0, SPRITE_COLLISION_RECT, 6);
  CInstance* inst = Make();
  static const struct {
    float m_before;
    int32_t m_sprite;
    float m_after;
  } kCases[] = {
      {2.5f, 1, 2.5f},   // below 4 frames: kept
      {3.9f, 2, 0.0f},   // frame 3 of a 3-frame sprite: back to 0
      {2.99f, 1, 2.99f}, // the whole part decides
      {5.0f, 3, 5.0f},   // the last frame
      {1.0f, 9, 0.0f},   // no such sprite: no frames
  };
  for (const auto& c : kCases) {
    inst->SetSpriteIndex(-1);
    inst->image_index = c.m_before;
    inst->m_pendingFrameAdvance = 1.0f;
    inst->SetSpriteIndex(c.m_sprite);
    EXPECT_FLOAT_EQ(inst->image_index, c.m_after) << c.m_before << " to sprite " << c.m_sprite;
    EXPECT_EQ(inst->m_pendingFrameAdvance, 0.0f);
    EXPECT_EQ(inst->sprite_index, c.m_sprite);
  }
}

// A copy goes on along the path and the timeline of its source, with its own
// path origin.
TEST_F(InstanceTest, ACopyTakesThePathAndTimelineState) {
  CInstance* source = Make();
  CInstancePathState* from = Instance_GetPathState(source, true);
  from->path_index = 3;
  from->path_position = 0.5f;
  from->path_positionprevious = 0.25f;
  from->path_speed = 2.0f;
  from->path_scale = 1.5f;
  from->path_orientation = 90.0f;
  from->path_endaction = PATH_END_REVERSE;
  from->path_origin_x = 7.0f;
  from->path_origin_y = 8.0f;
  from->timeline_index = 4;
  from->timeline_position = 12.0f;
  from->timeline_positionprevious = 11.0f;
  from->timeline_speed = 0.5f;
  CInstance* copy = Make();
  copy->CopyStateFrom(source, false);
  const CInstancePathState* to = Instance_GetPathState(copy, false);
  ASSERT_NE(to, nullptr);
  ASSERT_NE(to, from);
  EXPECT_EQ(to->path_index, 3);
  EXPECT_FLOAT_EQ(to->path_position, 0.5f);
  EXPECT_FLOAT_EQ(to->path_positionprevious, 0.25f);
  EXPECT_FLOAT_EQ(to->path_speed, 2.0f);
  EXPECT_FLOAT_EQ(to->path_scale, 1.5f);
  EXPECT_FLOAT_EQ(to->path_orientation, 90.0f);
  EXPECT_EQ(to->path_endaction, PATH_END_REVERSE);
  EXPECT_FLOAT_EQ(to->path_origin_x, 0.0f);
  EXPECT_FLOAT_EQ(to->path_origin_y, 0.0f);
  EXPECT_EQ(to->timeline_index, 4);
  EXPECT_FLOAT_EQ(to->timeline_position, 12.0f);
  EXPECT_FLOAT_EQ(to->timeline_positionprevious, 11.0f);
  EXPECT_FLOAT_EQ(to->timeline_speed, 0.5f);
}

// A copy's variables are its own one level deep: containers are copied
// (a container held twice stays one container), deeper ones shared, and a
// method bound to the source is bound to the copy.
TEST_F(InstanceTest, ACopyClonesTheVariablesOfItsSource) {
  CInstance* source = Make();
  const int32_t hp = Variable_FindOrAdd("copy_hp"), list = Variable_FindOrAdd("copy_list"),
                again = Variable_FindOrAdd("copy_again"), bag = Variable_FindOrAdd("copy_bag"),
                act = Variable_FindOrAdd("copy_act"), other = Variable_FindOrAdd("copy_other");
  Value v;
  RValue_AssignReal(&v.v, 5);
  source->SetVariable(hp, ARRAY_NO_INDEX, &v.v);
  Value inner, outer, deep;
  RValue_MakeArray(&deep.v, 1);
  RValue_MakeArray(&inner.v, 1);
  RValue_ArrayStore(&inner.v, &deep.v, source, 0);
  RValue_MakeArray(&outer.v, 1);
  RValue_ArrayStore(&outer.v, &inner.v, source, 0);
  source->SetVariable(list, ARRAY_NO_INDEX, &outer.v);
  source->SetVariable(again, ARRAY_NO_INDEX, &outer.v);
  Value bagValue;
  XevObjectBase* bagObject = RValue_SetNewPlainObject(&bagValue.v);
  bagObject->m_pClassName = "Bag";
  source->SetVariable(bag, ARRAY_NO_INDEX, &bagValue.v);
  auto routine = [](RValue*, CInstance*, CInstance*, int, RValue*) {};
  Value method, foreign;
  RValue_InitMethod(&method.v, routine, source);
  source->SetVariable(act, ARRAY_NO_INDEX, &method.v);
  XevObjectBase* stranger = NewStruct();
  RValue_InitMethod(&foreign.v, routine, stranger);
  source->SetVariable(other, ARRAY_NO_INDEX, &foreign.v);

  CInstance* copy = Make();
  copy->CopyStateFrom(source, false);
  ASSERT_NE(copy->m_pVars, source->m_pVars);
  EXPECT_EQ(copy->FindOwnVariable(hp)->val, 5.0);
  RValue* copiedList = copy->FindOwnVariable(list);
  ASSERT_EQ(RValue_Kind(copiedList), VALUE_ARRAY);
  EXPECT_NE(copiedList->pArr, outer->pArr);
  EXPECT_EQ(copy->FindOwnVariable(again)->pArr, copiedList->pArr);
  RValue* copiedInner = &copiedList->pArr->m_pItems[0];
  ASSERT_EQ(RValue_Kind(copiedInner), VALUE_ARRAY);
  EXPECT_NE(copiedInner->pArr, inner->pArr);
  EXPECT_EQ(copiedInner->pArr->m_pItems[0].pArr, deep->pArr);  // below the depth: shared
  RValue* copiedBag = copy->FindOwnVariable(bag);
  ASSERT_EQ(RValue_Kind(copiedBag), VALUE_OBJECT);
  EXPECT_NE(copiedBag->pObj, bagObject);
  EXPECT_STREQ(copiedBag->pObj->m_pClassName, "Bag");
  RValue* copiedAct = copy->FindOwnVariable(act);
  ASSERT_EQ(RValue_Kind(copiedAct), VALUE_OBJECT);
  EXPECT_NE(copiedAct->pObj, method->pObj);
  EXPECT_EQ(static_cast<CScriptRef*>(copiedAct->pObj)->m_boundSelf.pObj, copy);
  EXPECT_EQ(static_cast<CScriptRef*>(method->pObj)->m_boundSelf.pObj, source);
  EXPECT_EQ(static_cast<CScriptRef*>(copy->FindOwnVariable(other)->pObj)->m_boundSelf.pObj, stranger);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(InstanceTest, CollisionSpaceComesFromTwoBits) {
  CInstance* inst = Make();
  EXPECT_EQ(inst->GetCollisionSpace(), 0);
  inst->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
  EXPECT_EQ(inst->GetCollisionSpace(), 1);
  inst->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  EXPECT_EQ(inst->GetCollisionSpace(), 2);
}

}  // namespace
