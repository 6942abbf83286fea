#include "VU_Raveru/Files/Function/Function_Gamepad.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/IO/IO_DirectInput.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/support/SandboxBuiltins.h"
#include "tests/support/VirtualJoystick.h"

namespace {

using testvalues::Real;

XInputPadState g_PadState = {};
const XInputBackend kOnePad = {
    [](int32_t user, XInputPadState* s) {
      if (user != 0) return false;
      *s = g_PadState;
      return true;
    },
    [](int32_t, int32_t* subtype) {
      *subtype = 1;
      return true;
    },
    nullptr,
};

class GamepadBuiltinsTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    g_PadState = {};
    g_RunHooks.WindowIsActive = [] { return true; };
    g_GameHeader.m_featureFlags = 1ull << 2;
    g_pIO_QueueSystemEvent = [](int32_t) {};
    Gamepad_AddBuiltins();
  }
  void TearDown() override {
    XInput_Shutdown();
    XInput_SetBackend(nullptr);
    DInput_SetBackend(nullptr);
    GamepadMapping_FreeList();
    g_pIO_QueueSystemEvent = nullptr;
    g_fNoDirectInput = false;
    SandboxBuiltinTest::TearDown();
  }
  static void StartPads() {
    XInput_SetBackend(&kOnePad);
    XInput_Load();
  }
  static double Number(const char* name, std::vector<RValue> args) {
    RValue r = RunBuiltin(name, std::move(args));
    double d = RValue_Kind(&r) == VALUE_REAL || RValue_Kind(&r) == VALUE_BOOL ? r.val : -12345;
    RValue_Destroy(&r);
    return d;
  }
  static std::string Text(const char* name, std::vector<RValue> args) {
    RValue r = RunBuiltin(name, std::move(args));
    std::string s = RValue_Kind(&r) == VALUE_STRING ? r.pStr->m_pText : "<not a string>";
    RValue_Destroy(&r);
    return s;
  }
};

TEST_F(GamepadBuiltinsTest, TheFamilyRegistersInItsOrder) {
  const char* const order[] = {
      "gamepad_is_supported", "gamepad_get_device_count", "gamepad_is_connected", "gamepad_get_description",
      "gamepad_get_button_threshold", "gamepad_set_button_threshold", "gamepad_get_axis_deadzone",
      "gamepad_set_axis_deadzone", "gamepad_button_count", "gamepad_button_check", "gamepad_button_check_pressed",
      "gamepad_button_check_released", "gamepad_button_value", "gamepad_axis_count", "gamepad_axis_value",
      "gamepad_hat_value", "gamepad_hat_count", "gamepad_remove_mapping", "gamepad_test_mapping",
      "gamepad_get_mapping", "gamepad_get_guid", "gamepad_set_vibration", "gamepad_enumerate",
      "gamepad_add_hardware_mapping_from_string", "gamepad_add_hardware_mapping_from_file",
      "gamepad_get_hardware_mappings", "gamepad_set_color", "gamepad_set_colour", "gamepad_set_option",
      "gamepad_get_option"};
  const int32_t counts[] = {0, 0, 1, 1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 1, 2, 2, 1, 1, 2, 1, 1, 3, 0, 1, 1, 0, 2, 2, 3, 2};
  ASSERT_EQ(g_BuiltinFunctionCount, 30);
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_STREQ(g_pBuiltinFunctions[i].m_pName, order[i]);
    EXPECT_EQ(g_pBuiltinFunctions[i].m_argumentCount, counts[i]) << order[i];
  }
  // The mapping database was loaded after the registrations.
  EXPECT_NE(GamepadMapping_List(), nullptr);
}

