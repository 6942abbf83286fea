// DirectInput pads over SDL virtual joysticks, and the legacy joystick
// events.
#include "VU_Raveru/Files/IO/IO_DirectInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "support/Game.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/VU_Raveru/Files/IO/SystemEvents.h"
#include "tests/support/VirtualJoystick.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

// No XInput controllers: every SDL device here is a joystick.
const XInputBackend kNoControllers = {
    [](int32_t, XInputPadState*) { return false; },
    [](int32_t, int32_t*) { return false; },
    nullptr,
};

class DirectInputTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    ASSERT_TRUE(m_sdl.Ok()) << SDL_GetError();
    g_RunHooks.WindowIsActive = [] { return true; };
    g_GameHeader.m_featureFlags = 1ull << 2;
    RecordSystemEvents(true);
    XInput_SetBackend(&kNoControllers);
  }
  void TearDown() override {
    XInput_Shutdown();
    XInput_SetBackend(nullptr);
    GamepadMapping_FreeList();
    g_pIO_QueueSystemEvent = nullptr;
    FileSandbox::TearDown();
  }

  static int Attach(const char* name, uint16_t vendor, uint16_t product, int axes = 3, int buttons = 6, int hats = 1,
                    SDL_JoystickType type = SDL_JOYSTICK_TYPE_ARCADE_STICK) {
    VirtualJoystickDesc d;
    d.name = name;
    d.vendor = vendor;
    d.product = product;
    d.axes = axes;
    d.buttons = buttons;
    d.hats = hats;
    d.type = type;
    const int index = SdlJoysticks::Attach(d);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }
  // The slot whose pad has this description, or -1.
  static int SlotNamed(const char* description) {
    for (int32_t i = 4; i < g_GamepadCount; ++i)
      if (std::string(g_ppGamepads[i]->m_description) == description) return i;
    return -1;
  }

  SdlJoysticks m_sdl;
};

TEST_F(DirectInputTest, AJoystickWithoutMappingFillsSlotFourWithItsRawControls) {
  const int index = Attach("Plain Stick", 0x1234, 0x5678);
  XInput_Load();
  ASSERT_EQ(g_GamepadCount, 12);
  ASSERT_EQ(DInput_DeviceCount(), 1);
  Gamepad* pad = g_ppGamepads[4];
  EXPECT_STREQ(pad->m_description, "Plain Stick");
  EXPECT_STREQ(pad->GetGUID(), "03000000341200007856000000000000");
  EXPECT_NE(Texts().find("No gamepad mapping found for GUID 03000000341200007856000000000000\n"), std::string::npos);
  EXPECT_FALSE(pad->m_connected);

  SDL_Joystick* stick = SdlJoysticks::Open(index);
  SDL_JoystickSetVirtualAxis(stick, 0, -32768);
  SDL_JoystickSetVirtualAxis(stick, 2, 16384);
  SDL_JoystickSetVirtualButton(stick, 2, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  XInput_Poll();
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad discovered 4"}));
  EXPECT_EQ(pad->GetButtonCount(), 6);
  EXPECT_EQ(pad->GetAxisCount(), 3);
  EXPECT_EQ(pad->GetHatCount(), 1);
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(4, 32785)), -1.0f);
  EXPECT_FLOAT_EQ(pad->GetAxisValue(2), 0.5f);
  EXPECT_EQ(pad->GetHatValue(0), 3);
  EXPECT_TRUE(pad->WasButtonPressed(Gamepad_MapButton(4, 32771)));
  // Dead zone and edges on the next polls.
  pad->m_deadZone = 0.2f;
  XInput_Poll();
  EXPECT_FLOAT_EQ(pad->GetAxisValue(2), (0.5f - 0.2f) / 0.8f);
  EXPECT_TRUE(pad->IsButtonDown(2));
  EXPECT_FALSE(pad->WasButtonPressed(2));
  SDL_JoystickSetVirtualButton(stick, 2, 0);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
  XInput_Poll();
  EXPECT_TRUE(pad->WasButtonReleased(2));
  EXPECT_EQ(pad->GetHatValue(0), 0);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(DirectInputTest, AMappedJoystickReadsInTheMappedLayoutFollowedByItsUnmappedControls) {
  const std::string mapping = "03000000341200007856000000000000,Mapped Stick,a:b2,b:b1,back:b5,dpup:h0.1,leftx:a0,"
                              "lefty:a1,platform:Windows";
  GamepadMapping_ParseText(mapping.c_str(), mapping.size());
  const int index = Attach("Raw Name", 0x1234, 0x5678);
  XInput_Load();
  Gamepad* pad = g_ppGamepads[4];
  EXPECT_STREQ(pad->m_description, "Mapped Stick");
  SDL_Joystick* stick = SdlJoysticks::Open(index);
  SDL_JoystickSetVirtualButton(stick, 5, 1);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
  SDL_JoystickSetVirtualAxis(stick, 1, -16384);
  SDL_JoystickSetVirtualAxis(stick, 2, 32767);
  XInput_Poll();
  // 28 mapped buttons and raw buttons 0, 3, 4; 4 mapped axes and raw axis 2.
  EXPECT_EQ(pad->GetButtonCount(), 31);
  EXPECT_EQ(pad->GetAxisCount(), 5);
  EXPECT_EQ(pad->GetHatCount(), 0);
  EXPECT_TRUE(pad->IsButtonDown(Gamepad_MapButton(4, 32777)));  // back
  EXPECT_TRUE(pad->IsButtonDown(8));
  EXPECT_TRUE(pad->IsButtonDown(Gamepad_MapButton(4, 32781)));  // d-pad up
  EXPECT_FALSE(pad->IsButtonDown(Gamepad_MapButton(4, 32769)));
  EXPECT_TRUE(pad->IsButtonDown(29));  // raw button 3
  EXPECT_FLOAT_EQ(pad->GetAxisValue(Gamepad_MapAxis(4, 32786)), -0.5f);  // lefty as the mapping reads it
  EXPECT_FLOAT_EQ(pad->GetAxisValue(4), 1.0f);
}

