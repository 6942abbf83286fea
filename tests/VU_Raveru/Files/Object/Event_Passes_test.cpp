#include "VU_Raveru/Files/Object/Event_Passes.h"

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/PathTimelineChunks.h"
#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "Collision_Sprites.h"

namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
int Seen(const std::string& e) { return static_cast<int>(std::count(Events().begin(), Events().end(), e)); }

RValue& LogEvent(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Events().push_back(std::to_string(self->i_id) + " " + std::to_string(g_CurrentEventType) + "/" +
                     std::to_string(g_CurrentEventNumber));
  return result;
}
// Step of the first object: makes an instance of the second object.
RValue& StepCreates(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  LogEvent(self, other, result, argc, args);
  if (Events().size() < 2) Instance_CreateDepth(1, 0, 0, 0, nullptr, nullptr);
  return result;
}

struct EventSpec {
  int32_t object, type, number;
  PFUNC_QTX fn = LogEvent;
};

class EventPassesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Events().clear();
    CompiledCode_Free();
    g_fCompiledCode = true;
  }
  // Objects 0 and 1 with the given handlers; a 100x100 room with one
  // instance of object 0 (id 100001) at (x, y).
  static bool Start(const std::vector<EventSpec>& specs, int x = 10, int y = 10) {
    datafile::DataFileWriter w;
    datafile::ObjectDesc objects[2] = {{"obj_a"}, {"obj_b"}};
    int n = 0;
    // The compiled table keeps name pointers: the names live for the run.
    static const char* const kNames[] = {"qtx_handler_0", "qtx_handler_1", "qtx_handler_2", "qtx_handler_3",
                                         "qtx_handler_4", "qtx_handler_5", "qtx_handler_6", "qtx_handler_7"};
    for (const EventSpec& s : specs) {
      const char* name = kNames[n++ % 8];
      datafile::Bytecode body;
      body.Exit();
      int32_t index = static_cast<int32_t>(w.AddCode(name, body));
      EXPECT_EQ(CompiledCode_Add(name, s.fn), index);
      objects[s.object].events.push_back({s.type, s.number, index});
    }
    datafile::AddObjects(w, {objects[0], objects[1]});
    datafile::RoomDesc room{"rm"};
    room.width = 100;
    room.height = 100;
    room.instances.push_back({x, y, 0, 100001});
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    return StartFromData(w.Build());
  }
  static CInstance* First() { return Instance_FindById(100001); }
};

TEST_F(EventPassesTest, PassesRunInTheUpdateOrder) {
  ASSERT_TRUE(Start({{0, 3, 1}, {0, 2, 0}, {0, 3, 0}, {0, 7, 1}, {0, 3, 2}}, -5, 10));
  First()->alarm[0] = 1;
  Events().clear();
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"100001 3/1", "100001 2/0", "100001 3/0", "100001 7/1",
                                                "100001 3/2"}));
}

TEST_F(EventPassesTest, InstanceMadeInStepByEarlierObjectGetsEndStepOnly) {
  ASSERT_TRUE(Start({{0, 3, 0, StepCreates}, {1, 3, 0}, {1, 3, 2}}));
  RunFrames(1);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0], "100001 3/0");
  EXPECT_NE(Events()[1].find(" 3/2"), std::string::npos) << Events()[1];
  Events().clear();
  RunFrames(1);
  EXPECT_EQ(Seen(Events()[1]), 1);  // the next frame it gets its Step
  EXPECT_NE(Events()[1].find(" 3/0"), std::string::npos);
}

TEST_F(EventPassesTest, AlarmsCountDownAndFireAtZero) {
  ASSERT_TRUE(Start({{0, 2, 0}, {0, 2, 1}}));
  CInstance* a = First();
  a->alarm[0] = 1;
  a->alarm[1] = 0;
  RunFrames(1);
  EXPECT_EQ(Events(), std::vector<std::string>{"100001 2/0"});
  EXPECT_EQ(a->alarm[0], 0);
  EXPECT_EQ(a->alarm[1], -1);
  RunFrames(2);
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_EQ(a->alarm[0], -1);
}

