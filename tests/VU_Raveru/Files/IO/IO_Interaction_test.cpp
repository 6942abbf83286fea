#include "VU_Raveru/Files/IO/IO_Interaction.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Interaction.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/IO_Dialogs.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

std::string& Printed() {
  static std::string text;
  return text;
}

class InteractionTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Runner_AddBuiltinFamily("Interaction..");
    IO_Init();
    Printed().clear();
    g_pConsoleTextCallback = [](const char* text) { Printed() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    g_pDialogAnswers = nullptr;
    IO_Shutdown();
    HttpRequestList_Shutdown();
    Function_Free();
    RuntimeTest::TearDown();
  }
  static void Call(Value& result, const char* name, std::vector<RValue> values) {
    CallBuiltin(&result.v, name, std::move(values));
  }
  static double CallReal(const char* name, std::vector<RValue> values) {
    Value r;
    Call(r, name, values);
    return r->val;
  }
  static std::string CallText(const char* name, std::vector<RValue> values) {
    Value r;
    Call(r, name, values);
    return (r->kind & KIND_MASK) == VALUE_STRING ? r->pStr->m_pText : "<not text>";
  }
  struct Text {
    RValue v;
    explicit Text(const char* s) { RValue_SetString(&v, s); }
    ~Text() { RValue_Destroy(&v); }
  };
};

TEST_F(InteractionTest, KeyQueriesNoneAnyAndSingle) {
  IO_StartStep();
  EXPECT_EQ(CallReal("keyboard_check", {Real(0)}), 1.0);
  EXPECT_EQ(CallReal("keyboard_check", {Real(1)}), 0.0);
  IO_OnKeyDown('D', false);
  IO_StartStep();
  struct Case {
    const char* name;
    double key, expected;
  } frame1[] = {
      {"keyboard_check", 0, 0}, {"keyboard_check", 1, 1}, {"keyboard_check", 'D', 1},
      {"keyboard_check", 'E', 0}, {"keyboard_check", 300, 0}, {"keyboard_check", -1, 0},
      {"keyboard_check_pressed", 1, 1}, {"keyboard_check_released", 0, 1}, {"keyboard_check_direct", 'D', 1},
  };
  for (const Case& c : frame1) EXPECT_EQ(CallReal(c.name, {Real(c.key)}), c.expected) << c.name << " " << c.key;
  IO_StartStep();
  EXPECT_EQ(CallReal("keyboard_check_pressed", {Real(1)}), 0.0);
  EXPECT_EQ(CallReal("keyboard_check", {Real(1)}), 1.0);
  EXPECT_TRUE(IO_KeyboardCheck('D'));
  // keyboard_set_map routes the window's key through the map.
  CallReal("keyboard_set_map", {Real('X'), Real('Y')});
  EXPECT_EQ(CallReal("keyboard_get_map", {Real('X')}), 'Y');
  CallReal("keyboard_key_press", {Real('X')});
  IO_StartStep();
  EXPECT_EQ(CallReal("keyboard_check_pressed", {Real('Y')}), 1.0);
  CallReal("keyboard_unset_map", {});
  EXPECT_EQ(CallReal("keyboard_get_map", {Real('X')}), 'X');
  CallReal("keyboard_clear", {Real('D')});
  EXPECT_EQ(CallReal("keyboard_check", {Real('D')}), 0.0);
}

TEST_F(InteractionTest, MouseQueriesPerDevice) {
  g_IO.m_mouseHeld[3 * 5 + 1] = 1;  // device 3, button 2
  Value r;
  for (const auto& [device, button, expected] :
       std::vector<std::tuple<int, int, double>>{{3, -1, 1}, {3, 0, 0}, {3, 2, 1}, {3, 1, 0}, {2, -1, 0},
                                                 {2, 0, 1}, {3, 6, 0}, {10, -1, 0}}) {
    std::vector<RValue> args = {Real(device), Real(button)};
    F_DeviceMouseCheckButton(&r.v, nullptr, nullptr, 2, args.data());
    EXPECT_EQ(r->val, expected) << device << " " << button;
  }
  IO_OnMouseDown(1, 0, 0);
  IO_StartStep();
  EXPECT_EQ(CallReal("mouse_check_button_pressed", {Real(1)}), 1.0);
  CallReal("mouse_clear", {Real(-1)});
  EXPECT_EQ(CallReal("mouse_check_button", {Real(-1)}), 0.0);
}

