#include "VU_Raveru/Files/IO/IO_Gamepad.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_DirectInput.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/VU_Raveru/Files/IO/SystemEvents.h"

namespace {

// Four controller slots the test plugs and unplugs.
struct FakePads {
  bool present[4] = {};
  XInputPadState state[4] = {};
  int32_t subtype[4] = {1, 1, 1, 1};
  int32_t setStateCalls = 0;
  uint16_t left = 0, right = 0;
};
FakePads g_Fake;
bool g_Active = true;

const XInputBackend kFake = {
    [](int32_t user, XInputPadState* s) {
      if (!g_Fake.present[user]) return false;
      *s = g_Fake.state[user];
      return true;
    },
    [](int32_t user, int32_t* subtype) {
      *subtype = g_Fake.subtype[user];
      return g_Fake.subtype[user] >= 0;
    },
    [](int32_t, uint16_t l, uint16_t r) {
      ++g_Fake.setStateCalls;
      g_Fake.left = l;
      g_Fake.right = r;
    },
};

// No DirectInput devices.
const DInputBackend kNoDevices = {
    [](void (*)(const DInputDeviceInfo*, void*), void*) { return true; },
    [](int64_t, int32_t*, int32_t*, int32_t*) -> void* { return nullptr; },
    [](void*, DInputJoyState*) { return DINPUT_OK; },
    [](void*) {},
};

class GamepadTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    g_Fake = FakePads{};
    g_Active = true;
    g_RunHooks.WindowIsActive = [] { return g_Active; };
    g_GameHeader.m_featureFlags = 1ull << 2;
    RecordSystemEvents(true);
    XInput_SetBackend(&kFake);
    DInput_SetBackend(&kNoDevices);
  }
  void TearDown() override {
    XInput_Shutdown();
    XInput_SetBackend(nullptr);
    DInput_SetBackend(nullptr);
    g_pIO_QueueSystemEvent = nullptr;
    g_fNoDirectInput = false;
    FileSandbox::TearDown();
  }
};

// A pad with 4 buttons and 4 axes whose values the test sets.
struct TestPad {
  Gamepad pad{4, 4};
  void Set(std::vector<float> buttons, std::vector<float> axes) { pad.UpdateValues(buttons.data(), axes.data()); }
};

