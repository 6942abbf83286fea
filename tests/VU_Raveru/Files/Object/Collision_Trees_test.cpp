#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "Collision_Sprites.h"
#include "RoomFixture.h"

namespace {

struct Hit {
  int32_t self, other;
  float selfX, otherX;
};
std::vector<Hit> s_hits;
int32_t s_destroyOnHit = -1;

RValue& RecordHit(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  s_hits.push_back({self->i_id, other->i_id, self->x, other->x});
  if (self->i_id == s_destroyOnHit) self->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  return result;
}

// Objects: 0 and 1 have Collision events with each other; 2 has none;
// 3 is solid, with Collision events between it and 1. Sprite 0 is 16 x 16.
class CollisionPassTest : public HandRoomTest {
 protected:
  void SetUp() override {
    HandRoomTest::SetUp();
    g_fCollisionCompatibility = false;
    int32_t code = CompiledCode_Add("qtx_Object_record_hit", RecordHit);
    s_hits.clear();
    s_destroyOnHit = -1;
    m_sprites.Add(0, 16, 16, 0, 0);
    m_sprites.Add(1, 16, 16, 0, 0, SPRITE_COLLISION_PRECISE, 3);
    Object_Add(0, "obj_a", OBJECT_FLAG_COLLIDES, -1);
    Object_Add(1, "obj_b", OBJECT_FLAG_COLLIDES, -1);
    Object_Add(2, "obj_plain", OBJECT_FLAG_COLLIDES, -1);
    Object_Add(3, "obj_wall", OBJECT_FLAG_COLLIDES | OBJECT_FLAG_SOLID, -1);
    Object_AddEvent(Object_Find(0), EVENT_TYPE_COLLISION, 1, new CCode(code));
    Object_AddEvent(Object_Find(1), EVENT_TYPE_COLLISION, 0, new CCode(code));
    Object_AddEvent(Object_Find(1), EVENT_TYPE_COLLISION, 3, new CCode(code));
    Object_AddEvent(Object_Find(3), EVENT_TYPE_COLLISION, 1, new CCode(code));
    for (int32_t i = 0; i < 4; ++i) Object_Find(i)->m_spriteIndex = 0;
    Object_Link();
    ObjectLists_CreateCollisionPairs();
    CollisionTrees_Reset();
  }
  void TearDown() override {
    for (CInstance* inst : m_made) delete inst;
    CollisionTrees_Reset();
    HandRoomTest::TearDown();
  }
  CInstance* Make(float x, float y, int32_t object) {
    CInstance* inst = Enter(new CInstance(x, y, 100001 + static_cast<int32_t>(m_made.size()), object, true));
    m_made.push_back(inst);
    return inst;
  }
  // Runs a pass; the hits it caused as (self, other) id pairs.
  std::vector<std::pair<int32_t, int32_t>> Pass() {
    s_hits.clear();
    Collision_EventPass();
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Hit& h : s_hits) out.emplace_back(h.self, h.other);
    return out;
  }
  using Hits = std::vector<std::pair<int32_t, int32_t>>;

  TestSprites m_sprites;
  std::vector<CInstance*> m_made;
};

TEST_F(CollisionPassTest, ARestingPairFiresEveryStepInAlternatingOrder) {
  CInstance* a = Make(10, 10, 0);
  CInstance* b = Make(20, 10, 1);
  const int32_t A = a->i_id, B = b->i_id;
  // b was queued last, so it is searched first and owns the pair.
  EXPECT_EQ(Pass(), (Hits{{B, A}, {A, B}}));
  EXPECT_EQ(Pass(), (Hits{{A, B}, {B, A}}));
  EXPECT_EQ(Pass(), (Hits{{B, A}, {A, B}}));
  EXPECT_TRUE(a->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 2);
}

TEST_F(CollisionPassTest, TouchingBoxesAreCandidatesButOnlyOverlapFires) {
  CInstance* a = Make(10, 10, 0);
  CInstance* b = Make(26, 10, 1);
  EXPECT_TRUE(Pass().empty());
  EXPECT_TRUE(Pass().empty());
  // Moving into contact queues b; the next pass finds the pair once.
  b->SetPosition(25, 10);
  EXPECT_EQ(Pass(), (Hits{{b->i_id, a->i_id}, {a->i_id, b->i_id}}));
  b->SetPosition(60, 10);
  a->SetPosition(12, 10);
  EXPECT_TRUE(Pass().empty());
  // An object without Collision events between them never pairs.
  Make(12, 12, 2);
  Make(14, 14, 1);
  s_hits.clear();
  Hits hits = Pass();
  ASSERT_EQ(hits.size(), 2u);
  for (const auto& h : hits) EXPECT_NE(h.first, m_made[2]->i_id);
  EXPECT_FALSE(m_made[2]->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
}

TEST_F(CollisionPassTest, AnInstanceDestroyedInItsOwnEventLetsThePartnerRunAndLaterPairsSkip) {
  CInstance* b = Make(12, 10, 1);
  CInstance* c = Make(14, 10, 1);
  CInstance* a = Make(10, 10, 0);  // queued last: searched first
  s_destroyOnHit = a->i_id;
  Hits hits = Pass();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].first, a->i_id);
  // The partner's event of the same pair still runs.
  EXPECT_EQ(hits[1].first, hits[0].second);
  EXPECT_EQ(hits[1].second, a->i_id);
  EXPECT_TRUE(hits[0].second == b->i_id || hits[0].second == c->i_id);
  // From then on the destroyed instance takes part in nothing.
  EXPECT_TRUE(Pass().empty());
  EXPECT_TRUE(Pass().empty());
}