const DialogAnswers kYes = {
    [](const char*, const char*, const char** text) {
      *text = "42.5";
      return 1;
    },
    [](const char*) { return 1; },
    [](bool save, const char*, const char*) -> const char* { return save ? "/elsewhere/out.txt" : nullptr; },
};

TEST_F(InteractionTest, ModalDialogsAnswerAndClearInput) {
  g_pDialogAnswers = &kYes;
  IO_OnKeyDown('K', false);
  IO_StartStep();
  Text prompt("How many?"), initial("1");
  EXPECT_EQ(CallText("get_string", {prompt.v, initial.v}), "42.5");
  EXPECT_EQ(CallReal("keyboard_check", {Real('K')}), 0.0);  // dropped by the dialog
  EXPECT_EQ(CallReal("get_integer", {prompt.v, initial.v}), 42.5);
  EXPECT_EQ(CallReal("show_question", {prompt.v}), 1.0);
  Text filter("*.txt"), name("out.txt");
  EXPECT_EQ(CallText("get_save_filename", {filter.v, name.v}), "/elsewhere/out.txt");
  EXPECT_TRUE(PathAllowList_Contains(g_pWriteAllowList, "/elsewhere/out.txt"));
  EXPECT_FALSE(PathAllowList_Contains(g_pReadAllowList, "/elsewhere/out.txt"));
  EXPECT_EQ(CallText("get_open_filename", {filter.v, name.v}), "");
}

TEST_F(InteractionTest, HeadlessDialogsPrintAndCancel) {
  Text prompt("Name?"), initial("Bob");
  EXPECT_EQ(CallText("get_string", {prompt.v, initial.v}), "");
  Value r;
  Call(r, "get_integer", {prompt.v, initial.v});
  EXPECT_EQ(r->kind & KIND_MASK, (uint32_t)VALUE_UNDEFINED);  // cancel keeps the initial value
  EXPECT_EQ(CallReal("show_question", {prompt.v}), 0.0);
  EXPECT_NE(Printed().find("Made with Corvane: Name?\n"), std::string::npos);
  // The asynchronous form answers at once through the request list.
  int32_t next = HttpRequest_PeekId();
  EXPECT_EQ(CallReal("get_string_async", {prompt.v, initial.v}), next);
  ASSERT_NE(HttpRequestList_Head(), nullptr);
  EXPECT_EQ(HttpRequestList_Head()->m_id, next);
  Printed().clear();
  CallReal("show_info", {});
  EXPECT_EQ(CallReal("load_info", {prompt.v}), 0.0);
  EXPECT_EQ(Printed(), "show_info(str) not supported\nload_info(str) not supported\n");
}

TEST_F(InteractionTest, ShowErrorPassesTheTextUnformatted) {
  Text text("50% done %s %d");
  Value r;
  Call(r, "show_error", {text.v, Real(1)});
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports()[0], "50% done %s %d");
}

std::vector<std::string>& Markers() {
  static std::vector<std::string> markers;
  return markers;
}

// The "Show error" marker follows the report, whether the report returns or
// leaves by an exception the script can catch.
TEST_F(InteractionTest, ShowErrorAddsItsMarkerAfterTheReport) {
  Markers().clear();
  g_RunHooks.AddEventMarker = [](int32_t category, const char* text) {
    Markers().push_back(std::to_string(category) + ":" + text + " after " + std::to_string(Reports().size()));
  };
  Text text("boom");
  {
    Value r;
    Call(r, "show_error", {text.v, Real(0)});
  }
  Variable_SetNamesLoaded(true);
  bool caught = false;
  try {
    Value r;
    Call(r, "show_error", {text.v, Real(1)});
  } catch (const XevQTXException&) {
    caught = true;
  }
  Variable_SetNamesLoaded(false);
  g_RunHooks.AddEventMarker = nullptr;
  EXPECT_TRUE(caught);
  EXPECT_EQ(Markers(), (std::vector<std::string>{"1:Show error after 1", "1:Show error after 2"}));
}

}  // namespace
