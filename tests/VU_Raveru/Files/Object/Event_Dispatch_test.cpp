#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "RoomFixture.h"

namespace {

struct Seen {
  int32_t type, number, object, depth;
};
std::vector<Seen> s_seen;
int32_t s_nestTarget = 0;

RValue& Record(CInstance*, CInstance*, RValue& result, int, RValue**) {
  s_seen.push_back({g_CurrentEventType, g_CurrentEventNumber, g_CurrentEventObject, g_EventDispatchDepth});
  return result;
}

// Performs its own event again until the chain is s_nestTarget deep.
RValue& Nest(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  s_seen.push_back({g_CurrentEventType, g_CurrentEventNumber, g_CurrentEventObject, g_EventDispatchDepth});
  if (static_cast<int32_t>(s_seen.size()) < s_nestTarget) PerformInstanceEvent(self, other, EVENT_TYPE_OTHER, 10);
  return result;
}

class EventDispatchTest : public HandRoomTest {
 protected:
  void SetUp() override {
    HandRoomTest::SetUp();
    m_record = CompiledCode_Add("qtx_Object_record", Record);
    m_nest = CompiledCode_Add("qtx_Object_nest", Nest);
    s_seen.clear();
    g_fErrorOccurred = false;
    g_EventDispatchDepth = 0;
  }
  CEvent* On(int32_t object, int32_t type, int32_t number, int32_t code) {
    return Object_AddEvent(Object_Find(object), type, number, new CCode(code));
  }
  static CInstance* Make(int32_t id, int32_t object, uint32_t flags = 0) {
    CInstance* inst = new CInstance(0, 0, id, object, true);
    inst->m_instFlags |= flags;
    return Enter(inst);
  }
  int32_t m_record = -1, m_nest = -1;
};

TEST_F(EventDispatchTest, TheCurrentEventNamesTheHandlersOwnerAndIsRestored) {
  Object_Add(0, "parent", 0, -1);
  Object_Add(1, "child", 0, 0);
  On(0, EVENT_TYPE_STEP, 2, m_record);
  Object_Link();
  CInstance* inst = Make(100001, 1);
  g_CurrentEventType = 5;
  g_CurrentEventNumber = 6;
  g_CurrentEventObject = 7;
  EXPECT_TRUE(PerformInstanceEvent(inst, inst, EVENT_TYPE_STEP, 2));
  ASSERT_EQ(s_seen.size(), 1u);
  EXPECT_EQ(s_seen[0].type, 3);
  EXPECT_EQ(s_seen[0].number, 2);
  EXPECT_EQ(s_seen[0].object, 0);  // the parent defined it
  EXPECT_EQ(s_seen[0].depth, 1);
  EXPECT_EQ(g_CurrentEventType, 5);
  EXPECT_EQ(g_CurrentEventNumber, 6);
  EXPECT_EQ(g_CurrentEventObject, 7);
  EXPECT_EQ(g_EventDispatchDepth, 0);
  // No handler: performed all the same. No room: held back.
  EXPECT_TRUE(PerformInstanceEvent(inst, inst, EVENT_TYPE_DRAW, 0));
  EXPECT_TRUE(PerformEvent(inst, inst, 55, EVENT_TYPE_STEP, 2, false));
  g_pCurrentRoom = nullptr;
  EXPECT_FALSE(PerformInstanceEvent(inst, inst, EVENT_TYPE_STEP, 2));
  EXPECT_EQ(s_seen.size(), 1u);
  EXPECT_FALSE(PerformInstanceEvent(nullptr, inst, EVENT_TYPE_STEP, 2));
}

TEST_F(EventDispatchTest, NestingStopsAtThirtyTwoHandlers) {
  Object_Add(0, "o", 0, -1);
  On(0, EVENT_TYPE_OTHER, 10, m_nest);
  CInstance* inst = Make(100001, 0);
  s_nestTarget = 32;
  EXPECT_TRUE(PerformInstanceEvent(inst, inst, EVENT_TYPE_OTHER, 10));
  ASSERT_EQ(s_seen.size(), 32u);
  EXPECT_EQ(s_seen.back().depth, 32);
  EXPECT_TRUE(Reports().empty());

  // One more: the 33rd is refused once and the chain unwinds.
  s_seen.clear();
  s_nestTarget = 40;
  EXPECT_TRUE(PerformInstanceEvent(inst, inst, EVENT_TYPE_OTHER, 10));
  EXPECT_EQ(s_seen.size(), 32u);
  // Reported by the refusal; the handler that asked is then reported as
  // failed with the same text by the code executor.
  ASSERT_FALSE(Reports().empty());
  for (const std::string& r : Reports())
    EXPECT_NE(r.find("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting"),
              std::string::npos)
        << r;
  EXPECT_EQ(Reports()[0],
            "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
  EXPECT_EQ(g_EventDispatchDepth, 0);
}

TEST_F(EventDispatchTest, APendingRoomChangeHoldsBackMostEvents) {
  Object_Add(0, "o", 0, -1);
  for (int32_t type : {0, 1, 2, 3, 5, 7, 8, 12, 14}) On(0, type, 0, m_record);
  CInstance* plain = Make(100001, 0, INSTFLAG_CREATE_STARTED);
  CInstance* keeper = Make(100002, 0, INSTFLAG_CREATE_STARTED | INSTFLAG_PERSISTENT);
  CInstance* ui = Make(100003, 0, INSTFLAG_COLLISION_SPACE_1);
  New_Room = 3;
  struct Case {
    CInstance* who;
    int32_t type;
    bool force;
    bool expected;
  };
  const Case cases[] = {
      {plain, 3, false, false}, {plain, 2, false, false}, {plain, 7, false, false},
      {keeper, 2, false, true}, {keeper, 7, false, true}, {keeper, 0, false, true},
      {keeper, 1, false, true}, {keeper, 14, false, true}, {keeper, 3, false, false},
      {keeper, 8, false, false}, {keeper, 5, false, false}, {plain, 3, true, true},
      {ui, 3, false, true},     {plain, 12, false, true},   {ui, 12, true, false},
  };
  for (const Case& c : cases) {
    s_seen.clear();
    EXPECT_EQ(PerformEvent(c.who, c.who, 0, c.type, 0, c.force), c.expected) << c.who->i_id << " type " << c.type;
    EXPECT_EQ(s_seen.size(), c.expected ? 1u : 0u) << c.who->i_id << " type " << c.type;
  }
  // A persistent room lets every instance through, for the five types only.
  m_room->m_persistent = true;
  EXPECT_TRUE(PerformEvent(plain, plain, 0, 7, 0, false));
  EXPECT_FALSE(PerformEvent(plain, plain, 0, 3, 0, false));
  EXPECT_FALSE(PerformEvent(plain, plain, 0, 15, 0, false));
}

TEST_F(EventDispatchTest, CleanUpNeedsAStartedCreateAndNoError) {
  Object_Add(0, "o", 0, -1);
  On(0, EVENT_TYPE_CLEAN_UP, 0, m_record);
  CInstance* fresh = Make(100001, 0);
  CInstance* started = Make(100002, 0, INSTFLAG_CREATE_STARTED);
  EXPECT_FALSE(PerformEvent(fresh, fresh, 0, 12, 0, true));
  EXPECT_TRUE(PerformEvent(started, started, 0, 12, 0, false));
  g_fErrorOccurred = true;
  EXPECT_FALSE(PerformEvent(started, started, 0, 12, 0, true));
  g_fErrorOccurred = false;
  EXPECT_EQ(s_seen.size(), 1u);
}

TEST_F(EventDispatchTest, PerformEventAllVisitsLiveInstancesInRoomOrder) {
  Object_Add(0, "a", 0, -1);
  Object_Add(1, "b", 0, -1);
  On(0, EVENT_TYPE_OTHER, 4, m_record);
  On(1, EVENT_TYPE_OTHER, 4, m_record);
  Make(100003, 1);
  Make(100001, 0, INSTFLAG_MARKED_DESTROYED);
  Make(100002, 0);
  Make(100004, 1, INSTFLAG_DEACTIVATED);
  Make(100005, 0, INSTFLAG_DESTROY_DEFERRED);
  Make(100006, 0);
  PerformEventAll(EVENT_TYPE_OTHER, 4);
  std::vector<int32_t> owners;
  for (const Seen& s : s_seen) owners.push_back(s.object);
  EXPECT_EQ(owners, (std::vector<int32_t>{1, 0, 0}));
  s_seen.clear();
  New_Room = 2;
  PerformEventAll(EVENT_TYPE_OTHER, 4);
  EXPECT_TRUE(s_seen.empty());
}

TEST_F(EventDispatchTest, ANonInstanceSelfIsReported) {
  Object_Add(0, "o", 0, -1);
  On(0, EVENT_TYPE_STEP, 0, m_record);
  XevObjectBase* str = NewStruct();
  PerformEvent(reinterpret_cast<CInstance*>(str), nullptr, 0, EVENT_TYPE_STEP, 0, false);
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports()[0], "Attempt to dispatch event on non-instance object");
}

}  // namespace