TEST_F(GamepadTest, DeadZonesScaleWhatLiesBeyondThem) {
  struct Case {
    float deadZone, axis;
    int32_t code;
    float expected;
  };
  const Case cases[] = {
      {0.2f, 0.6f, 0x8001, -0.5f}, {0.2f, 0.1f, 1, 0.0f},   {0.2f, -0.2f, 1, 0.0f},   {0.2f, 1.0f, 1, 1.0f},
      {0.2f, -0.6f, 1, -0.5f},     {1.0f, 1.0f, 1, 1.0f},   {1.0f, -1.0f, 1, -1.0f},  {1.0f, 0.99f, 1, 0.0f},
      {0.0f, -0.3f, 1, -0.3f},     {0.0f, 0.4f, 0x8001, -0.4f}, {0.0f, 0.4f, 4, 0.0f}, {0.0f, 0.4f, -1, 0.0f},
      {0.0f, 0.4f, 0x4001, 0.0f},
  };
  for (const Case& c : cases) {
    TestPad t;
    t.pad.m_deadZone = c.deadZone;
    t.Set({0, 0, 0, 0}, {0, c.axis, 0, 0});
    EXPECT_FLOAT_EQ(t.pad.GetAxisValue(c.code), c.expected) << c.deadZone << " " << c.axis << " " << c.code;
  }
  // A crossed code reads a button as an axis.
  TestPad t;
  t.Set({0, 0, 0.75f, 0}, {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(t.pad.GetAxisValue(0x1000 + 2), 0.75f);
  EXPECT_FLOAT_EQ(t.pad.GetAxisValue(0x1000 + 4), 0.0f);
}

TEST_F(GamepadTest, AxesReadAsButtonsInOneDirection) {
  struct Case {
    float deadZone, threshold, axis;
    int32_t code;
    bool held;
  };
  const Case cases[] = {
      {0.0f, 0.5f, 0.7f, 0x1000 + 2, true},   {0.0f, 0.5f, 0.3f, 0x1000 + 2, false},
      {0.0f, 0.5f, -0.9f, 0x1000 + 2, false}, {0.0f, 0.5f, -0.9f, 0x3000 + 2, true},
      {0.0f, 0.5f, 0.9f, 0x3000 + 2, false},  {0.6f, 0.1f, 0.3f, 0x1000 + 2, false},
      {0.6f, 0.1f, -0.3f, 0x3000 + 2, false}, {0.0f, 0.5f, 0.7f, 0x5000 + 2, true},
      {0.0f, 0.5f, 0.7f, 0x1000 + 4, false},
  };
  for (const Case& c : cases) {
    TestPad t;
    t.pad.m_deadZone = c.deadZone;
    t.pad.m_buttonThreshold = c.threshold;
    t.Set({0, 0, 0, 0}, {0, 0, c.axis, 0});
    EXPECT_EQ(t.pad.IsButtonDown(c.code), c.held) << c.axis << " " << c.code;
  }
  TestPad t;
  t.Set({0, 0, 0, 0}, {0, 0, -0.8f, 0});
  EXPECT_FLOAT_EQ(t.pad.GetButtonValue(0x3000 + 2), 0.8f);
  EXPECT_FLOAT_EQ(t.pad.GetButtonValue(0x1000 + 2), 0.0f);
}

TEST_F(GamepadTest, EdgesLastOnePollAndTheThresholdCountsAsHeld) {
  TestPad t;
  t.Set({0.5f, 0, 0, 0}, {0, 0, 0, 0});
  EXPECT_TRUE(t.pad.IsButtonDown(0));
  EXPECT_TRUE(t.pad.WasButtonPressed(0));
  t.Set({0.5f, 0, 0, 0}, {0, 0, 0, 0});
  EXPECT_FALSE(t.pad.WasButtonPressed(0));
  t.Set({0.49f, 0, 0, 0}, {0, 0, 0, 0});
  EXPECT_TRUE(t.pad.WasButtonReleased(0));
  EXPECT_FALSE(t.pad.IsButtonDown(0));
  t.Set({0, 0, 0, 0}, {0, 0, 0, 0});
  EXPECT_FALSE(t.pad.WasButtonReleased(0));
  EXPECT_FALSE(t.pad.IsButtonDown(9));
  EXPECT_FALSE(t.pad.IsButtonDown(-1));
  // An axis pushed past the threshold presses a crossed button.
  t.Set({0, 0, 0, 0}, {0.9f, 0, 0, 0});
  EXPECT_TRUE(t.pad.WasButtonPressed(0x1000));
}

TEST_F(GamepadTest, ADisconnectClearsEveryValueAndCountsReadZero) {
  XInput_InitPads(0);
  Gamepad* pad = g_ppGamepads[2];
  pad->SetConnected(true);
  const float buttons[16] = {1, 1};
  const float axes[4] = {0.5f};
  pad->UpdateValues(buttons, axes);
  pad->UpdateValues(buttons, axes);
  EXPECT_EQ(pad->GetButtonCount(), 16);
  pad->SetConnected(false);
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad discovered 2", "gamepad lost 2"}));
  EXPECT_EQ(pad->GetButtonCount(), 0);
  EXPECT_EQ(pad->GetAxisCount(), 0);
  EXPECT_FALSE(pad->IsButtonDown(0));
  EXPECT_FALSE(pad->WasButtonReleased(0));
  EXPECT_EQ(pad->GetAxisValue(0), 0.0f);
  // Found again after a restart: one event per connected slot.
  g_ppGamepads[0]->SetConnected(true);
  g_ppGamepads[3]->SetConnected(true);
  Events().clear();
  Gamepad_AnnounceConnected();
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad discovered 0", "gamepad discovered 3"}));
}

TEST_F(GamepadTest, ResizingKeepsValuesAndHatsStartCentred) {
  Gamepad pad(2, 1);
  const float buttons[2] = {1, 0.25f};
  const float axes[1] = {-0.5f};
  pad.UpdateValues(buttons, axes);
  pad.ResizeWithHats(4, 3, 2);
  EXPECT_EQ(pad.m_buttonCount, 4);
  EXPECT_EQ(pad.m_pButtons[1], 0.25f);
  EXPECT_EQ(pad.m_pButtons[3], 0.0f);
  EXPECT_EQ(pad.m_pAxes[0], -0.5f);
  EXPECT_EQ(pad.GetHatValue(0), 0);
  const int32_t hats[2] = {6, 9};
  pad.UpdateValuesAndHats(nullptr, nullptr, hats);
  EXPECT_EQ(pad.GetHatValue(1), 9);
  EXPECT_EQ(pad.GetHatValue(2), 0);
  EXPECT_EQ(pad.GetHatValue(-1), 0);
  pad.Resize(1, 1);
  EXPECT_EQ(pad.m_pButtons[0], 1.0f);
  pad.SetVibration(-1.0f, 3.0f);
  EXPECT_EQ(pad.m_vibrationLeft, 0.0f);
  EXPECT_EQ(pad.m_vibrationRight, 1.0f);
}

TEST_F(GamepadTest, GuidsFindTheirMappingAndPrivateMappingsBelongToThePad) {
  const std::string line = "03000000341200007856000000000000,Listed Pad,a:b0";
  GamepadMapping_ParseText(line.c_str(), line.size());
  const uint8_t guid[16] = {3, 0, 0, 0, 0x34, 0x12, 0, 0, 0x78, 0x56};
  {
    Gamepad pad(4, 4);
    pad.SetGUID(guid);
    EXPECT_STREQ(pad.GetGUID(), "03000000341200007856000000000000");
    ASSERT_NE(pad.m_pMapping, nullptr);
    EXPECT_STREQ(pad.m_pMapping->m_pName, "Listed Pad");
    pad.TestMapping("x,Private,b:b1");
    ASSERT_NE(pad.m_pMapping, nullptr);
    EXPECT_FALSE(pad.m_pMapping->m_fInList);
    char* text = pad.GetMappingString();
    EXPECT_STREQ(text, "x,Private,platform:Windows,b:b1,");
    MemFree(text);
    pad.TestMapping("nonsense");
    EXPECT_EQ(pad.m_pMapping, nullptr);
    pad.TestMapping("x,Private again,b:b1");
    const uint8_t other[16] = {9};
    pad.SetGUID(other);
    EXPECT_EQ(pad.m_pMapping, nullptr);
    EXPECT_EQ(Texts(), "No gamepad mapping found for GUID 09000000000000000000000000000000\n");
    pad.SetGUID(guid);
    pad.RemoveMapping();
    EXPECT_EQ(pad.GetMappingString(), nullptr);
  }
  // The listed record outlives the pads that used it.
  EXPECT_STREQ(GamepadMapping_List()->m_pName, "Listed Pad");
  GamepadMapping_FreeList();
}

TEST_F(GamepadTest, OptionsAreEmptyAndDescriptionsAreCut) {
  Gamepad pad(1, 1);
  RValue value;
  RValue_InitReal(&value, 1);
  EXPECT_FALSE(pad.SetOption("rumble", &value));
  EXPECT_EQ(pad.FindOption("rumble"), nullptr);
  const std::string long_(600, 'd');
  pad.SetDescription(long_.c_str());
  EXPECT_EQ(std::string(pad.m_description), long_.substr(0, 511));
  pad.SetDescription(nullptr);
  EXPECT_EQ(std::string(pad.m_description).size(), 511u);
}

TEST_F(GamepadTest, ConnectAndDisconnectRaiseSystemEvents) {
  g_Fake.present[1] = true;
  g_Fake.subtype[1] = 6;
  g_Fake.present[3] = true;
  g_Fake.subtype[3] = -1;  // capabilities query fails
  XInput_Load();
  ASSERT_EQ(g_GamepadCount, 12);
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad discovered 1", "gamepad discovered 3"}));
  EXPECT_STREQ(g_ppGamepads[1]->m_description, "XInput GUITAR");
  EXPECT_STREQ(g_ppGamepads[3]->m_description, "");
  EXPECT_EQ(g_ppGamepads[1]->GetHatValue(0), 0);  // XInput pads have no hats
  // A second detection changes nothing; an unplugged pad is lost at the
  // next poll.
  XInput_Detect();
  EXPECT_EQ(Events().size(), 2u);
  g_Fake.present[1] = false;
  XInput_Poll();
  EXPECT_EQ(Events().back(), "gamepad lost 1");
  EXPECT_FALSE(g_ppGamepads[1]->m_connected);
  EXPECT_STREQ(g_ppGamepads[1]->m_description, "");
  XInput_Poll();
  EXPECT_EQ(Events().size(), 3u);
}

TEST_F(GamepadTest, WithoutDirectInputThereAreFourSlots) {
  g_fNoDirectInput = true;
  XInput_Load();
  EXPECT_EQ(g_GamepadCount, 4);
}

TEST_F(GamepadTest, WithoutTheFeatureBitNothingIsDetected) {
  g_GameHeader.m_featureFlags = 0;
  g_Fake.present[0] = true;
  XInput_InitPads(0);
  XInput_Poll();
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(g_ppGamepads[0]->m_connected);
}

TEST_F(GamepadTest, PollFillsSlotsAndVibratesOnlyWhileActive) {
  g_Fake.present[0] = true;
  XInput_InitPads(0);
  XInputPadState& s = g_Fake.state[0];
  s.m_buttons = 0x1000 | 0x0001;  // A and pad up
  s.m_leftTrigger = 255;
  s.m_thumbLX = -32768;
  s.m_thumbLY = 32767;  // pushed fully up
  Gamepad* pad = g_ppGamepads[0];
  pad->SetVibration(0.5f, 1.0f);
  g_Active = false;
  XInput_Poll();
  EXPECT_EQ(g_Fake.setStateCalls, 0);
  EXPECT_EQ(pad->m_pButtons[12], 0.0f);
  g_Active = true;
  XInput_Poll();
  EXPECT_TRUE(pad->IsButtonDown(Gamepad_MapButton(0, 32769)));
  EXPECT_TRUE(pad->IsButtonDown(Gamepad_MapButton(0, 32781)));
  EXPECT_EQ(pad->GetButtonValue(Gamepad_MapButton(0, 32775)), 1.0f);  // full left trigger
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(0, 32785)), -1.0f);
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(0, 32786)), -1.0f);  // up reads -1
  EXPECT_EQ(g_Fake.setStateCalls, 1);
  EXPECT_EQ(g_Fake.left, 32767);
  EXPECT_EQ(g_Fake.right, 65535);
  s.m_buttons = 0;
  XInput_Poll();
  EXPECT_TRUE(pad->WasButtonReleased(12));
}

