#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/IO/IO_Gesture.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_InputEvents.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "support/CollisionRoom.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

struct Fired {
  int32_t type, number, id, eventData;
  bool operator==(const Fired& o) const {
    return type == o.type && number == o.number && id == o.id && eventData == o.eventData;
  }
};
std::vector<Fired> s_fired;
int32_t s_makeOnEvent = -1;  // an object to create from a handler (once)

RValue& Record(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  s_fired.push_back({g_CurrentEventType, g_CurrentEventNumber, self->i_id, g_EventDataMap});
  return result;
}

// Objects: 1 coin (16 x 16 box) and 2 its child, with handlers for the
// keyboard, mouse and gesture events the tests use; the gesture object 3
// has only the global tap.
class InputEventsTest : public CollisionRoomTest {
 protected:
  void SetUp() override {
    CollisionRoomTest::SetUp();
    IO_Init();
    s_fired.clear();
    s_makeOnEvent = -1;
    g_InputEventHooks = {[] { return true; }, nullptr, nullptr, nullptr};
    g_fCompiledCode = true;
    const int32_t code = CompiledCode_Add("qtx_Object_record", Record);
    auto add = [code](int32_t object, int32_t type, int32_t number) {
      Object_AddEvent(Object_Find(object), type, number, new CCode(code));
    };
    for (int32_t n : {0, 1, 65}) {
      add(1, EVENT_TYPE_KEYBOARD, n);
      add(1, EVENT_TYPE_KEY_PRESS, n);
      add(1, EVENT_TYPE_KEY_RELEASE, n);
    }
    for (int32_t n : {0, 3, 4, 7, 10, 11, 50, 53, 56, 60}) add(1, EVENT_TYPE_MOUSE, n);
    add(1, EVENT_TYPE_GESTURE, 0);
    add(3, EVENT_TYPE_GESTURE, 64);
    Object_Link();
    ObjectLists_Build();
  }
  void TearDown() override {
    Gesture_ClearPendingEvents();
    g_InputEventHooks = {};
    IO_Shutdown();
    Function_Free();
    CollisionRoomTest::TearDown();
  }
  static void MouseAt(int32_t x, int32_t y) {
    g_IO.m_rawX[0] = x;
    g_IO.m_rawY[0] = y;
  }
  // The fired events of type as (number, id) pairs.
  static std::vector<std::pair<int32_t, int32_t>> Of(int32_t type) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Fired& f : s_fired)
      if (f.type == type) out.emplace_back(f.number, f.id);
    return out;
  }
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(InputEventsTest, KeyboardPassEndsWithAnyKeyOrNoKey) {
  CInstance* coin = Make(0, 0, 1);
  const int32_t C = coin->i_id;
  IO_OnKeyDown('A', false);
  IO_StartStep();
  Keyboard_ProcessEvents();
  std::vector<Fired> first = {{5, 'A', C, -1}, {9, 'A', C, -1}, {5, 1, C, -1}, {9, 1, C, -1}, {10, 0, C, -1}};
  EXPECT_EQ(s_fired, first);
  s_fired.clear();
  IO_StartStep();
  Keyboard_ProcessEvents();
  std::vector<Fired> later = {{5, 'A', C, -1}, {5, 1, C, -1}, {9, 0, C, -1}, {10, 0, C, -1}};
  EXPECT_EQ(s_fired, later);
  s_fired.clear();
  IO_OnKeyUp('A');
  IO_StartStep();
  Keyboard_ProcessEvents();
  std::vector<Fired> released = {{10, 'A', C, -1}, {5, 0, C, -1}, {9, 0, C, -1}, {10, 1, C, -1}};
  EXPECT_EQ(s_fired, released);
  // The debug overlay taking the keyboard stops the pass.
  s_fired.clear();
  g_InputEventHooks.OverlayWantsKeyboard = [] { return true; };
  Keyboard_ProcessEvents();
  EXPECT_TRUE(s_fired.empty());
}

TEST_F(InputEventsTest, MouseButtonEventsAtTheMouseAndGlobal) {
  CInstance* under = Make(0, 0, 1);
  CInstance* away = Make(100, 100, 1);
  const int32_t U = under->i_id, A = away->i_id;
  MouseAt(5, 5);
  IO_OnMouseDown(1, 5, 5);
  IO_StartStep();
  g_IO.m_rawX[0] = 5;  // the transfer sets the mouse's device position
  MouseAt(5, 5);
  Mouse_ProcessEvents();
  // Pressed at the mouse, global pressed, held at the mouse, global held;
  // then the under instance enters.
  EXPECT_EQ(Of(EVENT_TYPE_MOUSE), (Pairs{{4, U}, {53, U}, {53, A}, {0, U}, {50, U}, {50, A}, {10, U}}));
  s_fired.clear();
  IO_OnMouseUp(1, 5, 5);
  IO_StartStep();
  MouseAt(5, 5);
  Mouse_ProcessEvents();
  // No button held: the no-button event at the mouse only; the release.
  EXPECT_EQ(Of(EVENT_TYPE_MOUSE), (Pairs{{3, U}, {7, U}, {56, U}, {56, A}}));
  // The wheel is global.
  s_fired.clear();
  IO_OnWheelUp();
  IO_StartStep();
  MouseAt(200, 200);
  Mouse_ProcessEvents();
  EXPECT_EQ(Of(EVENT_TYPE_MOUSE), (Pairs{{11, U}, {60, U}, {60, A}}));
  // An invisible window or the overlay under the mouse: nothing at all.
  s_fired.clear();
  g_InputEventHooks.OverlayWantsMouse = [] { return true; };
  Mouse_ProcessEvents();
  g_InputEventHooks.OverlayWantsMouse = nullptr;
  g_InputEventHooks.WindowVisible = [] { return false; };
  Mouse_ProcessEvents();
  EXPECT_TRUE(s_fired.empty());
}