TEST_F(CollisionPassTest, DeactivatedAndDestroyedInstancesAreNotSearched) {
  CInstance* a = Make(10, 10, 0);
  CInstance* b = Make(12, 10, 1);
  b->m_instFlags |= INSTFLAG_DEACTIVATED;
  EXPECT_TRUE(Pass().empty());
  EXPECT_FALSE(Collision_IsEventQueued(b));
  b->m_instFlags &= ~INSTFLAG_DEACTIVATED;
  b->m_instFlags |= INSTFLAG_DESTROY_DEFERRED;
  b->SetPosition(13, 10);
  a->SetPosition(11, 10);
  EXPECT_TRUE(Pass().empty());
}

TEST_F(CollisionPassTest, ASolidPairMovesBackBeforeEitherEvent) {
  CInstance* wall = Make(10, 10, 3);
  CInstance* b = Make(20, 10, 1);
  wall->xprevious = 0;
  b->xprevious = 30;
  Hits hits = Pass();
  ASSERT_EQ(hits.size(), 2u);
  for (const Hit& h : s_hits) {
    float wallX = h.self == wall->i_id ? h.selfX : h.otherX;
    float bX = h.self == b->i_id ? h.selfX : h.otherX;
    EXPECT_EQ(wallX, 0.0f);
    EXPECT_EQ(bX, 30.0f);
  }
  // Apart now: no more events.
  EXPECT_TRUE(Pass().empty());
}

TEST_F(CollisionPassTest, AnimatedPreciseMasksStayQueued) {
  CInstance* a = Make(10, 10, 0);
  a->SetSpriteIndex(1);
  CInstance* b = Make(100, 10, 1);
  const int32_t before = Collision_PassNumber();
  Pass();
  EXPECT_TRUE(Collision_IsEventQueued(a));
  EXPECT_FALSE(Collision_IsEventQueued(b));
  EXPECT_FALSE(Collision_IsPending(a));
  EXPECT_EQ(Collision_PassNumber(), before + 1);
}

TEST_F(CollisionPassTest, RebuildTakesTheEligibleInstancesOfTheRoom) {
  Object_Find(2)->m_flags |= OBJECT_FLAG_KEPT_IN_TREE;
  CInstance* a = Make(10, 10, 0);
  CInstance* plain = Make(40, 40, 2);
  CInstance* wall = Make(80, 80, 3);
  CInstance* gone = Make(90, 90, 1);
  gone->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  CollisionTrees_Rebuild(true);
  EXPECT_FALSE(Object_Find(2)->m_flags & OBJECT_FLAG_KEPT_IN_TREE);
  EXPECT_TRUE(a->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_TRUE(wall->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_FALSE(plain->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_FALSE(gone->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 2);
  EXPECT_TRUE(Collision_IsEventQueued(a));
  EXPECT_TRUE(Collision_IsPending(wall));
  // Flushing what is still queued keeps the unmarked object out.
  Collision_FlushPending();
  EXPECT_FALSE(plain->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_FALSE(Collision_IsPending(wall));

  // The all-objects mark lets every colliding object in.
  g_fAllObjectsInCollisionTree = true;
  CollisionTrees_Rebuild(false);
  g_fAllObjectsInCollisionTree = false;
  // A plain object is not queued, but it is inserted on the rebuild.
  EXPECT_TRUE(plain->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 3);
}

TEST_F(CollisionPassTest, SpacesKeepTheirOwnTreesAndEntriesLeaveWithTheInstance) {
  CInstance* a = Make(10, 10, 0);
  CInstance* b = Make(12, 10, 1);
  b->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  EXPECT_TRUE(Pass().empty());
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 1);
  EXPECT_EQ(CollisionTrees_Get(2)->Count(), 1);
  // Moving b back into space 0 moves its entry; the old tree forgets it.
  b->m_instFlags &= ~INSTFLAG_COLLISION_SPACE;
  b->SetPosition(13, 10);
  EXPECT_EQ(Pass().size(), 2u);
  EXPECT_EQ(CollisionTrees_Get(2)->Count(), 0);
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 2);
  // A freed instance takes its entry and its list nodes with it.
  m_made.pop_back();
  delete b;
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 1);
  a->SetPosition(11, 10);
  EXPECT_TRUE(Pass().empty());

  EXPECT_EQ(Collision_CurrentSpace(a), 0);
  a->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
  g_pCurrentSelf = a;
  EXPECT_EQ(Collision_CurrentSpace(nullptr), 1);
  g_pCurrentSelf = nullptr;
  EXPECT_EQ(Collision_CurrentSpace(nullptr), 0);
  EXPECT_TRUE(Collision_SpaceMatches(a, 3));
  EXPECT_TRUE(Collision_SpaceMatches(a, 1));
  EXPECT_FALSE(Collision_SpaceMatches(a, 0));
}

TEST_F(CollisionPassTest, ThePassRunsFromTheFrameHook) {
  g_RunHooks.CollisionPass = nullptr;
  Collision_InstallHooks();
  ASSERT_EQ(g_RunHooks.CollisionPass, &Collision_EventPass);
  Make(10, 10, 0);
  Make(20, 10, 1);
  g_RunHooks.CollisionPass();
  EXPECT_EQ(s_hits.size(), 2u);
  g_RunHooks.CollisionPass = nullptr;
}

}  // namespace