TEST_F(EventPassesTest, OutsideRoomFiresOncePerExitAndTheEdgeIsInside) {
  ASSERT_TRUE(Start({{0, 7, 0}, {0, 7, 1}}, 100, 100));
  CInstance* a = First();
  RunFrames(1);
  EXPECT_TRUE(Events().empty());  // x = W, y = H exactly: inside
  a->x = 150;
  RunFrames(3);
  EXPECT_EQ(Seen("100001 7/0"), 1);
  EXPECT_EQ(Seen("100001 7/1"), 3);  // boundary every step outside
  a->x = 50;
  RunFrames(1);
  a->x = -1;
  RunFrames(1);
  EXPECT_EQ(Seen("100001 7/0"), 2);
}

TEST_F(EventPassesTest, AsyncPassDeliversOnlyAsyncNumbers) {
  ASSERT_TRUE(Start({{0, 7, 62}, {0, 7, 65}, {0, 7, 59}}));
  AsyncPass(65);
  AsyncPass(59);
  EXPECT_TRUE(Events().empty());
  AsyncPass(62);
  EXPECT_EQ(Events(), std::vector<std::string>{"100001 7/62"});
}

int g_deferredCalls = 0;
int g_laterCalls = 0;
void Later(RValue*, CInstance*, CInstance*, int argc, RValue*) {
  if (argc == 0) ++g_laterCalls;
}
void Deferred(RValue*, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc == 1 && RValue_Kind(&args[0]) == VALUE_UNDEFINED && self == reinterpret_cast<CInstance*>(g_pGlobalObject))
    ++g_deferredCalls;
}

TEST_F(EventPassesTest, DeferredCallRunsInTheHttpPassAndTimeSourcesTick) {
  ASSERT_TRUE(Start({}));
  RValue f;
  RValue_InitMethod(&f, Deferred, nullptr);
  g_pGlobalObject->AddMember("deferred", &f);  // kept alive across collections
  QueueDeferredCall(&f, nullptr);
  EXPECT_EQ(DeferredCall_Count(), 1);
  Log().clear();
  RunFrames(1);
  EXPECT_EQ(g_deferredCalls, 1);
  EXPECT_EQ(DeferredCall_Count(), 0);
  // A call_later of 2 frames through the frame loop's time-source pass: its
  // callback runs once, with no argument, on the second frame.
  RValue later;
  RValue_InitMethod(&later, Later, nullptr);
  g_pGlobalObject->AddMember("later", &later);
  int32_t index = TimeSource_CallLater(2, TS_UNITS_FRAMES, &later, false);
  ASSERT_GE(index, 3);
  EXPECT_EQ(TimeSource_Count(), 1);
  RunFrames(1);
  EXPECT_EQ(g_laterCalls, 0);
  EXPECT_EQ(TimeSource_Count(), 1);
  RunFrames(1);
  EXPECT_EQ(g_laterCalls, 1);
  EXPECT_EQ(TimeSource_Count(), 0);
  RunFrames(2);
  EXPECT_EQ(g_laterCalls, 1);
}

TEST_F(EventPassesTest, PauseEventLastsOneFrame) {
  ASSERT_TRUE(Start({}));
  RegisterPauseEvent();
  EXPECT_FALSE(PauseEvent_IsPaused());
  RunFrames(1);
  EXPECT_TRUE(PauseEvent_IsPaused());
  RunFrames(1);
  EXPECT_FALSE(PauseEvent_IsPaused());
}

