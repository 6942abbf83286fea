#include <gtest/gtest.h>

#include <cstring>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Run/Globals_Start.h"

namespace {

TEST(GlobalsStartTest, OriginNamesInOrder) {
  const char* const names[] = {"TopLeft",     "TopCentre",  "TopRight",     "MiddleLeft",  "MiddleCentre",
                               "MiddleRight", "BottomLeft", "BottomCentre", "BottomRight", "Custom"};
  for (int32_t i = 0; i < ORIGIN_NAME_COUNT; ++i) {
    EXPECT_STREQ(g_OriginNames[i].m_pName, names[i]);
    EXPECT_EQ(g_OriginNames[i].m_value, i);
  }
}

TEST(GlobalsStartTest, TheHighScoreDefaultNameIsAnOwnedCopy) {
  ASSERT_NE(g_pHighScoreDefaultName, nullptr);
  EXPECT_STREQ(g_pHighScoreDefaultName->m_pText, "<nobody>");
  EXPECT_EQ(g_pHighScoreDefaultName->m_refCount, 1);
  EXPECT_EQ(g_pHighScoreDefaultName->m_size, 8);
  EXPECT_FALSE(g_pHighScoreDefaultName->IsStatic());
  EXPECT_STREQ(g_pOwnMachineName, "x64/AMD64");
  EXPECT_EQ(AUDIO_START_NEXT_ID, 400001);
  EXPECT_STREQ(AUDIO_DEFAULT_NAME, "<undefined>");
}

}  // namespace
