#include "VU_Raveru/Files/Object/Event_Passes.h"

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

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
    for (const EventSpec& s : specs) {
      std::string name = "qtx_handler_" + std::to_string(n++);
      datafile::Bytecode body;
      body.Exit();
      int32_t index = static_cast<int32_t>(w.AddCode(name.c_str(), body));
      EXPECT_EQ(CompiledCode_Add(name.c_str(), s.fn), index);
      objects[s.object].events.push_back({s.type, s.number, index});
    }
    datafile::AddObjects(w, {objects[0], objects[1]});
    datafile::RoomDesc room{"rm"};
    room.width = 100;
    room.height = 100;
    room.instances.push_back({x, y, 0, 100001});
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    w.General().firstInstanceId = 100001;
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
  // A call_later of 2 frames through the frame loop's time-source pass.
  g_deferredCalls = 0;
  int32_t index = TimeSource_CallLater(2, TS_UNITS_FRAMES, &f, false);
  ASSERT_GE(index, 3);
  EXPECT_EQ(TimeSource_Count(), 1);
  RunFrames(1);
  EXPECT_EQ(TimeSource_Count(), 1);
  RunFrames(1);
  EXPECT_EQ(g_deferredCalls, 0);  // fired with no argument: not counted above
  EXPECT_EQ(TimeSource_Count(), 0);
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

}  // namespace
