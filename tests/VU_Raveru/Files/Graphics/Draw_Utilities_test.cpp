#include "VU_Raveru/Files/Graphics/Draw_Utilities.h"

#include <gtest/gtest.h>

#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

TEST(DrawUtilitiesTest, ASnapshotRestoresTheStatesItSaved) {
  g_RenderStateManager = RenderStateManager{};
  RenderStateSnapshot none;
  none.Restore();
  EXPECT_EQ(g_RenderStateManager.m_dirty, 0u);
  RenderStateSnapshot saved;
  saved.m_fields[0] = 7;  // state 30
  saved.m_fields[5] = 1;  // state 4
  saved.Restore();
  EXPECT_EQ(g_RenderStateManager.GetRenderState(30), 7);
  EXPECT_EQ(g_RenderStateManager.GetRenderState(4), 1);
  EXPECT_TRUE(g_RenderStateManager.IsDirty(30));
  EXPECT_FALSE(g_RenderStateManager.IsDirty(25));
  // Setting a state to the value it has marks nothing.
  g_RenderStateManager.m_dirty = 0;
  saved.Restore();
  EXPECT_EQ(g_RenderStateManager.m_dirty, 0u);
}

TEST(DrawUtilitiesTest, ClearingALineListFreesItsLinesAndText) {
  MemoryManager::Init();
  TStringList empty;
  empty.Clear();
  EXPECT_EQ(empty.m_pFirst, nullptr);
  EXPECT_EQ(empty.m_count, 0);
  TStringList lines;
  for (int i = 0; i < 3; ++i) {
    auto* line = static_cast<TStringLine*>(MemoryManager::Alloc(sizeof(TStringLine) + 8, "test", __LINE__, true));
    line->m_pNext = lines.m_pFirst;
    lines.m_pFirst = line;
    ++lines.m_count;
  }
  lines.m_pText = MemStrDup("three\nlines\nhere");
  lines.Clear();
  EXPECT_EQ(lines.m_pFirst, nullptr);
  EXPECT_EQ(lines.m_count, 0);
  EXPECT_EQ(lines.m_pText, nullptr);
}

}  // namespace
