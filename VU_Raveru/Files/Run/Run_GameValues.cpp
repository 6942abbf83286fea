#include "VU_Raveru/Files/Run/Run_GameValues.h"

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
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
bool g_fGameEndScriptsRunning = false;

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
    g_pDebugConsole->Output("Unable to change room when exiting the game\n");
    return;
  }
  g_TransitionKind = 0;
  if (!Room_Exists(index)) {
    // The game ends rather than running on towards a room that is not
    // there; the end is set before the report, which may leave as an
    // exception.
    New_Room = ROOM_CHANGE_ABORT;
    Error_Report("Unexisting room number: %d", index);
    return;
  }
  New_Room = index;
}

void Room_GotoNext() {
  if (g_CurrentRoom == Room_GetLast()) {
    New_Room = ROOM_CHANGE_ABORT;
    Error_Report("Moving to next room after the last room.");
    return;
  }
  Room_Goto(Room_GetNext(g_CurrentRoom));
}

void Room_GotoPrevious() {
  if (g_CurrentRoom == Room_GetFirst()) {
    New_Room = ROOM_CHANGE_ABORT;
    Error_Report("Moving to previous room before the first room.");
    return;
  }
  Room_Goto(Room_GetPrevious(g_CurrentRoom));
}

void Game_End() {
  g_fGameEndScriptsRunning = true;
  CInstance* global = reinterpret_cast<CInstance*>(g_pGlobalObject);
  for (int32_t i = 0; i < g_GameData.m_gameEndScriptCount && g_GameData.m_pGameEndScripts; ++i) {
    const uint8_t* p = g_GameData.m_pGameEndScripts + 4 * static_cast<size_t>(i);
    int32_t codeIndex = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    CCode code(codeIndex);
    RValue result;
    RValue_InitUndefined(&result);
    result.flags = 0;
    Code_ExecuteOrReport(global, global, &code, &result, 0);
    RValue_Destroy(&result);
  }
  g_GameData.m_gameEndScriptCount = -1;
  g_fGameEndScriptsRunning = false;
  New_Room = ROOM_CHANGE_QUIT;
}

void Game_Restart() {
  New_Room = ROOM_CHANGE_RESTART;
  if (g_RunHooks.AddEventMarker) g_RunHooks.AddEventMarker(2, "Game restarted");
}
