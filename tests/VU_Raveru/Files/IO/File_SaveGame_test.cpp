// Game save and load: a round trip through a file, the format check, the
// one-load queue, and a load that fails part way leaving the game as it was.
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "tests/support/Runtime.h"

namespace {

// A stand-in section: one s32 "global" that must read back as written.
int32_t s_global = 0;
bool SaveGlobal(IBuffer* b) {
  RValue r{};
  r.kind = VALUE_REAL;
  r.val = s_global;
  return b->Write(eBuffer_S32, &r) == BUFFER_OK;
}
bool LoadGlobal(IBuffer* b) {
  RValue r{};
  if (b->Read(eBuffer_S32, &r) != BUFFER_OK) return false;
  s_global = (int32_t)RValue_AsReal(&r);
  return true;
}

std::string Caption(RefString* s) { return s && s->m_pText ? s->m_pText : ""; }

void SetCaption(RefString** slot, const char* text) {
  RValue v{};
  RefString_Create(&v, text);
  if (*slot) RefString_Release(*slot);
  *slot = v.pStr;
}

class SaveGameTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    char dir[] = "/tmp/dru-savegame-XXXXXX";
    setenv("XDG_DATA_HOME", mkdtemp(dir), 1);
    g_SaveGameSections = {};
    g_SaveGameSections.SaveGlobals = SaveGlobal;
    g_SaveGameSections.LoadGlobals = LoadGlobal;
    SetState(100, 3, 0.5, "Points", 2, 77);
  }
  static void SetState(double score, double lives, double health, const char* caption, int32_t room,
                       int32_t global) {
    g_Score = score;
    g_Lives = lives;
    g_Health = health;
    g_fShowScore = true;
    SetCaption(&g_pCaptionScore, caption);
    g_CurrentRoomIndex = room;
    New_Room = ROOM_CHANGE_NONE;
    s_global = global;
  }
  static std::string Saved() {
    IBuffer b(64, eBuffer_Grow, 1);
    SaveGame_Write(&b);
    return std::string(reinterpret_cast<char*>(b.m_pData), b.m_UsedSize);
  }
};

TEST_F(SaveGameTest, RoundTripThroughFileRestoresStateAtNextProcess) {
  New_Room = 5;  // a pending room change is kept
  ASSERT_TRUE(SaveGame_SaveFile("slot1.sav"));
  SetState(1, 9, 0.25, "Other", 0, 0);
  New_Room = ROOM_CHANGE_NONE;
  ASSERT_TRUE(SaveGame_LoadFile("slot1.sav"));
  EXPECT_EQ(g_Score, 1);  // nothing happens before the frame body
  SaveGame_Process();
  EXPECT_TRUE(SaveGame_LastLoadOk());
  EXPECT_EQ(g_Score, 100);
  EXPECT_EQ(g_Lives, 3);
  EXPECT_EQ(g_Health, 0.5);
  EXPECT_EQ(Caption(g_pCaptionScore), "Points");
  EXPECT_EQ(g_CurrentRoomIndex, 2);
  EXPECT_EQ(New_Room, 5);
  EXPECT_EQ(s_global, 77);
  EXPECT_FALSE(SaveGame_LoadQueued());
}

TEST_F(SaveGameTest, StartsWithFormatNumber) {
  std::string bytes = Saved();
  int32_t format;
  memcpy(&format, bytes.data(), 4);
  EXPECT_EQ(format, 854);
}

TEST_F(SaveGameTest, TruncatedOrForeignStateLeavesGameAsItWas) {
  std::string bytes = Saved();
  std::string wrongFormat = bytes;
  wrongFormat[0] = 0;
  // Cut inside the run fields, and inside the last section (after the run
  // fields were already read and stored).
  for (const std::string& data : {bytes.substr(0, 20), bytes.substr(0, bytes.size() - 2), wrongFormat}) {
    SetState(100, 3, 0.5, "Points", 2, 77);
    IBuffer src(64, eBuffer_Grow, 1);
    SetState(5, 6, 0.75, "Kept", 4, 11);
    src.WriteBytes(data.data(), 1, data.size());
    ASSERT_TRUE(SaveGame_QueueBuffer(&src));
    SaveGame_Process();
    EXPECT_FALSE(SaveGame_LastLoadOk());
    EXPECT_EQ(g_Score, 5);
    EXPECT_EQ(g_Lives, 6);
    EXPECT_EQ(g_Health, 0.75);
    EXPECT_EQ(Caption(g_pCaptionScore), "Kept");
    EXPECT_EQ(g_CurrentRoomIndex, 4);
    EXPECT_EQ(s_global, 11);
  }
}

TEST_F(SaveGameTest, SecondLoadInAFrameIsIgnoredAndMissingFilesWarn) {
  std::string text;
  g_pConsoleTextCallback = [](const char* t) { Reports().emplace_back(t); };
  ASSERT_TRUE(SaveGame_SaveFile("a.sav"));
  SetState(2, 2, 0.5, "Two", 1, 2);
  ASSERT_TRUE(SaveGame_SaveFile("b.sav"));
  EXPECT_TRUE(SaveGame_LoadFile("a.sav"));
  EXPECT_FALSE(SaveGame_LoadFile("b.sav"));
  EXPECT_FALSE(SaveGame_LoadFile(nullptr));
  EXPECT_FALSE(SaveGame_LoadFile("none.sav"));
  g_pConsoleTextCallback = nullptr;
  for (const auto& r : Reports()) text += r;
  EXPECT_NE(text.find("WARNING: Load game being ignored due to load game already queued\n"), std::string::npos);
  EXPECT_NE(text.find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
  EXPECT_NE(text.find("WARNING: Game load failed, "), std::string::npos);
  EXPECT_NE(text.find("none.sav not found\n"), std::string::npos);
  SaveGame_Process();
  EXPECT_EQ(g_Score, 100);  // the first file won
}

}  // namespace