TEST_F(DirectInputTest, ControllersOfTheXInputSlotsAndRefusedDevicesAreNotListed) {
  Attach("Game Controller", 0x1111, 0x2222, 6, 15, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  Attach("Xbox 360 Controller", 0x045e, 0x028e);
  Attach("Refused Vendor", 0x0531, 0x0001);
  Attach("Refused Device", 0x057e, 0x200e);
  Attach("Kept", 0x1234, 0x0001);
  XInput_Load();
  EXPECT_EQ(DInput_DeviceCount(), 1);
  EXPECT_EQ(SlotNamed("Kept"), 4);
}

TEST_F(DirectInputTest, ARepluggedPadTakesTheSlotFreedLastAndANinthGetsNone) {
  Attach("Stick A", 0x1234, 0x000a);
  Attach("Stick B", 0x1234, 0x000b);
  XInput_Load();
  const int slotA = SlotNamed("Stick A"), slotB = SlotNamed("Stick B");
  ASSERT_GE(slotA, 4);
  ASSERT_GE(slotB, 4);
  XInput_Poll();
  Events().clear();
  Texts().clear();
  // Stick A goes: the poll reports it lost, the device change removes it.
  int indexA = -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (std::string(SDL_JoystickNameForIndex(i)) == "Stick A") indexA = i;
  ASSERT_EQ(SDL_JoystickDetachVirtual(indexA), 0);
  XInput_Poll();
  EXPECT_EQ(Events(), (std::vector<std::string>{"gamepad lost " + std::to_string(slotA)}));
  EXPECT_NE(Texts().find("Lost device -> Stick A - 8007001e\n"), std::string::npos);
  DInput_Reenumerate();
  EXPECT_EQ(DInput_DeviceCount(), 1);
  EXPECT_STREQ(g_ppGamepads[slotA]->m_description, "");
  Attach("Stick A again", 0x1234, 0x000c);
  DInput_Reenumerate();
  EXPECT_EQ(SlotNamed("Stick A again"), slotA);
  EXPECT_EQ(SlotNamed("Stick B"), slotB);
  XInput_Poll();
  EXPECT_EQ(Events().back(), "gamepad discovered " + std::to_string(slotA));

  // Seven more: the pool has eight pads; the last device gets none.
  for (int i = 0; i < 7; ++i) Attach(("Extra " + std::to_string(i)).c_str(), 0x2000, static_cast<uint16_t>(i + 1));
  DInput_Reenumerate();
  EXPECT_EQ(DInput_DeviceCount(), 9);
  XInput_Poll();
  for (int32_t slot = 4; slot < 12; ++slot) EXPECT_TRUE(g_ppGamepads[slot]->m_connected) << slot;
}

TEST(DirectInputTables, PovSectorsAndMappingGuids) {
  const struct {
    uint32_t pov;
    int32_t hat;
  } povs[] = {{0, 1},     {4500, 3},  {9000, 2},  {13500, 6},       {18000, 4}, {22500, 12},
              {27000, 8}, {31500, 9}, {35999, 1}, {0xFFFF, 0}, {0xFFFFFFFF, 0}, {2249, 1}, {2250, 3}};
  for (const auto& p : povs) EXPECT_EQ(DInput_HatFromPov(p.pov), p.hat) << p.pov;

  DInputDeviceInfo info = {};
  for (int i = 0; i < 16; ++i) info.m_productGuid[i] = static_cast<uint8_t>(0x10 + i);
  uint8_t guid[16];
  info.m_vendor = 0x1234;
  info.m_product = 0;
  DInput_MappingGuid(&info, guid);
  EXPECT_EQ(guid[0], 5);
  EXPECT_EQ(guid[1], 0x11);
  info.m_product = 0xabcd;
  DInput_MappingGuid(&info, guid);
  const uint8_t usb[16] = {3, 0, 0, 0, 0x34, 0x12, 0, 0, 0xcd, 0xab, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(guid, guid + 16, usb));
}

// Legacy joystick events -------------------------------------------------------

struct FakeJoysticks {
  bool present[2] = {};
  uint32_t x[2] = {32767, 32767}, y[2] = {32767, 32767}, buttons[2] = {};
  int reads = 0;
};
FakeJoysticks g_Joy;

const LegacyJoystickBackend kFakeJoysticks = {[](int32_t j, uint32_t* x, uint32_t* y, uint32_t* buttons) {
  ++g_Joy.reads;
  if (!g_Joy.present[j]) return false;
  *x = g_Joy.x[j];
  *y = g_Joy.y[j];
  *buttons = g_Joy.buttons[j];
  return true;
}};

const DInputBackend kNoDevices = {
    [](void (*)(const DInputDeviceInfo*, void*), void*) { return true; },
    [](int64_t, int32_t*, int32_t*, int32_t*) -> void* { return nullptr; },
    [](void*, DInputJoyState*) { return DINPUT_OK; },
    [](void*) {},
};

RValue& LogMouseEvent(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Events().push_back(std::to_string(self->i_id) + " " + std::to_string(g_CurrentEventNumber));
  return result;
}

class JoystickEventsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Events().clear();
    g_Joy = FakeJoysticks{};
    CompiledCode_Free();
    g_fCompiledCode = true;
    Joystick_Reset();
    Joystick_SetBackend(&kFakeJoysticks);
    DInput_SetBackend(&kNoDevices);
  }
  void TearDown() override {
    XInput_Shutdown();
    Joystick_SetBackend(nullptr);
    DInput_SetBackend(nullptr);
    GameTest::TearDown();
  }
  // Object 0 with mouse events of these numbers; one instance (100001).
  static bool Start(const std::vector<int32_t>& numbers) {
    datafile::DataFileWriter w;
    datafile::ObjectDesc object{"obj_listener"};
    static const char* const kNames[] = {"qtx_mouse_0", "qtx_mouse_1", "qtx_mouse_2", "qtx_mouse_3",
                                         "qtx_mouse_4", "qtx_mouse_5"};
    int n = 0;
    for (int32_t number : numbers) {
      const char* name = kNames[n++];
      datafile::Bytecode body;
      body.Exit();
      int32_t index = static_cast<int32_t>(w.AddCode(name, body));
      EXPECT_EQ(CompiledCode_Add(name, LogMouseEvent), index);
      object.events.push_back({6, number, index});
    }
    datafile::AddObjects(w, {object});
    datafile::RoomDesc room{"rm"};
    room.instances.push_back({0, 0, 0, 100001});
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    return StartFromData(w.Build());
  }
};

