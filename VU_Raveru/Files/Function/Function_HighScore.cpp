#include "VU_Raveru/Files/Function/Function_HighScore.h"

#include <cstdio>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Support/HighScore.h"

namespace {

BUILTIN(F_HighScoreClear) {
  g_fHighScoreLoaded = 1;
  HighScore_Reset();
}

BUILTIN(F_HighScoreAdd) {
  HighScore_EnsureLoaded();
  if (argc < 2) return;
  const char* name = BuiltinArg_GetString(args, 0);
  int32_t score = BuiltinArg_GetInt32(args, 1);
  HighScore_Add(name, score);
}

BUILTIN(F_HighScoreValue) {
  HighScore_EnsureLoaded();
  int32_t place = argc >= 1 ? BuiltinArg_GetInt32(args, 0) : 0;
  RValue_AssignReal(result, HighScore_GetValue(place));
}

// An absent name and a place outside 1..10 read as the empty string.
BUILTIN(F_HighScoreName) {
  HighScore_EnsureLoaded();
  int32_t place = argc >= 1 ? BuiltinArg_GetInt32(args, 0) : 0;
  const char* name = HighScore_GetName(place);
  RValue_SetString(result, name != nullptr ? name : "");
}

BUILTIN(F_DrawHighScore) {
  HighScore_EnsureLoaded();
  HighScore_Draw(BuiltinArg_GetInt32(args, 0), BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2),
                 BuiltinArg_GetInt32(args, 3));
}

}  // namespace

void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t h = (y2 - y1) / 10;
  for (int32_t place = 1; place <= HIGHSCORE_PLACES; ++place) {
    const float y = (float)(y1 + (place - 1) * h);
    const char* name = HighScore_GetName(place);
    Text_Draw((float)x1, y, name ? name : "", -1, -1);
    char score[16];
    snprintf(score, sizeof score, "%d", HighScore_GetValue(place));
    Text_Draw((float)(x2 - Text_Width(score, -1, -1, 0)), y, score, -1, -1);
  }
}

void HighScore_AddBuiltins() {
  Function_Add("highscore_clear", F_HighScoreClear, 0);
  Function_Add("highscore_add", F_HighScoreAdd, 2);
  Function_Add("highscore_value", F_HighScoreValue, 1);
  Function_Add("highscore_name", F_HighScoreName, 1);
  Function_Add("draw_highscore", F_DrawHighScore, 4);
}