TEST(GamepadMapTest, ButtonAndAxisTables) {
  struct Case {
    int32_t pad, constant, slot;
  };
  const Case buttons[] = {
      {0, 5, 5},         {0, 32769, 12},    {0, 32772, 15},    {0, 32773, 8},     {0, 32775, 10},
      {0, 32777, 5},     {0, 32778, 4},     {0, 32779, 6},     {0, 32784, 3},     {0, 32799, -1},
      {4, 32775, 6},     {4, 32799, 16},    {4, 32810, 27},    {4, 32811, 32811}, {4, 32790, 32790},
  };
  for (const Case& c : buttons) EXPECT_EQ(Gamepad_MapButton(c.pad, c.constant), c.slot) << c.pad << " " << c.constant;
  const Case axes[] = {
      {0, 3, 3},     {0, 32785, 0}, {0, 32786, 0x8001}, {0, 32787, 2},     {0, 32788, 0x8003},
      {0, 32789, 0}, {4, 32785, 0}, {4, 32788, 3},      {4, 32789, 32789},
  };
  for (const Case& c : axes) EXPECT_EQ(Gamepad_MapAxis(c.pad, c.constant), c.slot) << c.pad << " " << c.constant;
  EXPECT_STREQ(XInput_DescriptionOf(19), "XInput ARCADE PAD");
  EXPECT_STREQ(XInput_DescriptionOf(9), "XInput device");
}

TEST_F(GamepadTest, MissingLibraryWarnsOnce) {
  XInput_WarnMissing();
  XInput_WarnMissing();
  EXPECT_EQ(Texts(), "!!!!! xinput1_3.dll not found. Gamepad support disabled");
}

}  // namespace
