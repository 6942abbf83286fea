#include "VU_Raveru/Files/IO/IO_Input.h"

#include <cstdio>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

class InputTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    g_fRecordInput = g_fPlaybackInput = false;
    g_pRecordFileName = nullptr;
    IO_Init();
  }
  void TearDown() override {
    IO_Shutdown();
    FileSandbox::TearDown();
  }
  struct Snapshot {
    uint8_t bytes[IO_FRAME_RECORD_SIZE];
    bool operator==(const Snapshot& o) const { return memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
  };
  static Snapshot Take() {
    Snapshot s;
    IO_WriteFrameRecord(s.bytes);
    return s;
  }
};

TEST_F(InputTest, KeyTransitionsLastOneFrame) {
  IO_OnKeyDown('A', false);
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('A'));
  EXPECT_TRUE(IO_IsKeyPressed('A'));
  EXPECT_EQ(IO_GetKey(), 'A');
  EXPECT_EQ(IO_GetLastKey(), 'A');
  IO_OnKeyDown('A', true);  // auto-repeat is no new press
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('A'));
  EXPECT_FALSE(IO_IsKeyPressed('A'));
  IO_OnKeyUp('A');
  IO_StartStep();
  EXPECT_FALSE(IO_IsKeyDown('A'));
  EXPECT_TRUE(IO_IsKeyReleased('A'));
  EXPECT_EQ(IO_GetKey(), 0);
  EXPECT_EQ(IO_GetLastKey(), 'A');
  IO_StartStep();
  EXPECT_FALSE(IO_IsKeyReleased('A'));
  // A tap inside one frame is pressed and released in that frame.
  IO_OnKeyDown('B', false);
  IO_OnKeyUp('B');
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyPressed('B'));
  EXPECT_TRUE(IO_IsKeyReleased('B'));
  EXPECT_FALSE(IO_IsKeyDown('B'));
  for (int32_t bad : {-1, 256, 100000}) {
    EXPECT_FALSE(IO_IsKeyDown(bad));
    IO_ClearKey(bad);
  }
}

TEST_F(InputTest, MouseButtonsWheelAndClears) {
  IO_OnMouseMove(10, 20);
  IO_OnMouseDown(1, 10, 20);
  IO_OnWheelUp();
  IO_StartStep();
  EXPECT_TRUE(IO_IsMouseButtonPressed(1, 0));
  EXPECT_TRUE(IO_IsMouseButtonDown(1, 0));
  EXPECT_EQ(IO_GetMouseButton(0), 1);
  EXPECT_TRUE(IO_WheelUp(0));
  EXPECT_EQ(g_IO.m_mouseX, 10);
  IO_StartStep();
  EXPECT_FALSE(IO_WheelUp(0));
  EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
  // Cleared while held: the next frame reports no release after the button
  // is let go.
  IO_ClearMouseButton(1, 0);
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
  IO_OnMouseUp(1, 10, 20);
  IO_StartStep();
  EXPECT_FALSE(IO_IsMouseButtonReleased(1, 0));
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
  // Setters take only buttons 1..5; queries out of range give 0.
  IO_SetMouseButton(0, 7);
  EXPECT_EQ(IO_GetMouseButton(0), 0);
  IO_SetMouseLastButton(3, 2);
  EXPECT_EQ(IO_GetMouseLastButton(3), 2);
  EXPECT_FALSE(IO_IsMouseButtonDown(0, 0));
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 10));
}

TEST_F(InputTest, KeyMapRoutesWindowKeys) {
  IO_SetKeyMap('A', 'B');
  EXPECT_EQ(IO_GetKeyMap('A'), 'B');
  EXPECT_EQ(IO_GetKeyMap(300), 300);
  IO_OnKeyDown('A', false);
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('B'));
  EXPECT_FALSE(IO_IsKeyDown('A'));
  IO_ResetKeyMap();
  EXPECT_EQ(IO_GetKeyMap('A'), 'A');
}

