#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "VU_Raveru/Files/Object/Collision_Query.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "support/CollisionRoom.h"

namespace {

class CollisionQueryTest : public CollisionRoomTest {
 protected:
  static std::set<int32_t> Ids(const InstanceSet& set) {
    std::set<int32_t> ids;
    for (int32_t i = 0; i < set.m_count; ++i) ids.insert(set.m_pItems[i]->i_id);
    return ids;
  }
  // What a walk over every instance answers.
  std::set<int32_t> BruteForce(bool (*test)(CInstance*, const float*), const float* shape, int32_t target) {
    std::set<int32_t> ids;
    for (CInstance* inst : m_made) {
      bool match = target == -3 || (target >= 100000 ? inst->i_id == target : Instance_IsOfObject(inst, target));
      if (match && !(inst->m_instFlags & INSTFLAG_DEACTIVATED) && test(inst, shape)) ids.insert(inst->i_id);
    }
    return ids;
  }
};

TEST_F(CollisionQueryTest, ShapesFindTheTargetsInstancesWithOrWithoutAList) {
  CInstance* block = Make(0, 0, 0);
  CInstance* coin = Make(40, 0, 1);
  CInstance* child = Make(44, 4, 2);
  const int32_t B = block->i_id, C = coin->i_id, K = child->i_id;
  using IdSet = std::set<int32_t>;
  struct Case {
    const char* what;
    int32_t target;
    IdSet expected;
  } cases[] = {
      {"all", -3, {B, C, K}},           {"parent takes its child", 1, {C, K}}, {"child alone", 2, {K}},
      {"an instance id", C, {C}},       {"solid object", 0, {B}},             {"no such object", 9, {}},
      {"no such instance", 199999, {}}, {"other negatives", -7, {}},
  };
  for (const Case& c : cases) {
    InstanceSet rect, line, ellipse, point;
    EXPECT_EQ(Instance_CollisionRectangle(nullptr, -5, 2, 70, 10, 0, c.target, true, false, &rect), nullptr);
    Instance_CollisionLine(nullptr, -5, 6, 70, 6, 0, c.target, true, false, &line);
    Instance_CollisionEllipse(nullptr, -5, 0, 70, 14, c.target, true, false, &ellipse);
    EXPECT_EQ(Ids(rect), c.expected) << c.what;
    EXPECT_EQ(Ids(line), c.expected) << c.what;
    EXPECT_EQ(Ids(ellipse), c.expected) << c.what;
    // Without a list the first hit comes back.
    CInstance* first = Instance_CollisionRectangle(nullptr, -5, 2, 70, 10, 0, c.target, true, false, nullptr);
    EXPECT_EQ(first != nullptr, !c.expected.empty()) << c.what;
    if (first) EXPECT_TRUE(c.expected.count(first->i_id)) << c.what;
    Instance_CollisionPoint(nullptr, 46, 8, c.target, true, false, &point);
    IdSet both = c.expected;
    for (auto it = both.begin(); it != both.end();) it = (*it == B) ? both.erase(it) : std::next(it);
    EXPECT_EQ(Ids(point), both) << c.what;
  }
  // Not me leaves the caller out; a target that is the caller finds nothing.
  InstanceSet others;
  Instance_CollisionRectangle(coin, 0, 0, 70, 10, 0, -3, true, true, &others);
  EXPECT_EQ(Ids(others), (IdSet{B, K}));
  EXPECT_EQ(Instance_CollisionLine(coin, 0, 6, 70, 6, 0, C, true, true, nullptr), nullptr);
  // No room: nothing at all.
  g_pCurrentRoom = nullptr;
  EXPECT_EQ(Instance_CollisionPoint(nullptr, 46, 8, -3, true, false, nullptr), nullptr);
  EXPECT_EQ(Instance_CollisionRectangle(nullptr, 0, 0, 70, 10, 0, -3, true, false, nullptr), nullptr);
  g_pCurrentRoom = m_room;
}

TEST_F(CollisionQueryTest, TreeSearchesAgreeWithAWalkOverEveryInstance) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0.0f, 600.0f);
  // Enough instances for a tree of several levels; a few spinners turned.
  for (int i = 0; i < 120; ++i) {
    CInstance* inst = Make(place(random), place(random), i % 7 == 0 ? 3 : 1 + i % 2);
    if (inst->i_objectIndex == 3) {
      inst->SetImageAngle(static_cast<float>(i * 13 % 90));
      inst->ComputeBoundingBox(true);
    }
  }
  m_made[5]->m_instFlags |= INSTFLAG_DEACTIVATED;
  CObject* none = nullptr;
  EXPECT_EQ(Collision_PrepareTarget(-3, &none), COLLISION_TARGET_TREE);
  EXPECT_GE(CollisionTrees_Get(0)->Root()->m_level, 1);
  std::uniform_real_distribution<float> coordinate(-20.0f, 620.0f);
  for (int round = 0; round < 200; ++round) {
    const float s[4] = {coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    const int32_t target = round % 3 == 0 ? -3 : 1 + round % 3;
    InstanceSet line, rect;
    Instance_CollisionLine(nullptr, s[0], s[1], s[2], s[3], 0, target, false, false, &line);
    Instance_CollisionRectangle(nullptr, s[0], s[1], s[2], s[3], 0, target, false, false, &rect);
    EXPECT_EQ(Ids(line), BruteForce([](CInstance* i, const float* q) { return i->CollisionLine(q[0], q[1], q[2], q[3], false); },
                                    s, target))
        << "line " << round;
    EXPECT_EQ(Ids(rect),
              BruteForce([](CInstance* i, const float* q) { return i->CollisionRectangle(q[0], q[1], q[2], q[3], false); },
                         s, target))
        << "rectangle " << round;
    // The deactivated instance is never among the hits.
    EXPECT_FALSE(Ids(rect).count(m_made[5]->i_id));
  }
}