TEST_F(GamepadBuiltinsTest, BadDevicesGiveTheDefaultsAndTwoTexts) {
  StartPads();
  EXPECT_EQ(Number("gamepad_get_device_count", {}), 12);
  EXPECT_EQ(Number("gamepad_is_supported", {}), 1);
  for (double device : {-1.0, 12.0, 99.0}) {
    EXPECT_EQ(Number("gamepad_is_connected", {Real(device)}), 0);
    EXPECT_EQ(Text("gamepad_get_description", {Real(device)}), "");
    EXPECT_EQ(Number("gamepad_button_check", {Real(device), Real(32769)}), 0);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(device), Real(32785)}), 0);
    EXPECT_EQ(Number("gamepad_set_axis_deadzone", {Real(device), Real(5)}), 0);
    EXPECT_EQ(Text("gamepad_get_guid", {Real(device)}), "device index out of range");
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(device)}), "device index out of range");
  }
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Text("gamepad_get_guid", {Real(0)}), "none");
  EXPECT_EQ(Text("gamepad_get_mapping", {Real(0)}), "no mapping");
  EXPECT_EQ(Text("gamepad_get_description", {Real(0)}), "XInput STANDARD GAMEPAD");
  EXPECT_EQ(Number("gamepad_is_connected", {Real(0)}), 1);
}

TEST_F(GamepadBuiltinsTest, ThresholdsAndDeadZonesOutsideZeroToOneAreErrors) {
  StartPads();
  EXPECT_EQ(Number("gamepad_set_axis_deadzone", {Real(0), Real(0.25)}), 0);
  EXPECT_EQ(Number("gamepad_set_axis_deadzone", {Real(0), Real(1.5)}), 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Axis dead zone is outside the accepted range"}));
  EXPECT_EQ(Number("gamepad_get_axis_deadzone", {Real(0)}), 0.25);
  EXPECT_EQ(Number("gamepad_set_axis_deadzone", {Real(0), Real(1.0)}), 0);
  EXPECT_EQ(Number("gamepad_get_axis_deadzone", {Real(0)}), 1.0);
  EXPECT_EQ(Number("gamepad_get_button_threshold", {Real(0)}), 0.5);
  Number("gamepad_set_button_threshold", {Real(0), Real(-0.1)});
  EXPECT_EQ(Reports().back(), "Button threshold is outside the accepted range");
  EXPECT_EQ(Number("gamepad_get_button_threshold", {Real(0)}), 0.5);
}

TEST_F(GamepadBuiltinsTest, XInputPadsReadThroughTheEngineConstants) {
  StartPads();
  g_PadState.m_thumbLY = 32767;  // pushed up
  g_PadState.m_buttons = 0x1000 | 0x0020;  // A and back
  g_PadState.m_rightTrigger = 51;
  XInput_Poll();
  EXPECT_LT(Number("gamepad_axis_value", {Real(0), Real(32786)}), 0);
  EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(32769)}), 1);
  EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(32777)}), 1);
  EXPECT_EQ(Number("gamepad_button_check_released", {Real(0), Real(32777)}), 0);
  EXPECT_NEAR(Number("gamepad_button_value", {Real(0), Real(32776)}), 0.2, 1e-6);
  EXPECT_EQ(Number("gamepad_button_count", {Real(0)}), 16);
  EXPECT_EQ(Number("gamepad_axis_count", {Real(0)}), 4);
  EXPECT_EQ(Number("gamepad_hat_count", {Real(0)}), 0);
  EXPECT_EQ(Number("gamepad_hat_value", {Real(0), Real(0)}), 0);
  EXPECT_EQ(Number("gamepad_set_vibration", {Real(0), Real(2), Real(0.5)}), 0);
  EXPECT_EQ(g_ppGamepads[0]->m_vibrationLeft, 1.0f);
  g_PadState.m_buttons = 0;
  XInput_Poll();
  EXPECT_EQ(Number("gamepad_button_check_released", {Real(0), Real(32777)}), 1);
}

TEST_F(GamepadBuiltinsTest, ReadsWarnOnceWithoutTheControllerLibrary) {
  XInput_SetBackend(nullptr);
  g_fNoDirectInput = true;
  XInput_InitPads(0);
  Texts().clear();
  EXPECT_EQ(Number("gamepad_is_supported", {}), 0);
  EXPECT_EQ(Number("gamepad_get_device_count", {}), 4);
  EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(32769)}), 0);
  EXPECT_EQ(Number("gamepad_axis_value", {Real(0), Real(32785)}), 0);
  EXPECT_EQ(Texts(), "!!!!! xinput1_3.dll not found. Gamepad support disabled");
}