// A game from a data file: objects, a path, a timeline and placed instances.
class WholeFrameTest : public EventPassesTest {
 protected:
  struct Handler {
    int32_t object, type, number;
    PFUNC_QTX fn = LogEvent;
  };
  // Objects obj_mover (0, sprite 0), obj_wall (1, sprite 0), obj_clock (2);
  // path 0 from (0, 80) to (20, 80); timeline 0 with the given moments;
  // a 100x100 room with the placed instances. Hooks as dru installs them.
  bool StartGame(const std::vector<Handler>& handlers, const std::vector<int32_t>& moments,
                 const std::vector<datafile::PlacedInstanceDesc>& placed) {
    m_sprites.Add(0, 16, 16, 0, 0);
    datafile::DataFileWriter w;
    datafile::ObjectDesc objects[3] = {{"obj_mover"}, {"obj_wall"}, {"obj_clock"}};
    objects[0].sprite = objects[1].sprite = 0;
    int n = 0;
    auto code = [&](PFUNC_QTX fn) {
      std::string name = "qtx_handler_" + std::to_string(n++);
      datafile::Bytecode body;
      body.Exit();
      int32_t index = static_cast<int32_t>(w.AddCode(name.c_str(), body));
      EXPECT_EQ(CompiledCode_Add(name.c_str(), fn), index);
      return index;
    };
    for (const Handler& h : handlers) objects[h.object].events.push_back({h.type, h.number, code(h.fn)});
    datafile::AddObjects(w, {objects[0], objects[1], objects[2]});
    datafile::PathDesc path{"pth_short"};
    path.points = {{0, 80, 100}, {20, 80, 100}};
    datafile::AddPaths(w, {path});
    datafile::TimelineDesc timeline{"tl_clock"};
    for (int32_t t : moments) timeline.moments.push_back({t, code(LogEvent)});
    datafile::AddTimelines(w, {timeline});
    datafile::RoomDesc room{"rm"};
    room.width = 100;
    room.height = 100;
    room.instances = placed;
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    Collision_InstallHooks();
    InstanceLifecycle_InstallHooks();
    return StartFromData(w.Build());
  }
  static void RunTimeline(CInstance* instance, float speed, bool loop) {
    CInstance_SetTimelineIndex(instance, 0);
    CInstance_SetTimelineSpeed(instance, speed);
    instance->m_instFlags |= INSTFLAG_TIMELINE_RUNNING | (loop ? INSTFLAG_TIMELINE_LOOP : 0);
  }
  // The events of the next frame.
  static std::vector<std::string> Frame() {
    Events().clear();
    RunFrames(1);
    return Events();
  }
  TestSprites m_sprites;
};

// The Alarm 0 handler destroys its instance; Step of another instance
// reports whether 100001 is still in the room.
RValue& AlarmDestroys(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  LogEvent(self, other, result, argc, args);
  Instance_Destroy(self, self, self->i_id, true, false);
  return result;
}
RValue& StepSeesFirst(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  LogEvent(self, other, result, argc, args);
  if (!Instance_FindById(100001)) Events().push_back("100001 gone");
  return result;
}

TEST_F(WholeFrameTest, TimelineLoopsAfterItsLastMoment) {
  ASSERT_TRUE(StartGame({}, {0, 10, 20}, {{50, 50, 2, 100001}}));
  CInstance* clock = First();
  RunTimeline(clock, 1, true);
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 22; ++frame) {
    for (const std::string& e : Frame()) seen.push_back(std::to_string(frame) + ": " + e);
    if (frame == 21) EXPECT_EQ(Instance_GetPathState(clock, false)->timeline_position, 0.0f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1: 100001 100000/0", "11: 100001 100000/10", "21: 100001 100000/20",
                                            "22: 100001 100000/0"}));
  // Without the loop flag the position runs on past the last moment.
  clock->m_instFlags &= ~INSTFLAG_TIMELINE_LOOP;
  CInstance_SetTimelinePosition(clock, 20);
  EXPECT_EQ(Frame(), std::vector<std::string>{"100001 100000/20"});
  EXPECT_EQ(Frame(), std::vector<std::string>{});
  EXPECT_EQ(Instance_GetPathState(clock, false)->timeline_position, 22.0f);
}

