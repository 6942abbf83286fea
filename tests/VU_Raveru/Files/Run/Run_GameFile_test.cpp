#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"

namespace {

class GameFileTest : public GameTest {};

std::vector<uint8_t> DemoImage() {
  datafile::DataFileWriter writer;
  datafile::DemoGame_Describe(writer);
  return writer.Build();
}

TEST_F(GameFileTest, ADataFileLoadsLinksAndRunsFrames) {
  ASSERT_TRUE(StartFromData(DemoImage()));
  // The tables of the file are in place.
  EXPECT_GE(Script_Find("qtx_Script_demo_answer"), 0);
  EXPECT_GE(Script_Find("qtx_Script_demo_score"), 0);
  EXPECT_GE(Variable_FindUser("demo_score"), 0);
  // The options chunk took effect through its registered owner.
  EXPECT_TRUE(g_fCopyOnWrite);
  // The game runs, and frames go through the frame function.
  ASSERT_TRUE(g_fGameRunning);
  int before = Count("Present");
  EXPECT_EQ(RunFrames(3), 3);
  EXPECT_EQ(Count("Present") - before, 3);
  EXPECT_EQ(Count("Nursery_Reset"), 3);
}

// The start-up makes the pad slots: four XInput pads, then eight
// DirectInput pads.
TEST_F(GameFileTest, TheStartUpMakesTheGamepadSlots) {
  ASSERT_EQ(g_GamepadCount, 0);
  ASSERT_TRUE(StartFromData(DemoImage()));
  ASSERT_EQ(g_GamepadCount, 12);
  for (int32_t i = 0; i < 12; ++i) {
    ASSERT_NE(g_ppGamepads[i], nullptr) << i;
    EXPECT_EQ(Gamepad_SlotOf(g_ppGamepads[i]), i);
    EXPECT_EQ(g_ppGamepads[i]->m_buttonCount, i < 4 ? 16 : 128);
    EXPECT_EQ(g_ppGamepads[i]->m_axisCount, i < 4 ? 4 : 40);
  }
  EXPECT_TRUE(XInput_IsLoaded());
  XInput_Shutdown();
}

TEST_F(GameFileTest, ACorruptImageDoesNotStart) {
  std::vector<uint8_t> image = DemoImage();
  image.resize(image.size() / 2);
  EXPECT_FALSE(StartFromData(image));
}

}  // namespace