TEST_F(InputEventsTest, EnterAndLeaveTestEachInstanceOnceAFrame) {
  CInstance* coin = Make(0, 0, 1);
  coin->SetSpriteIndex(1);  // a precise mask that counts its tests
  coin->ComputeBoundingBox(true);
  const int32_t C = coin->i_id;
  auto enterLeave = [] {
    Pairs out;
    for (const auto& f : Of(EVENT_TYPE_MOUSE))
      if (f.first == 10 || f.first == 11) out.push_back(f);
    return out;
  };
  MouseAt(5, 5);
  IO_StartStep();
  MouseAt(5, 5);
  m_sprites.m_calls.clear();
  Mouse_UpdateEnterLeave();  // made during this pass: it waits
  EXPECT_TRUE(enterLeave().empty());
  Mouse_ProcessEvents();
  EXPECT_EQ(enterLeave(), (Pairs{{10, C}}));
  // The no-button test at the mouse, and one test for enter and leave.
  EXPECT_EQ(m_sprites.m_calls.size(), 2u);
  Mouse_ProcessEvents();
  EXPECT_EQ(enterLeave().size(), 1u);  // still inside: nothing new
  MouseAt(50, 50);
  Mouse_ProcessEvents();
  EXPECT_EQ(enterLeave(), (Pairs{{10, C}, {11, C}}));
  // Made away from the mouse: no leave.
  CInstance* later = Make(300, 300, 1);
  Mouse_ProcessEvents();
  Mouse_ProcessEvents();
  for (const auto& f : enterLeave()) EXPECT_NE(f.second, later->i_id);
}

TEST_F(InputEventsTest, SpacesHaveTheirOwnTestPoints) {
  CInstance* gui = Make(40, 0, 1);
  gui->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  // The GUI is half the window's size: window (90, 10) is GUI (45, 5).
  g_WindowToGUIMatrix[0][0] = g_WindowToGUIMatrix[1][1] = 0.5f;
  float x, y;
  Instance_TestPoint(gui, 90, 10, &x, &y);
  EXPECT_EQ(x, 45.0f);
  EXPECT_EQ(y, 5.0f);
  EXPECT_TRUE(Instance_HitAtWindow(gui, 90, 10));
  EXPECT_FALSE(Instance_HitAtWindow(gui, 45, 5));
  g_WindowToGUIMatrix[0][0] = g_WindowToGUIMatrix[1][1] = 1.0f;
  // Space 0 without views: the window position itself (no window drawn).
  CInstance* room = Make(40, 0, 1);
  EXPECT_TRUE(Instance_HitAtWindow(room, 45, 5));
}

TEST_F(InputEventsTest, GestureEventsReachTheirTargetsThenEveryGlobalHandler) {
  CInstance* a = Make(0, 0, 1);
  CInstance* b = Make(4, 4, 2);  // overlapping, child object with the inherited tap
  CInstance* elsewhere = Make(300, 300, 3);
  static int32_t s_map;
  s_map = DsMap_CreateWithEntries(0);
  g_InputEventHooks.RecogniseGestures = [] {
    int32_t* targets = nullptr;
    int32_t count = 0;
    Gesture_FindTargets(EVENT_TYPE_GESTURE, 0, 8, 8, &targets, &count, false);
    Gesture_QueueEvent(0, s_map, targets, count);
    MemoryManager::Free(targets);
    Gesture_QueueEvent(0, -1, nullptr, 0);  // no targets: the global event still fires
  };
  Gesture_ProcessFrame();
  const std::vector<Fired> expected = {{13, 0, a->i_id, s_map},   {13, 0, b->i_id, s_map},
                                       {13, 64, elsewhere->i_id, s_map}, {13, 64, elsewhere->i_id, -1}};
  EXPECT_EQ(s_fired, expected);
  EXPECT_EQ(g_EventDataMap, -1);
  EXPECT_EQ(Gesture_PendingCount(), 2);
  // The next gesture frame lets the events and their maps go.
  g_InputEventHooks.RecogniseGestures = nullptr;
  Gesture_ProcessFrame();
  EXPECT_EQ(Gesture_PendingCount(), 0);
  EXPECT_EQ(DsMap_GetByIndex(s_map), nullptr);
}

TEST_F(InputEventsTest, GestureSettingsKeepSecondsAsMicroseconds) {
  Runner_AddBuiltinFamily("Interaction..");
  auto call = [](const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    return r->val;
  };
  EXPECT_EQ(call("gesture_get_drag_time", {}), 0.16);
  call("gesture_double_tap_time", {Real(0.25)});
  EXPECT_EQ(call("gesture_get_double_tap_time", {}), 0.25);
  call("gesture_drag_time", {Real(0.0000005)});
  EXPECT_EQ(g_GestureSettings.m_dragTime, 0);
  EXPECT_EQ(call("gesture_get_drag_time", {}), 0.0);
  call("gesture_pinch_angle_away", {Real(-720)});  // no limits
  EXPECT_EQ(call("gesture_get_pinch_angle_away", {}), -720.0);
  call("gesture_tap_count", {Real(0)});
  EXPECT_EQ(call("gesture_get_tap_count", {}), 0.0);
  g_GestureSettings = GestureSettings();
}

}  // namespace
