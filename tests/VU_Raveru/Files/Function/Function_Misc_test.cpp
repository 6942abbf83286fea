// The small platform builtins: fixed answers, the network modes, the pause
// frame, and the cloud argument rules.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "platform/linux/OS_Info.h"
#include "tests/support/SandboxBuiltins.h"

namespace {

class MiscBuiltinTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    Misc_AddBuiltins();
    Plimsa_ResetPause();
  }
  static RValue S(const char* s) { return Str(s); }
  // "r:<real>", "b:<0|1>", "s:<text>" or "undefined".
  static std::string Call(const char* name, std::vector<RValue> args = {}) {
    RValue result = RunBuiltin(name, std::move(args));
    std::string out = "undefined";
    if (RValue_Kind(&result) == VALUE_REAL) out = "r:" + std::to_string((long long)result.val);
    if (RValue_Kind(&result) == VALUE_BOOL) out = std::string("b:") + (RValue_AsBool(&result) ? "1" : "0");
    if (RValue_Kind(&result) == VALUE_STRING) out = std::string("s:") + result.pStr->m_pText;
    RValue_Destroy(&result);
    return out;
  }
};

TEST_F(MiscBuiltinTest, FixedAnswers) {
  struct {
    const char* builtin;
    int argc;
    const char* expected;
  } cases[] = {
      {"os_get_config", 0, "s:Default"},       {"os_request_permission", 1, "r:0"},
      {"os_check_permission", 1, "r:0"},       {"code_is_compiled", 0, "r:1"},
      {"Plimsa_IsKeypadOpen", 0, "r:0"},       {"device_is_keypad_open", 0, "r:0"},
      {"device_get_tilt_x", 0, "r:0"},         {"device_get_tilt_y", 0, "r:0"},
      {"device_get_tilt_z", 0, "r:0"},         {"os_is_paused", 0, "r:0"},
      {"os_lock_orientation", 1, "r:0"},       {"os_set_orientation_lock", 2, "r:0"},
      {"cloud_synchronise", 0, nullptr},
  };
  for (auto& c : cases) {
    std::vector<RValue> args(c.argc, testvalues::Real(1));
    std::string expected = c.expected ? c.expected : "r:" + std::to_string(HttpRequest_PeekId());
    EXPECT_EQ(Call(c.builtin, args), expected) << c.builtin;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(MiscBuiltinTest, TimerAdvances) {
  double first = std::stod(Call("get_timer").substr(2));
  usleep(2000);
  double second = std::stod(Call("get_timer").substr(2));
  EXPECT_GT(first, 0);
  EXPECT_GE(second - first, 2000);
}

TEST_F(MiscBuiltinTest, NetworkModes) {
  std::string connected = std::string("b:") + (IsNetworkConnected() ? "1" : "0");
  EXPECT_EQ(Call("os_is_network_connected"), connected);
  for (int mode = 0; mode <= 3; ++mode)
    EXPECT_EQ(Call("os_is_network_connected", {testvalues::Real(mode)}), connected) << mode;
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Call("os_is_network_connected", {testvalues::Real(7)}), "b:0");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "os_is_network_connected called with unsupported attempt_connection parameter (7)\n");
}

TEST_F(MiscBuiltinTest, PausedForExactlyOneFrame) {
  PauseEventStep();
  EXPECT_EQ(Call("os_is_paused"), "r:0");
  Plimsa_RegisterPauseEvent();
  EXPECT_EQ(Call("os_is_paused"), "r:0");
  PauseEventStep();
  EXPECT_EQ(Call("os_is_paused"), "r:1");
  PauseEventStep();
  EXPECT_EQ(Call("os_is_paused"), "r:0");
  EXPECT_NE(Texts().find("Pause event has been registered for this frame\n"), std::string::npos);
  EXPECT_NE(Texts().find("Pause event has been unregistered\n"), std::string::npos);
}

TEST_F(MiscBuiltinTest, CloudArgumentRules) {
  const std::string id = "r:" + std::to_string(HttpRequest_PeekId());
  EXPECT_EQ(Call("cloud_string_save", {S("a"), testvalues::Real(5)}), id);
  EXPECT_EQ(Call("cloud_string_save", {S("a"), S("b")}), id);  // the counter does not move
  struct {
    std::vector<RValue> args;
    const char* report;
  } bad[] = {
      {{testvalues::Real(1), testvalues::Real(2)}, "Illegal argument type"},
      {{S("a"), S("b"), S("c")}, "Illegal argument count"},
  };
  for (auto& c : bad) {
    Reports().clear();
    EXPECT_EQ(Call("cloud_string_save", c.args), "r:0");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], c.report);
  }
  EXPECT_EQ(Call("cloud_file_save", {S("nowhere.txt"), S("d")}), "r:0");
  EXPECT_NE(Texts().find("ERROR!!! :: Failed to open file: nowhere.txt\n"), std::string::npos);
  WriteText(Game() + "/shipped.txt", "x");
  EXPECT_EQ(Call("cloud_file_save", {S("shipped.txt"), S("d")}), id);
}

TEST_F(MiscBuiltinTest, DeviceMouseReadsTheFrameState) {
  IO_Clear();
  g_IO.m_rawX[3] = 40;
  g_IO.m_rawY[3] = 25;
  g_IO.m_mouseHeld[3 * IO_MOUSE_BUTTONS + 1] = 1;     // device 3, right button
  g_IO.m_mousePressed[3 * IO_MOUSE_BUTTONS + 1] = 1;
  g_IO.m_mouseReleased[0 * IO_MOUSE_BUTTONS + 0] = 1;  // device 0, left button
  struct {
    const char* builtin;
    std::vector<RValue> args;
    const char* expected;
  } cases[] = {
      {"device_mouse_x", {testvalues::Real(3)}, "r:40"},  // no room: window position
      {"device_mouse_y", {testvalues::Real(3)}, "r:25"},
      {"device_mouse_x", {testvalues::Real(10)}, "r:0"},
      {"device_mouse_check_button", {testvalues::Real(3), testvalues::Real(2)}, "b:1"},
      {"device_mouse_check_button", {testvalues::Real(3), testvalues::Real(-1)}, "b:1"},
      {"device_mouse_check_button", {testvalues::Real(3), testvalues::Real(1)}, "b:0"},
      {"device_mouse_check_button_pressed", {testvalues::Real(3), testvalues::Real(2)}, "b:1"},
      {"device_mouse_check_button_released", {testvalues::Real(0), testvalues::Real(1)}, "b:1"},
      {"device_mouse_check_button_released", {testvalues::Real(3), testvalues::Real(2)}, "b:0"},
  };
  for (auto& c : cases) {
    std::string got = Call(c.builtin, c.args);
    // The button queries answer with a real 0 or 1.
    if (got.rfind("r:", 0) == 0 && c.expected[0] == 'b') got = "b:" + got.substr(2);
    EXPECT_EQ(got, c.expected) << c.builtin;
  }
}

}  // namespace
