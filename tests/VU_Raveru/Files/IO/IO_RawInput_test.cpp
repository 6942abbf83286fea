// Keyboard and mouse state from window messages: the pending copy the
// handlers write and the once-a-frame transfer into the frame copy.
#include <set>
#include <string>
#include <vector>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/win32/WinMessages.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

// What the system says is held (the tests' stand-in for the key state).
std::set<int32_t>& SystemKeys() {
  static std::set<int32_t> keys;
  return keys;
}

class PendingInputTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    IO_Init();
    SystemKeys().clear();
    m_saved = g_pIO_SystemKeyDown;
    g_pIO_SystemKeyDown = [](int32_t key) { return SystemKeys().count(key) > 0; };
  }
  void TearDown() override {
    g_pIO_SystemKeyDown = m_saved;
    IO_Shutdown();
    Function_Free();
    RuntimeTest::TearDown();
  }
  static void Key(bool down, int32_t key, bool repeat = false) {
    WndProc(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uint64_t>(key), repeat ? KEY_REPEAT_BIT | 1 : 1);
  }
  static void Type(const std::string& text) {
    for (char c : text) WndProc(WM_CHAR, static_cast<uint8_t>(c), 1);
  }
  bool (*m_saved)(int32_t) = nullptr;
};

TEST_F(PendingInputTest, MessagesBetweenFramesShowOnlyAtTheNextFrame) {
  Key(true, 'A');
  WndProc(WM_MOUSEMOVE, 0, MakePointParam(30, 40));
  WndProc(WM_LBUTTONDOWN, 0, MakePointParam(30, 40));
  // The frame does not see them yet.
  EXPECT_FALSE(IO_IsKeyDown('A'));
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
  EXPECT_EQ(g_IO.m_mouseX, 0);
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('A'));
  EXPECT_TRUE(IO_IsKeyPressed('A'));
  EXPECT_TRUE(IO_IsMouseButtonPressed(1, 0));
  EXPECT_EQ(g_IO.m_mouseX, 30);
  EXPECT_EQ(g_IO.m_rawX[0], 30);
  // During the frame new messages change nothing the frame reads.
  Key(false, 'A');
  WndProc(WM_MOUSEMOVE, 0, MakePointParam(90, 40));
  EXPECT_TRUE(IO_IsKeyDown('A'));
  EXPECT_FALSE(IO_IsKeyReleased('A'));
  EXPECT_EQ(g_IO.m_mouseX, 30);
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyReleased('A'));
  EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
  EXPECT_TRUE(IO_IsMouseButtonDown(1, 0));
  EXPECT_EQ(g_IO.m_mouseX, 90);
}

TEST_F(PendingInputTest, TapsRepeatsAndTheCurrentKey) {
  Key(true, 'T');
  Key(false, 'T');
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyPressed('T'));
  EXPECT_TRUE(IO_IsKeyReleased('T'));
  EXPECT_FALSE(IO_IsKeyDown('T'));
  Key(true, 'R');
  IO_StartStep();
  Key(true, 'R', true);  // auto-repeat
  IO_StartStep();
  EXPECT_FALSE(IO_IsKeyPressed('R'));
  Key(false, 'R');
  struct Case {
    std::vector<std::pair<bool, int32_t>> keys;
    int32_t current;
  } cases[] = {
      {{{true, 'A'}, {true, 'B'}, {false, 'B'}}, 'A'},
      {{{true, 'A'}, {true, 'B'}, {false, 'A'}}, 'B'},
      {{{true, 'A'}, {false, 'A'}}, 0},
  };
  for (const Case& c : cases) {
    for (auto [down, key] : c.keys) Key(down, key);
    IO_StartStep();
    EXPECT_EQ(IO_GetKey(), c.current);
    Key(false, 'A');
    Key(false, 'B');
    IO_StartStep();
  }
}

TEST_F(PendingInputTest, TypedTextEditsAndRestartsWithoutGoingEmpty) {
  WndProc(WM_CHAR, 8, 1);  // backspace on nothing
  Type("ab");
  WndProc(WM_CHAR, 8, 1);
  Type("c");
  WndProc(WM_CHAR, 13, 1);  // a control character: only the last character
  IO_StartStep();
  EXPECT_STREQ(IO_GetKeyboardString(), "ac");
  EXPECT_EQ(IO_GetLastChar(), 13u);
  // Past 1023 characters the text starts again from its newest one.
  IO_SetKeyboardString("");
  std::string typed;
  for (int i = 0; i < 1030; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  Type(typed);
  IO_StartStep();
  const std::string text = IO_GetKeyboardString();
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 1023u);
  EXPECT_EQ(text, typed.substr(typed.size() - text.size()));
  EXPECT_EQ(text.size(), 8u);  // restarted at 1023 with the newest kept, then 7 more
}

