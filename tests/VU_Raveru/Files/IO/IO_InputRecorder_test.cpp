#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/VU_Raveru/Files/IO/SystemEvents.h"

namespace {

class RecorderTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    g_fRecordInput = g_fPlaybackInput = false;
    IO_Init();
    RecordSystemEvents(false);
  }
  void TearDown() override {
    g_pIO_QueueSystemEvent = nullptr;
    IO_Shutdown();
    FileSandbox::TearDown();
  }
  struct Frame {
    std::string text;
    bool aHeld, aPressed, bReleased, m1Pressed;
    int32_t lastKey, rawX;
  };
  static Frame Observe() {
    return {IO_GetKeyboardString(), IO_IsKeyDown('A'), IO_IsKeyPressed('A'), IO_IsKeyReleased('B'),
            IO_IsMouseButtonPressed(1, 0), IO_GetLastKey(), g_IO.m_rawX[0]};
  }
  static bool Same(const Frame& a, const Frame& b) {
    return a.text == b.text && a.aHeld == b.aHeld && a.aPressed == b.aPressed && a.bReleased == b.bReleased &&
           a.m1Pressed == b.m1Pressed && a.lastKey == b.lastKey && a.rawX == b.rawX;
  }
};

TEST_F(RecorderTest, RecordingPlaysBackTheSameFramesAndRandomState) {
  Random_SetSeed(1234);
  RandomState before = g_RandomState;
  InputRecorder_StartRecording(INPUT_RECORD_MOUSE0 | INPUT_RECORD_KEYBOARD);
  std::vector<Frame> recorded;
  IO_OnKeyDown('A', false);
  IO_OnChar('h');
  IO_OnChar('i');  // two characters in one frame
  IO_StartStep();
  recorded.push_back(Observe());
  IO_OnMouseDown(1, 77, 5);
  IO_OnKeyDown('B', false);
  IO_StartStep();
  recorded.push_back(Observe());
  IO_OnKeyUp('B');
  IO_OnChar(8);
  IO_StartStep();
  recorded.push_back(Observe());
  InputRecorder_StopAndSave("moves.rec");
  EXPECT_FALSE(InputRecorder_IsRecording());

  Random_SetSeed(99);
  IO_Clear();
  IO_StartStep();
  InputRecorder_Load("moves.rec");
  EXPECT_NE(Texts().find("Found input playback of 3 frames \n"), std::string::npos);
  EXPECT_EQ(memcmp(&g_RandomState, &before, sizeof(before)), 0);
  InputRecorder_StartPlayback();
  IO_OnKeyDown('Z', false);  // live input is replaced
  for (size_t i = 0; i < recorded.size(); ++i) {
    IO_StartStep();
    Frame f = Observe();
    EXPECT_TRUE(Same(f, recorded[i])) << "frame " << i << " text '" << f.text << "'";
  }
  EXPECT_EQ(recorded[0].text, "hi");
  EXPECT_EQ(recorded[2].text, "h");
  EXPECT_TRUE(Events().empty());
  IO_StartStep();
  EXPECT_FALSE(InputRecorder_IsPlaying());
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "debug_input_playback_stopped");
  EXPECT_NE(Texts().find("Ending playback as we have reached the end of the buffer"), std::string::npos);
}

TEST_F(RecorderTest, RefusalsAndVersionMismatch) {
  InputRecorder_StartRecording(4);
  InputRecorder_StartRecording(4);
  InputRecorder_StartPlayback();
  InputRecorder_PlayFrame();
  InputRecorder_StopAndSave("a.rec");
  InputRecorder_StopAndSave("a.rec");
  InputRecorder_RecordFrame();
  InputRecorder_Load("missing.rec");
  EXPECT_EQ(Texts(),
            "Input already recording, can't record\n"
            "Input already recording, can't playback\n"
            "Recording, can't playback frame\n"
            "Unable to find RecordBuffer, can't save recording\n"
            "Not recording, can't record frame\n"
            "Unable to load file unable to playback input missing.rec\n");

  // A recording of another version leaves the generator alone.
  std::vector<uint8_t> raw(100, 0);
  int32_t version = 20832;
  memcpy(raw.data(), &version, 4);
  raw[12] = 0xAB;
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> packed(size);
  ASSERT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
  ASSERT_TRUE(LoadSave_WriteSaveFile("old.rec", packed.data(), (int32_t)size));
  Random_SetSeed(5);
  RandomState before = g_RandomState;
  Texts().clear();
  InputRecorder_Load("old.rec");
  EXPECT_EQ(Texts(), "Version mismatch in input playback 20832 to 20833 \n");
  EXPECT_EQ(memcmp(&g_RandomState, &before, sizeof(before)), 0);
}

// A recording whose frame claims 0x7FFFFFFF typed characters (compressed,
// 76 bytes): playback ends at that frame instead of reading that many.
const uint8_t kHugeStringCount[] = {
    0x78, 0x9c, 0xed, 0xcb, 0xd9, 0x0d, 0x80, 0x40, 0x0c, 0x03, 0x51, 0x03, 0xcb, 0x7d, 0x6c, 0x4d,
    0x94, 0x40, 0x09, 0x5b, 0x09, 0xa5, 0x87, 0x01, 0x84, 0x44, 0x11, 0x1e, 0xe9, 0x45, 0xfe, 0x49,
    0x39, 0xa4, 0x4a, 0x52, 0xad, 0xb7, 0x6f, 0x37, 0x48, 0x68, 0xd1, 0xa1, 0xc7, 0x80, 0x11, 0x13,
    0x66, 0x2c, 0x58, 0xb1, 0x21, 0xff, 0xfe, 0xd3, 0x63, 0xe7, 0xde, 0x0a, 0x22, 0xe2, 0x94, 0x73,
    0xce, 0x39, 0xe7, 0x9c, 0x73, 0xce, 0xd1, 0x05, 0x20, 0x5f, 0x05, 0x96};

TEST_F(RecorderTest, ACharacterCountPastTheDataEndsPlayback) {
  ASSERT_TRUE(LoadSave_WriteSaveFile("count.rec", kHugeStringCount, sizeof kHugeStringCount));
  InputRecorder_Load("count.rec");
  EXPECT_NE(Texts().find("Found input playback of 1 frames \n"), std::string::npos);
  InputRecorder_StartPlayback();
  IO_StartStep();
  EXPECT_FALSE(InputRecorder_IsPlaying());
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "debug_input_playback_stopped");
  EXPECT_EQ(IO_GetKeyboardString(), std::string());
}

TEST_F(RecorderTest, RecordingsThatInflatePastTheLimitAreRefused) {
  InputRecorder_StartRecording(INPUT_RECORD_KEYBOARD);
  for (int i = 0; i < 3; ++i) IO_StartStep();
  InputRecorder_StopAndSave("long.rec");  // about 9 KB inflated
  const size_t limit = g_InputRecordMaxSize;
  g_InputRecordMaxSize = 4096;
  Random_SetSeed(5);
  RandomState before = g_RandomState;
  Texts().clear();
  InputRecorder_Load("long.rec");
  EXPECT_EQ(Texts(), "Unable to load file unable to playback input long.rec\n");
  EXPECT_EQ(memcmp(&g_RandomState, &before, sizeof(before)), 0);
  g_InputRecordMaxSize = 16384;
  Texts().clear();
  InputRecorder_Load("long.rec");
  EXPECT_EQ(Texts(), "Found input playback of 3 frames \n");
  g_InputRecordMaxSize = limit;
}

}  // namespace
