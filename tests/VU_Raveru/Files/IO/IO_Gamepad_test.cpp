#include "VU_Raveru/Files/IO/IO_Gamepad.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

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

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

std::string Field(int32_t map, const char* name) {
  RValue key;
  RValue_SetString(&key, name);
  DsMapEntry* e = DsMap_GetByIndex(map)->Find(&key);
  RValue_Destroy(&key);
  if (!e) return "<none>";
  if ((e->m_value.kind & KIND_MASK) == VALUE_STRING) return e->m_value.pStr->m_pText;
  return std::to_string((int)e->m_value.val);
}

class GamepadTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    g_Fake = FakePads{};
    g_Active = true;
    g_RunHooks.WindowIsActive = [] { return g_Active; };
    g_GameHeader.m_featureFlags = 1ull << 2;
    Events().clear();
    g_pIO_QueueSystemEvent = [](int32_t map) {
      Events().push_back(Field(map, "event_type") + " " + Field(map, "pad_index"));
      DsMap_DestroyIndex(map);
    };
    XInput_SetBackend(&kFake);
  }
  void TearDown() override {
    XInput_Shutdown();
    XInput_SetBackend(nullptr);
    g_pIO_QueueSystemEvent = nullptr;
    FileSandbox::TearDown();
  }
};

TEST_F(GamepadTest, ConnectAndDisconnectRaiseSystemEvents) {
  g_Fake.present[1] = true;
  g_Fake.subtype[1] = 6;
  g_Fake.present[3] = true;
  g_Fake.subtype[3] = -1;  // capabilities query fails
  XInput_InitPads(0);
  ASSERT_EQ(g_GamepadCount, 4);
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad discovered 1", "gamepad discovered 3"}));
  EXPECT_STREQ(g_ppGamepads[1]->m_pDescription, "XInput GUITAR");
  EXPECT_EQ(g_ppGamepads[3]->m_pDescription, nullptr);
  // A second detection changes nothing; an unplugged pad is lost at the
  // next poll.
  XInput_Detect();
  EXPECT_EQ(Events().size(), 2u);
  g_Fake.present[1] = false;
  XInput_Poll();
  EXPECT_EQ(Events().back(), "gamepad lost 1");
  EXPECT_FALSE(g_ppGamepads[1]->m_connected);
  EXPECT_EQ(g_ppGamepads[1]->m_pDescription, nullptr);
  XInput_Poll();
  EXPECT_EQ(Events().size(), 3u);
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
  pad->m_vibrationLeft = 0.5f;
  pad->m_vibrationRight = 1.0f;
  g_Active = false;
  XInput_Poll();
  EXPECT_EQ(g_Fake.setStateCalls, 0);
  EXPECT_EQ(pad->m_pButtons[12], 0.0f);
  g_Active = true;
  XInput_Poll();
  EXPECT_EQ(pad->m_pButtons[Gamepad_MapButton(0, 32769)], 1.0f);
  EXPECT_EQ(pad->m_pButtons[Gamepad_MapButton(0, 32781)], 1.0f);
  EXPECT_EQ(pad->m_pButtons[Gamepad_MapButton(0, 32775)], 1.0f);  // full left trigger
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(0, 32785)), -1.0f);
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(0, 32786)), -1.0f);  // up reads -1
  EXPECT_EQ(g_Fake.setStateCalls, 1);
  EXPECT_EQ(g_Fake.left, 32767);
  EXPECT_EQ(g_Fake.right, 65535);
  s.m_buttons = 0;
  XInput_Poll();
  EXPECT_EQ(pad->m_pPrevButtons[12], 1.0f);
  EXPECT_EQ(pad->m_pButtons[12], 0.0f);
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