TEST_F(PendingInputTest, AClickBetweenFramesIsAReleaseWithoutAPress) {
  WndProc(WM_LBUTTONDOWN, 0, MakePointParam(5, 5));
  WndProc(WM_LBUTTONUP, 0, MakePointParam(5, 5));
  WndProc(WM_RBUTTONDOWN, 0, MakePointParam(5, 5));
  WndProc(WM_RBUTTONUP, 0, MakePointParam(5, 5));
  IO_StartStep();
  for (int32_t b : {1, 2}) {
    EXPECT_TRUE(IO_IsMouseButtonReleased(b, 0)) << b;
    EXPECT_FALSE(IO_IsMouseButtonPressed(b, 0)) << b;
    EXPECT_FALSE(IO_IsMouseButtonDown(b, 0)) << b;
  }
  EXPECT_EQ(IO_GetMouseLastButton(0), 2);
  // The wheel lasts one frame with its amount.
  WndProc(WM_MOUSEWHEEL, (uint64_t)(uint16_t)(int16_t)-240 << 16, 0);
  IO_StartStep();
  EXPECT_TRUE(IO_WheelDown(0));
  EXPECT_FLOAT_EQ(g_IO.m_wheelAmountV, -2.0f);
  IO_StartStep();
  EXPECT_FALSE(IO_WheelDown(0));
  EXPECT_FLOAT_EQ(g_IO.m_wheelAmountV, 0.0f);
}

TEST_F(PendingInputTest, ShiftSidesFollowTheSystemWhileShiftIsHeld) {
  Key(true, 16);
  SystemKeys() = {160};
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown(160));
  EXPECT_TRUE(IO_IsKeyPressed(160));
  EXPECT_FALSE(IO_IsKeyDown(161));
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown(160));
  EXPECT_FALSE(IO_IsKeyPressed(160));
  Key(false, 16);
  SystemKeys().clear();
  IO_StartStep();
  EXPECT_FALSE(IO_IsKeyDown(160));
  EXPECT_TRUE(IO_IsKeyReleased(160));
}

TEST_F(PendingInputTest, PointerButtonWordsDriveTheirDevices) {
  // A touch in slot 3: held and pressed, then released.
  g_PendingInput.m_slots[3] = {POINTER_SLOT_PRESSED, 10, 10, 0, 77};
  g_PendingInput.m_pointerButtons[3] = POINTER_BUTTON_PRIMARY;
  IO_StartStep();
  EXPECT_TRUE(IO_IsMouseButtonDown(1, 3));
  EXPECT_TRUE(IO_IsMouseButtonPressed(1, 3));
  g_PendingInput.m_pointerButtons[3] = 0;
  IO_StartStep();
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 3));
  EXPECT_TRUE(IO_IsMouseButtonReleased(1, 3));
  // A lift that carries the marker is no release.
  g_PendingInput.m_pointerButtons[3] = POINTER_BUTTON_PRIMARY;
  IO_StartStep();
  g_PendingInput.m_pointerButtons[3] = POINTER_BUTTON_MARKER;
  IO_StartStep();
  EXPECT_FALSE(IO_IsMouseButtonReleased(1, 3));
  EXPECT_EQ(g_PendingInput.m_pointerButtons[3], 0u);
  // The mouse takes the first free slot while its left button is down.
  WndProc(WM_LBUTTONDOWN, 0, MakePointParam(1, 2));
  EXPECT_EQ(g_PendingInput.m_slots[0].m_state, POINTER_SLOT_PRESSED);
  EXPECT_EQ(g_PendingInput.m_slots[0].m_pointerId, 0);
  IO_StartStep();
  EXPECT_EQ(g_PendingInput.m_slots[0].m_state, POINTER_SLOT_MOVED);
  WndProc(WM_LBUTTONUP, 0, MakePointParam(1, 2));
  EXPECT_EQ(g_PendingInput.m_slots[0].m_state, 0u);
}

TEST_F(PendingInputTest, DirectKeysSyntheticKeysAndTheInputMethod) {
  Runner_AddBuiltinFamily("Interaction..");
  auto call = [](const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    return r->val;
  };
  SystemKeys() = {2};  // a mouse button's code
  EXPECT_EQ(call("keyboard_check_direct", {Real(1)}), 0.0);
  SystemKeys() = {254};
  EXPECT_EQ(call("keyboard_check_direct", {Real(1)}), 1.0);
  EXPECT_EQ(call("keyboard_check_direct", {Real(254)}), 1.0);
  EXPECT_EQ(call("keyboard_check_direct", {Real(0)}), 0.0);
  // Synthetic keys: 1..254 only, released again at shutdown.
  call("keyboard_key_press", {Real(0)});
  call("keyboard_key_press", {Real(255)});
  call("keyboard_key_press", {Real('K')});
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('K'));
  EXPECT_FALSE(IO_IsKeyDown(0));
  EXPECT_FALSE(IO_IsKeyDown(255));
  IO_ReleaseSyntheticKeys();
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyReleased('K'));
  EXPECT_EQ(call("keyboard_virtual_status", {}), 1.0);
  call("keyboard_virtual_hide", {});
  EXPECT_EQ(call("keyboard_virtual_status", {}), 0.0);
  call("keyboard_virtual_show", {Real(0), Real(0), Real(0), Real(0)});
  EXPECT_EQ(call("keyboard_virtual_status", {}), 1.0);
  EXPECT_EQ(call("keyboard_virtual_height", {}), 0.0);
}

}  // namespace
