#include "VU_Raveru/Files/Run/Run_GameValues.h"

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_State.h"

double g_Score = 0;
double g_Lives = -1;
double g_Health = 100;
bool g_fShowScore = true;
bool g_fShowLives = false;
bool g_fShowHealth = false;
bool g_fShowScoreSet = false;
RefString* g_pCaptionScore = nullptr;
RefString* g_pCaptionLives = nullptr;
RefString* g_pCaptionHealth = nullptr;
int32_t g_TransitionKind = 0;
int32_t g_CursorSprite = -1;
int64_t g_FontTexturePageSize = 1024;
int32_t g_AsyncLoadMap = -1;
int32_t g_EventDataMap = -1;
int32_t g_ViewCurrent = 0;

void Run_ResetGameValues() {
  g_Score = 0;
  g_Lives = -1;
  g_Health = 100;
  g_fShowScore = true;
  g_fShowLives = false;
  g_fShowHealth = false;
  g_fShowScoreSet = false;
  g_TransitionKind = 0;
  g_CursorSprite = -1;
}

void Room_Goto(int32_t index, bool) {
  if (New_Room == ROOM_CHANGE_QUIT || New_Room == ROOM_CHANGE_ABORT) {
    g_pOutputConsole->Output("Unable to change room when exiting the game\n");
    return;
  }
  if (!Room_Exists(index)) {
    // A change to a room that is not there would leave the game roomless.
    Error_Report("Unexisting room number: %d", index);
    return;
  }
  g_TransitionKind = 0;
  New_Room = index;
}