TEST_F(GamepadBuiltinsTest, MappingsAreAddedTestedWrittenAndRemoved) {
  StartPads();
  GamepadMapping_FreeList();
  WriteText(Game() + "/pads.txt", "# pads\nx1,One,a:b1\nx2,Two,a:b2\nx3,Three,a:b3\n");
  EXPECT_EQ(Number("gamepad_add_hardware_mapping_from_file", {Str("pads.txt")}), 3);
  EXPECT_EQ(Number("gamepad_add_hardware_mapping_from_file", {Str("missing.txt")}), 0);
  RValue r = RunBuiltin("gamepad_add_hardware_mapping_from_string", {Str("x4,Four,b:b0")});
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
  Texts().clear();
  RunBuiltin("gamepad_add_hardware_mapping_from_string", {Str("no commas")});
  EXPECT_EQ(Texts(), "Unable to parse mapping string - no commas\n");
  EXPECT_EQ(Text("gamepad_get_hardware_mappings", {}),
            "x4,Four,platform:Windows,b:b0,\nx3,Three,platform:Windows,a:b3,\nx2,Two,platform:Windows,a:b2,\n"
            "x1,One,platform:Windows,a:b1,\n");
  RunBuiltin("gamepad_test_mapping", {Real(0), Str("t,Tested,x:b9")});
  EXPECT_EQ(Text("gamepad_get_mapping", {Real(0)}), "t,Tested,platform:Windows,x:b9,");
  RunBuiltin("gamepad_remove_mapping", {Real(0)});
  EXPECT_EQ(Text("gamepad_get_mapping", {Real(0)}), "no mapping");
  GamepadMapping_FreeList();
  EXPECT_EQ(Text("gamepad_get_hardware_mappings", {}), "");
}

TEST_F(GamepadBuiltinsTest, OptionsAreRefusedWithAMessage) {
  StartPads();
  Texts().clear();
  RValue r = RunBuiltin("gamepad_set_option", {Real(1), Str("rumble"), Real(1)});
  EXPECT_EQ(RValue_Kind(&r), VALUE_BOOL);
  EXPECT_EQ(r.val, 0.0);
  r = RunBuiltin("gamepad_get_option", {Real(1), Str("rumble")});
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
  EXPECT_EQ(Texts(), "Failed to set option 'rumble' for gamepad 1.\nCould not get option 'rumble' for gamepad 1.\n");
  EXPECT_EQ(Number("gamepad_set_colour", {Real(0), Real(255)}), 0);
  RunBuiltin("gamepad_enumerate", {});
}

// A mapped DirectInput pad: the engine's "back" constant and the pad's own
// button 8 read the same control.
TEST_F(GamepadBuiltinsTest, AMappedDirectInputPadReadsBackAsItsButtonEight) {
  SdlJoysticks sdl;
  ASSERT_TRUE(sdl.Ok());
  const std::string line = "03000000341200009999000000000000,Mapped,a:b0,back:b3,leftx:a0,lefty:a1";
  GamepadMapping_ParseText(line.c_str(), line.size());
  VirtualJoystickDesc d;
  d.vendor = 0x1234;
  d.product = 0x9999;
  const int index = SdlJoysticks::Attach(d);
  ASSERT_GE(index, 0);
  StartPads();
  SDL_Joystick* stick = SdlJoysticks::Open(index);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  SDL_JoystickSetVirtualAxis(stick, 1, -32768);
  XInput_Poll();
  EXPECT_EQ(Text("gamepad_get_description", {Real(4)}), "Mapped");
  EXPECT_EQ(Text("gamepad_get_guid", {Real(4)}), "03000000341200009999000000000000");
  EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(32777)}), 1);
  EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(8)}), 1);
  EXPECT_EQ(Number("gamepad_axis_value", {Real(4), Real(32786)}), -1);
  EXPECT_EQ(Number("gamepad_hat_count", {Real(4)}), 0);
}

}  // namespace