TEST_F(JoystickEventsTest, ButtonsAndStickDirectionsOfBothJoysticksFireTheirEvents) {
  ASSERT_TRUE(Start({16, 21, 22, 23, 34, 43}));
  g_Joy.present[0] = g_Joy.present[1] = true;
  g_Joy.buttons[0] = 0x5;  // buttons 1 and 3
  g_Joy.x[0] = 19999;      // left
  g_Joy.y[1] = 44001;      // joystick 2 down
  g_Joy.buttons[1] = 0x80;  // button 8
  Events().clear();
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"100001 16", "100001 21", "100001 23", "100001 34", "100001 43"}));
}

TEST_F(JoystickEventsTest, AJoystickAbsentAtTheFirstLookIsReadAfterADeviceChange) {
  ASSERT_TRUE(Start({22, 36}));
  g_Joy.present[0] = true;
  g_Joy.buttons[0] = 0x2;
  g_Joy.buttons[1] = 0x1;
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"100001 22"}));
  g_Joy.present[1] = true;
  Events().clear();
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"100001 22"}));
  Joystick_CheckPresence();
  Events().clear();
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"100001 22", "100001 36"}));
}

TEST_F(JoystickEventsTest, AGameWithoutJoystickEventsNeverReadsTheJoysticks) {
  ASSERT_TRUE(Start({1, 50}));
  g_Joy.present[0] = true;
  g_Joy.buttons[0] = 1;
  RunFrames(2);
  Joystick_CheckPresence();
  EXPECT_EQ(g_Joy.reads, 0);
  EXPECT_TRUE(Events().empty());
}

}  // namespace
