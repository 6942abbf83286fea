// The start-up's list of builtin families: the labels it announces, the
// order of a family's registrars, and one family registered alone.

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "support/Announced.h"
#include "support/Runtime.h"

namespace {

class RegistrarsTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Function_Free();
    RuntimeTest::TearDown();
  }
};

TEST_F(RegistrarsTest, InitAnnouncesEveryFamilyInOrderOnTheDebugConsole) {
  EXPECT_EQ(Announced(),
            "Game..Math..Graphic..File..Resource..Interaction..3D..Particle..Misc..Time..DS..Sound..Physics.."
            "Gamepad..Buffers..Networking..Shaders..Plimsa..Multiplayer..Fini\n");
  // The families built so far register without clashes.
  EXPECT_TRUE(Reports().empty());
  for (const char* name : {"method", "gc_collect", "@@NewQTXObject@@", "exception_unhandled_handler",
                           "debug_get_callstack", "ds_map_create", "sqrt", "md5_string_utf8"}) {
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    EXPECT_GE(index, 0) << name;
  }
}

// The interaction family registers its builtins, high scores included, in
// one run in this order.
TEST_F(RegistrarsTest, InteractionBuiltinsTakeConsecutiveRowsInTheirOrder) {
  InitQTXFunctions();
  static const char* const kOrder[] = {
      "show_message", "show_question", "show_message_async", "show_question_async", "show_error", "show_info",
      "load_info", "highscore_clear", "highscore_add", "highscore_value", "highscore_name", "draw_highscore",
      "get_integer", "get_integer_async", "get_string", "get_string_async", "get_login_async",
      "get_open_filename", "get_save_filename", "get_open_filename_ext", "get_save_filename_ext",
      "keyboard_get_numlock", "keyboard_set_numlock", "keyboard_key_press", "keyboard_key_release",
      "keyboard_set_map", "keyboard_get_map", "keyboard_unset_map", "keyboard_check", "keyboard_check_pressed",
      "keyboard_check_released", "keyboard_check_direct", "mouse_check_button", "mouse_check_button_pressed",
      "mouse_check_button_released", "mouse_wheel_up", "mouse_wheel_down", "keyboard_virtual_show",
      "keyboard_virtual_hide", "keyboard_virtual_status", "keyboard_virtual_height",
      "keyboard_virtual_set_position", "keyboard_clear", "mouse_clear", "io_clear", "device_mouse_dbclick_enable",
      "browser_input_capture"};
  int32_t first = Function_FindBuiltin(kOrder[0]);
  ASSERT_GE(first, 0);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kOrder)); ++i)
    EXPECT_EQ(Function_FindBuiltin(kOrder[i]), first + i) << kOrder[i];
  // The gesture builtins close the family (22 of them); the next family
  // starts right behind.
  int32_t argc = -1;
  const char* name = nullptr;
  Function_GetInfo(first + static_cast<int32_t>(std::size(kOrder)), &name, nullptr, &argc);
  EXPECT_STREQ(name, "gesture_drag_time");
  Function_GetInfo(first + static_cast<int32_t>(std::size(kOrder)) + 22, &name, nullptr, &argc);
  EXPECT_STREQ(name, "gc_enable");
}

// A family registered alone gives the rows it has in the whole list, in the
// same order; an unknown label registers nothing.
TEST_F(RegistrarsTest, OneFamilyAloneGivesItsRowsOfTheWholeList) {
  InitQTXFunctions();
  const int32_t first = Function_FindBuiltin("ds_set_precision");
  const int32_t end = Function_FindBuiltin("ds_grid_read") + 1;
  ASSERT_GE(first, 0);
  ASSERT_GT(end, first);
  std::vector<std::string> whole;
  for (int32_t i = first; i < end; ++i) whole.push_back(g_pBuiltinFunctions[i].m_pName);
  Function_Free();

  EXPECT_FALSE(Runner_AddBuiltinFamily("Nothing.."));
  EXPECT_FALSE(Runner_AddBuiltinFamily(nullptr));
  EXPECT_EQ(g_BuiltinFunctionCount, 0);
  ASSERT_TRUE(Runner_AddBuiltinFamily("DS.."));
  std::vector<std::string> alone;
  for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) alone.push_back(g_pBuiltinFunctions[i].m_pName);
  EXPECT_EQ(alone, whole);
}

}  // namespace