TEST_F(InputTest, KeyboardStringTypingSettingAndClearing) {
  for (uint32_t c : {0x68u, 0x69u, 0x20ACu}) IO_OnChar(c);
  IO_OnChar(8);  // backspace takes the euro sign back
  IO_OnChar('!');
  IO_StartStep();
  EXPECT_STREQ(IO_GetKeyboardString(), "hi!");
  EXPECT_EQ(IO_GetLastChar(), (uint32_t)'!');
  std::string longText(2000, 'x');
  IO_SetKeyboardString(longText.c_str());
  EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u);
  IO_StartStep();  // the raw copy keeps the set text
  EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u);
  IO_SetKeyboardString("\xE2\x82\xAC" "a");
  IO_StartStep();
  EXPECT_STREQ(IO_GetKeyboardString(), "\xE2\x82\xAC" "a");
  IO_SetLastChar(0xC3);  // a byte, sign-extended
  EXPECT_EQ(IO_GetLastChar(), 0xFFFFFFC3u);
  IO_OnKeyDown('Q', false);
  IO_StartStep();
  IO_Clear();
  IO_StartStep();
  EXPECT_STREQ(IO_GetKeyboardString(), "");
  EXPECT_FALSE(IO_IsKeyDown('Q'));
  EXPECT_EQ(IO_GetLastKey(), 0);
  EXPECT_EQ(IO_GetLastChar(), 0u);
}

TEST_F(InputTest, MouseLockGivesTenZeroDeltasThenCentreRelative) {
  IO_OnMouseMove(5, 5);
  IO_StartStep();
  IO_OnMouseMove(8, 9);
  IO_StartStep();
  EXPECT_EQ(g_IO.m_mouseDeltaX, 3);
  EXPECT_EQ(g_IO.m_mouseDeltaY, 4);
  IO_SetMouseLocked(true);
  for (int i = 0; i < 10; ++i) {
    IO_OnMouseMove(100 + i, 100);
    IO_StartStep();
    EXPECT_EQ(g_IO.m_mouseDeltaX, 0) << i;
  }
  int32_t cx = g_IO.m_mouseX;
  IO_OnMouseMove(cx + 7, g_IO.m_mouseY);
  IO_StartStep();
  EXPECT_EQ(g_IO.m_mouseDeltaX, 7);
}

TEST_F(InputTest, FrameDumpPlaybackReproducesRecordedFrames) {
  const std::string file = Game() + "/frames.rec";
  IO_Shutdown();
  g_fRecordInput = true;
  g_pRecordFileName = const_cast<char*>(file.c_str());
  IO_Init();
  std::vector<Snapshot> recorded;
  IO_OnKeyDown('W', false);
  IO_OnChar('w');
  IO_StartStep();
  recorded.push_back(Take());
  IO_OnMouseDown(2, 30, 40);
  IO_StartStep();
  recorded.push_back(Take());
  IO_OnKeyUp('W');
  IO_OnWheelDown();
  IO_StartStep();
  recorded.push_back(Take());
  IO_OnKeyDown('S', false);
  IO_StartStep();
  recorded.push_back(Take());
  IO_Shutdown();
  EXPECT_EQ(ReadText(file).size(), 4u * IO_FRAME_RECORD_SIZE);

  // Played back with different live input, which is ignored.
  IO_ClearKeyboard();
  g_fRecordInput = false;
  g_fPlaybackInput = true;
  IO_Init();
  IO_OnKeyDown('Z', false);
  for (size_t i = 0; i < recorded.size(); ++i) {
    IO_StartStep();
    EXPECT_TRUE(Take() == recorded[i]) << "frame " << i;
  }
  EXPECT_TRUE(IO_IsKeyDown('S'));
  EXPECT_TRUE(IO_IsKeyPressed('S'));
  // Past the end: transitions clear, held keys stay.
  IO_StartStep();
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyDown('S'));
  EXPECT_FALSE(IO_IsKeyPressed('S'));
  EXPECT_FALSE(IO_IsKeyDown('Z'));
  g_fPlaybackInput = false;
}

