#include <string>

#include "VU_Raveru/Files/Object/Event_Names.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "support/Runtime.h"

namespace {

class EventNamesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Object_Init();
    Object_Add(4, "obj_wall", 0, -1);
  }
  void TearDown() override {
    Object_FreeAll();
    RuntimeTest::TearDown();
  }
};

TEST_F(EventNamesTest, EveryTypeAndItsNumbers) {
  struct Case {
    int32_t type, number;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 11, "Alarm Event for alarm 11"},
      {3, 2, " Step Event2"},
      {4, 4, " Step Eventobj_wall"},
      {4, 9, " Step Event<undefined>"},
      {5, 65, "Keyboard Event for A-key Key"},
      {5, 48, "Keyboard Event for 0-key Key"},
      {5, 0, "Keyboard Event for <no key> Key"},
      {5, 27, "Keyboard Event for <Escape> Key"},
      {5, 2, "Keyboard Event for <unknown> Key"},
      {5, 200, "Keyboard Event for <unknown> Key"},
      {9, 112, "Key Press Event for F1 Key"},
      {9, 123, "Key Press Event for F12 Key"},
      {9, 124, "Key Press Event for <unknown> Key"},
      {10, 99, "Key Release Event for Keypad-3 Key"},
      {10, 106, "Key Release Event for Keypad * Key"},
      {10, 108, "Key Release Event for <unknown> Key"},
      {6, 0, "Mouse Event for Left Button"},
      {6, 11, "Mouse Event for Mouse Leave"},
      {6, 20, "Mouse Event for <unknown>"},
      {6, 28, "Mouse Event for Joystick 1 Button 8"},
      {6, 43, "Mouse Event for Joystick 2 Button 8"},
      {6, 58, "Mouse Event for Glob Middle Released"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {7, 0, "Other Event: Outside Room"},
      {7, 9, "Other Event: No More Health"},
      {7, 10, "Other Event: User Defined 0"},
      {7, 25, "Other Event: User Defined 15"},
      {7, 26, "Other Event: <unknown>"},
      {7, 30, "Other Event: Close Button"},
      {7, 47, "Other Event: Outside View 7"},
      {7, 50, "Other Event: Boundary View 0"},
      {7, 58, "Other Event: Animation Update"},
      {7, 59, "Other Event: <unknown>"},
      {7, 60, "Async Event: Image Loaded"},
      {7, 65, "Async Event: <unknown>"},
      {7, 68, "Async Event: Networking"},
      {7, 75, "Async Event: System Event"},
      {7, 80, "Async Event: Audio Playback Ended"},
      {8, 0, "Draw Event"},
      {8, 64, "Draw Event"},
      {8, 77, "Draw Event"},
      {11, 0, "<Unknown Event>"},
      {12, 0, "<Unknown Event>"},
      {13, 1, "<Unknown Event>"},
      {14, 0, "PreCreate Event"},
      {15, 0, "<Unknown Event>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(Event_GetName(c.type, c.number)), c.name) << c.type << "/" << c.number;
}

}  // namespace
