#include "VU_Raveru/Files/Function/Function_Event.h"

#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "ScriptGame.h"
#include "support/Values.h"

using namespace testvalues;
using scriptgame::Calls;
using scriptgame::ScriptGameTest;

namespace {

TEST_F(ScriptGameTest, EventUserRunsTheUserEventFromTheTableAndTheFastPath) {
  ASSERT_TRUE(Start());
  CInstance* parent = InstanceIdMap_Find(100001);
  ASSERT_NE(parent, nullptr);
  Value result;
  CallAs(parent, &result, "event_user", {Real(0)});
  EXPECT_EQ(RValue_Kind(&result.v), VALUE_UNDEFINED);
  EXPECT_TRUE(event_user_direct(parent, parent, 0));
  // User event 3 has no handler: nothing runs.
  EXPECT_TRUE(event_user_direct(parent, parent, 3));
  const std::vector<std::string> expected = {"parent user0 100001 7/10", "parent user0 100001 7/10"};
  EXPECT_EQ(Calls(), expected);
  // The current event is given back afterwards.
  EXPECT_NE(g_CurrentEventType, 7);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ScriptGameTest, EventPerformAndPerformObject) {
  ASSERT_TRUE(Start());
  CInstance* parent = InstanceIdMap_Find(100001);
  CInstance* child = InstanceIdMap_Find(100002);
  ASSERT_NE(child, nullptr);
  Value performed, onObject;
  CallAs(parent, &performed, "event_perform", {Real(2), Real(0)});
  EXPECT_EQ(RValue_Kind(&performed.v), VALUE_BOOL);
  EXPECT_EQ(performed->val, 1.0);
  // The parent's handler run on the child.
  CallAs(child, &onObject, "event_perform_object", {Real(0), Real(7), Real(10)});
  EXPECT_EQ(onObject->val, 1.0);
  EXPECT_TRUE(event_perform_direct(parent, parent, 2, 0));
  EXPECT_TRUE(event_perform_object_direct(child, child, 0, 2, 0));
  const std::vector<std::string> expected = {"parent alarm0 100001 2/0", "parent user0 100002 7/10",
                                             "parent alarm0 100001 2/0", "parent alarm0 100002 2/0"};
  EXPECT_EQ(Calls(), expected);
}

TEST_F(ScriptGameTest, EventInheritedRunsTheParentsHandler) {
  ASSERT_TRUE(Start());
  CInstance* child = InstanceIdMap_Find(100002);
  EXPECT_TRUE(event_user_direct(child, child, 0));
  const std::vector<std::string> expected = {"child user0 100002 7/10", "parent user0 100002 7/10",
                                             "child user0 after 100002 7/10"};
  EXPECT_EQ(Calls(), expected);
  EXPECT_TRUE(Reports().empty());

  // Outside any handler there is no object to inherit from.
  g_CurrentEventObject = -1;
  Value result;
  CallAs(child, &result, "event_inherited", {});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Attempt to dispatch event on non-instance object");
}

TEST_F(ScriptGameTest, EventsOnAStructAreRefused) {
  ASSERT_TRUE(Start());
  CInstance* notInstance = reinterpret_cast<CInstance*>(NewStruct());
  g_pGlobalObject->AddMemberObject("keep", reinterpret_cast<XevObjectBase*>(notInstance));
  Value result;
  CallAs(notInstance, &result, "event_perform", {Real(7), Real(10)});
  EXPECT_EQ(result->val, 0.0);
  EXPECT_TRUE(Calls().empty());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Attempt to dispatch event on non-instance object");
}

TEST_F(ScriptGameTest, Alarms) {
  ASSERT_TRUE(Start());
  CInstance* parent = InstanceIdMap_Find(100001);
  Value unused;
  CallAs(parent, &unused, "alarm_set", {Real(3), Real(25)});
  CallAs(parent, &unused, "alarm_set", {Real(12), Real(5)});
  CallAs(parent, &unused, "alarm_set", {Real(-1), Real(5)});
  auto get = [&](double index) {
    Value result;
    CallAs(parent, &result, "alarm_get", {Real(index)});
    EXPECT_EQ(RValue_Kind(&result.v), VALUE_REAL);
    return result->val;
  };
  EXPECT_EQ(get(3), 25.0);
  EXPECT_EQ(get(0), -1.0);
  EXPECT_EQ(get(12), -1.0);
  EXPECT_EQ(get(-1), -1.0);
  for (int i = 0; i < 12; ++i)
    if (i != 3) EXPECT_EQ(parent->alarm[i], -1) << i;
  EXPECT_TRUE(Reports().empty());

  CInstance* notInstance = reinterpret_cast<CInstance*>(NewStruct());
  g_pGlobalObject->AddMemberObject("keep", reinterpret_cast<XevObjectBase*>(notInstance));
  Value a, b;
  CallAs(notInstance, &a, "alarm_set", {Real(0), Real(1)});
  CallAs(notInstance, &b, "alarm_get", {Real(0)});
  const std::vector<std::string> expected = {"alarm_set() can only be called from an instance\n",
                                             "alarm_get() can only be called from an instance\n"};
  EXPECT_EQ(Reports(), expected);
}

TEST_F(ScriptGameTest, GameSpeed) {
  ASSERT_TRUE(Start());
  g_GameClock.m_fixedStep.store(true);
  Value unused, fps, micro;
  CallBuiltin(&unused, "game_set_speed", {Real(30), Real(0)});
  CallBuiltin(&fps, "game_get_speed", {Real(0)});
  EXPECT_EQ(fps->val, 30.0);
  CallBuiltin(&unused, "game_set_speed", {Real(20000), Real(1)});
  CallBuiltin(&micro, "game_get_speed", {Real(5)});
  EXPECT_DOUBLE_EQ(micro->val, 20000.0);
  EXPECT_DOUBLE_EQ(g_GameClock.GetFPS(), 50.0);
  // Other units change nothing; 0 stops the clock whatever the unit.
  CallBuiltin(&unused, "game_set_speed", {Real(30), Real(2)});
  EXPECT_DOUBLE_EQ(g_GameClock.GetFPS(), 50.0);
  CallBuiltin(&unused, "game_set_speed", {Real(0), Real(1)});
  EXPECT_EQ(g_GameClock.m_targetFPS.load(), 0.0);
  EXPECT_TRUE(Reports().empty());
  CallBuiltin(&unused, "game_set_speed", {Real(-1), Real(0)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "game_set_speed() - game time can't run backwards");
  EXPECT_EQ(g_GameClock.m_targetFPS.load(), 0.0);
}

}  // namespace