TEST_F(InputTest, VirtualKeysRespondFromTheFirst32Slots) {
  auto add = [](int32_t slot, int32_t key, int32_t button) {
    VirtualKey& k = g_pVirtualKeys[slot];
    k.m_flags = VIRTUAL_KEY_IN_USE;
    k.m_left = 0, k.m_top = 0, k.m_width = 50, k.m_height = 50, k.m_right = 50, k.m_bottom = 50;
    k.m_key = key;
    k.m_button = button;
  };
  add(0, 0, 1);
  add(40, 'K', 0);
  auto touch = [] {
    g_PendingInput.m_touch[0].m_state = TOUCH_STATE_DOWN;
    g_PendingInput.m_touch[0].m_x = 10;
    g_PendingInput.m_touch[0].m_y = 10;
  };
  touch();
  IO_StartStep();
  EXPECT_TRUE(IO_IsMouseButtonPressed(1, 0));
  EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
  EXPECT_FALSE(IO_IsKeyDown('K'));
  EXPECT_EQ(g_PendingInput.m_touch[0].m_state, 0);
  touch();
  IO_StartStep();
  EXPECT_TRUE(IO_IsMouseButtonDown(1, 0));
  EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
  IO_StartStep();
  EXPECT_TRUE(IO_IsMouseButtonReleased(1, 0));
  EXPECT_EQ(IO_FindFreeVirtualKey(), &g_pVirtualKeys[1]);
  IO_FreeVirtualKey(40);
  EXPECT_EQ(g_pVirtualKeys[40].m_flags, 0);
  EXPECT_EQ(g_pVirtualKeys[40].m_slot, 40);
}

TEST_F(InputTest, KeyVirtualKeyHoldsWhileTouched) {
  VirtualKey& k = g_pVirtualKeys[3];
  k.m_flags = VIRTUAL_KEY_IN_USE;
  k.m_right = k.m_bottom = 20;
  k.m_key = 'J';
  for (int frame = 0; frame < 2; ++frame) {
    g_PendingInput.m_touch[5] = {TOUCH_STATE_MOVED, 19, 0, 0, 1};
    IO_StartStep();
    EXPECT_TRUE(IO_IsKeyDown('J'));
    EXPECT_EQ(IO_IsKeyPressed('J'), frame == 0);
  }
  IO_StartStep();
  EXPECT_FALSE(IO_IsKeyDown('J'));
  EXPECT_TRUE(IO_IsKeyReleased('J'));
}

TEST_F(InputTest, VirtualKeyTableSavesAndLoads) {
  g_pVirtualKeys[2] = {VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_SHOWN, 2, 1, 2, 11, 22, 10, 20, 0, 0, 'P', 0};
  IBuffer buffer(64, eBuffer_Grow, 1);
  VirtualKeys_Save(&buffer);
  EXPECT_EQ(buffer.m_UsedSize, 8u + 128u * 44u);
  VirtualKeys_Clear();
  EXPECT_EQ(g_pVirtualKeys[2].m_flags, 0);
  buffer.Seek(0, 0);
  ASSERT_TRUE(VirtualKeys_Load(&buffer));
  EXPECT_EQ(g_pVirtualKeys[2].m_flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_SHOWN);
  EXPECT_EQ(g_pVirtualKeys[2].m_bottom, 22);
  EXPECT_EQ(g_pVirtualKeys[2].m_key, 'P');
  IBuffer wrong(16, eBuffer_Grow, 1);
  int32_t magic = 853;
  wrong.WriteBytes(&magic, 4, 1);
  wrong.Seek(0, 0);
  EXPECT_FALSE(VirtualKeys_Load(&wrong));
}

}  // namespace