TEST_F(WholeFrameTest, TimelinePositionSetWhileStoppedRunsTheMomentsBetween) {
  ASSERT_TRUE(StartGame({}, {0, 10, 20}, {{50, 50, 2, 100001}}));
  CInstance* clock = First();
  RunTimeline(clock, 0, false);
  EXPECT_TRUE(Frame().empty());
  CInstance_SetTimelinePosition(clock, 15);  // as a write of timeline_position does
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100001 100000/0", "100001 100000/10"}));
  EXPECT_TRUE(Frame().empty());
  const CInstancePathState* state = Instance_GetPathState(clock, false);
  EXPECT_EQ(state->timeline_position, 15.0f);
  EXPECT_EQ(state->timeline_positionprevious, 15.0f);
  // Backwards to 5: nothing runs (only moments ahead of the previous one).
  CInstance_SetTimelinePosition(clock, 5);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(WholeFrameTest, EventsOfWholeFramesComeInPassOrderAndDestroysApplyBetweenPasses) {
  // obj_mover: begin step, step, end step, alarm 0 (destroys), destroy,
  // collision with obj_wall, outside room, end of path. obj_wall: step
  // (reports whether 100001 is still in the room). obj_clock: the timeline.
  ASSERT_TRUE(StartGame({{0, 3, 1}, {0, 3, 0}, {0, 3, 2}, {0, 2, 0, AlarmDestroys}, {0, 1, 0}, {0, 4, 1},
                         {0, 7, 0}, {0, 7, 8}, {1, 3, 0, StepSeesFirst}},
                        {0, 3}, {{10, 10, 0, 100001}, {50, 10, 1, 100002}, {0, 80, 0, 100003}, {50, 50, 2, 100004}}));
  CInstance* mover = Instance_FindById(100001);
  CInstance* walker = Instance_FindById(100003);
  CInstance* clock = Instance_FindById(100004);
  mover->SetHSpeed(20);
  mover->alarm[0] = 6;
  CInstance_StartPath(walker, 0, 10, 1, 0, false, PATH_END_STOP);
  RunTimeline(clock, 1, false);

  // Frame 1: begin step, timeline, step, end step; nothing touches yet.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100001 3/1", "100003 3/1", "100004 100000/0", "100001 3/0",
                                               "100003 3/0", "100002 3/0", "100001 3/2", "100003 3/2"}));
  EXPECT_EQ(mover->x, 30.0f);
  // Frame 2: the path ends in the motion step (after Step), the mover
  // reaches the wall (collision after the motion, before End Step).
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100001 3/1", "100003 3/1", "100001 3/0", "100003 3/0",
                                               "100002 3/0", "100003 7/8", "100001 4/1", "100001 3/2",
                                               "100003 3/2"}));
  EXPECT_EQ(walker->x, 20.0f);
  // Frames 3 and 4: clear of the wall, still inside (box 90..106 overlaps);
  // the timeline's moment 3 in frame 4.
  Frame();
  std::vector<std::string> four = Frame();
  EXPECT_EQ(std::count(four.begin(), four.end(), "100004 100000/3"), 1);
  EXPECT_EQ(std::count(four.begin(), four.end(), "100001 7/0"), 0);
  // Frame 5: out of the room after the motion: Outside Room between the
  // motion step and End Step, once.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100001 3/1", "100003 3/1", "100001 3/0", "100003 3/0",
                                               "100002 3/0", "100001 7/0", "100001 3/2", "100003 3/2"}));
  // Frame 6: the alarm fires and destroys the mover; the Destroy event runs
  // at once and the instance has left the room before the Step pass.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100001 3/1", "100003 3/1", "100001 2/0", "100001 1/0",
                                               "100003 3/0", "100002 3/0", "100001 gone", "100003 3/2"}));
  EXPECT_EQ(Instance_FindById(100001), nullptr);
  // Frame 7: the rest go on.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"100003 3/1", "100003 3/0", "100002 3/0", "100001 gone",
                                               "100003 3/2"}));
}

TEST_F(WholeFrameTest, MotionStepAppliesFrictionAndSkipsLikeThePasses) {
  ASSERT_TRUE(StartGame({{0, 7, 8}}, {0}, {{10, 10, 0, 100001}, {0, 80, 0, 100002}}));
  CInstance* mover = Instance_FindById(100001);
  CInstance* walker = Instance_FindById(100002);
  mover->SetHSpeed(10);
  mover->friction = 2;
  RunFrames(1);
  EXPECT_EQ(mover->x, 18.0f);  // friction first, then the move
  // A deferred destroy (rollback) is neither moved nor stepped on its path.
  CInstance_StartPath(walker, 0, 20, 1, 0, false, PATH_END_STOP);
  walker->m_instFlags |= INSTFLAG_DESTROY_DEFERRED;
  mover->m_instFlags |= INSTFLAG_DESTROY_DEFERRED;
  Events().clear();
  RunFrames(2);
  EXPECT_EQ(mover->x, 18.0f);
  EXPECT_EQ(walker->x, 0.0f);
  EXPECT_TRUE(Events().empty());
}

TEST_F(WholeFrameTest, NewInstancesDoNotTakePlacedIds) {
  ASSERT_TRUE(StartGame({}, {0}, {{10, 10, 0, 100001}, {50, 10, 1, 100007}}));
  CInstance* made = Instance_CreateDepth(0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->i_id, 100008);
}

}  // namespace
