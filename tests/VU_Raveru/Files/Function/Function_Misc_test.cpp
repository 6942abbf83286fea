// The small platform builtins: fixed answers, the network modes, the pause
// frame, and the cloud argument rules.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "platform/linux/OS_Info.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

namespace {

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

class MiscBuiltinTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Run_MarkMainThread();
    Reports().clear();
    Error_SetReportHook([](const char* m) { Reports().emplace_back(m); });
    Function_Free();
    Misc_AddBuiltins();
    Plimsa_ResetPause();
  }
  void TearDown() override {
    Error_SetReportHook(nullptr);
    FileSandbox::TearDown();
  }
  static RValue S(const char* s) {
    RValue v = testvalues::Undef();
    RValue_SetString(&v, s);
    return v;
  }
  // "r:<real>", "b:<0|1>", "s:<text>" or "undefined".
  static std::string Call(const char* name, std::vector<RValue> args = {}) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = testvalues::Undef();
    if (index >= 0)
      g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, (int)args.size(), args.data());
    for (RValue& a : args) RValue_Destroy(&a);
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

}  // namespace
