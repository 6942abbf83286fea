// Game-wide values that scripts read and write through builtin variables:
// score, lives and health with their show and caption settings, the room
// transition, the cursor sprite, the glyph texture page size, the current
// async and event-data maps and the view being drawn.
#pragma once
#include <cstdint>

struct RefString;

extern double g_Score;
extern double g_Lives;
extern double g_Health;
extern bool g_fShowScore;
extern bool g_fShowLives;
extern bool g_fShowHealth;
// Set once a script wrote show_score (game saves keep it).
extern bool g_fShowScoreSet;
// Caption texts (one reference each), or null.
extern RefString* g_pCaptionScore;
extern RefString* g_pCaptionLives;
extern RefString* g_pCaptionHealth;
extern int32_t g_TransitionKind;
extern int32_t g_CursorSprite;
extern int64_t g_FontTexturePageSize;
// ds_map ids of the current async result and event data (-1: none).
extern int32_t g_AsyncLoadMap;
extern int32_t g_EventDataMap;
// The view being drawn.
extern int32_t g_ViewCurrent;

// Score, lives, health, their show flags, the transition kind and the
// cursor sprite back to their start values (game preparation).
void Run_ResetGameValues();

// Requests a change to a room for the start of the next frame: refused
// (a console line) once the game is ending; an index without a room is
// reported and ends the game.
void Room_Goto(int32_t index, bool ignored = false);
// The room after / before the current one in the room order; past either
// end the error is reported and the game ends.
void Room_GotoNext();
void Room_GotoPrevious();
// Runs the data file's game-end scripts once (global self and other) and
// requests the end of the game.
void Game_End();
// Set while the game-end scripts run.
extern bool g_fGameEndScriptsRunning;
// Requests a restart of the game.
void Game_Restart();