TEST_F(CollisionQueryTest, SmallObjectsAreWalkedAsListsWithTheSameAnswer) {
  // Enough blocks (solid: always in the tree) for a root of level 2.
  for (int i = 0; i < 60; ++i) Make(static_cast<float>(i % 10) * 20, static_cast<float>(i / 10) * 20, 0);
  Collision_FlushPending();
  ASSERT_GE(CollisionTrees_Get(0)->Root()->m_level, 2);
  CInstance* coin = Make(21, 21, 1);
  CObject* object = nullptr;
  EXPECT_EQ(Collision_PrepareTarget(1, &object), COLLISION_TARGET_LISTS);
  EXPECT_EQ(object, Object_Find(1));
  EXPECT_FALSE(coin->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_EQ(Instance_CollisionRectangle(nullptr, 30, 30, 31, 31, 0, 1, false, false, nullptr), coin);
  // Other spaces are not searched: a rectangle query of space 2 misses it.
  EXPECT_EQ(Instance_CollisionRectangle(nullptr, 30, 30, 31, 31, 2, 1, false, false, nullptr), nullptr);
  EXPECT_EQ(Instance_CollisionRectangle(nullptr, 30, 30, 31, 31, 3, 1, false, false, nullptr), coin);
  // Instance ids always walk; -3 always searches the trees and puts every
  // object in them.
  EXPECT_EQ(Collision_PrepareTarget(coin->i_id, &object), COLLISION_TARGET_LISTS);
  EXPECT_EQ(Collision_PrepareTarget(-3, &object), COLLISION_TARGET_TREE);
  EXPECT_TRUE(coin->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_TRUE(Object_Find(1)->m_flags & OBJECT_FLAG_KEPT_IN_TREE);
  // An object with no instances cannot match.
  EXPECT_EQ(Collision_PrepareTarget(3, &object), COLLISION_TARGET_NONE);
}

TEST_F(CollisionQueryTest, RotatedBoxesAreTestedByTheirTurnedShape) {
  CInstance* spinner = Make(100, 100, 3);
  spinner->SetImageAngle(45);
  spinner->ComputeBoundingBox(true);
  // The box corner lies inside the axis-aligned box but outside the diamond.
  const InstanceBBox& b = spinner->m_bbox;
  EXPECT_EQ(Instance_CollisionPoint(nullptr, b.left + 1, b.top + 1, 3, false, false, nullptr), nullptr);
  EXPECT_EQ(Instance_CollisionRectangle(nullptr, b.left, b.top, b.left + 2, b.top + 2, 0, 3, false, false, nullptr),
            nullptr);
  EXPECT_EQ(Instance_CollisionPoint(nullptr, 100, 100, 3, false, false, nullptr), spinner);
  EXPECT_EQ(Instance_CollisionLine(nullptr, 80, 100, 120, 100, 0, 3, false, false, nullptr), spinner);
}

TEST_F(CollisionQueryTest, PositionQueriesAndSpaces) {
  CInstance* near = Make(0, 0, 1);
  CInstance* gui = Make(0, 0, 1);
  gui->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  InstanceSet all, space0, space2;
  Instance_CollisionPoint(nullptr, 4, 4, 1, true, false, &all);
  Instance_Position(4, 4, 0, 1, &space0);
  Instance_Position(4, 4, 2, 1, &space2);
  EXPECT_EQ(Ids(all), (std::set<int32_t>{near->i_id, gui->i_id}));
  EXPECT_EQ(Ids(space0), std::set<int32_t>{near->i_id});
  EXPECT_EQ(Ids(space2), std::set<int32_t>{gui->i_id});
  EXPECT_TRUE(Instance_AnyAtPosition(4, 4, 0, -3));
  EXPECT_FALSE(Instance_AnyAtPosition(40, 4, 0, -3));
}

TEST_F(CollisionQueryTest, PlacementTestsMoveTheCallerAndPutItBack) {
  CInstance* mover = Make(0, 0, 1);
  CInstance* wall = Make(16, 0, 0);
  CInstance* coin = Make(0, 20, 1);
  CInstance* child = Make(4, 22, 2);
  // At its own place the caller ignores itself; a box edge does not block.
  EXPECT_TRUE(mover->PlaceFree(0, 0));
  EXPECT_FALSE(mover->PlaceFree(2, 0));
  EXPECT_TRUE(mover->PlaceFree(0, 8));  // only coins there, and they are not solid
  EXPECT_FALSE(mover->PlaceEmpty(0, 8, -3));
  EXPECT_TRUE(mover->PlaceEmpty(0, 8, 0));
  EXPECT_EQ(mover->x, 0.0f);
  EXPECT_EQ(mover->y, 0.0f);
  // instance_place: first hit, or the whole list (null returned).
  EXPECT_EQ(mover->InstancePlace(2, 0, 0, nullptr), wall);
  InstanceSet list;
  EXPECT_EQ(mover->InstancePlace(0, 10, 1, &list), nullptr);
  EXPECT_EQ(Ids(list), (std::set<int32_t>{coin->i_id, child->i_id}));
  EXPECT_TRUE(mover->PlaceMeeting(2, 0, 10));
  EXPECT_FALSE(mover->PlaceMeeting(mover->i_id, 0, 10));  // never meets itself
  EXPECT_EQ(mover->x, 0.0f);
  EXPECT_EQ(mover->y, 0.0f);
  // A deactivated instance is never met.
  wall->m_instFlags |= INSTFLAG_DEACTIVATED;
  EXPECT_TRUE(mover->PlaceFree(2, 0));
  EXPECT_EQ(mover->InstancePlace(2, 0, -3, nullptr), nullptr);
  // With a rollback game running the solid test walks the room's list.
  wall->m_instFlags &= ~INSTFLAG_DEACTIVATED;
  Run_SetRollbackActive(true);
  EXPECT_FALSE(mover->PlaceFree(2, 0));
  EXPECT_TRUE(mover->PlaceFree(0, 40));
  Run_SetRollbackActive(false);
}

TEST_F(CollisionQueryTest, BoxDistances) {
  CInstance* a = Make(0, 0, 1);
  CInstance* b = Make(19, 20, 1);
  CInstance* c = Make(8, 8, 1);
  EXPECT_FLOAT_EQ(Instance_BBoxDistance(b, a), 5.0f);  // 3 across, 4 down
  EXPECT_FLOAT_EQ(Instance_BBoxDistance(a, b), 5.0f);
  EXPECT_EQ(Instance_BBoxDistance(c, a), 0.0f);
  EXPECT_EQ(Instance_BBoxDistance(a, a), 1000000.0f);
  EXPECT_EQ(Instance_BBoxDistance(nullptr, a), 1000000.0f);
  c->m_instFlags |= INSTFLAG_DEACTIVATED;
  EXPECT_EQ(Instance_BBoxDistance(c, a), 1000000.0f);
}

}  // namespace
