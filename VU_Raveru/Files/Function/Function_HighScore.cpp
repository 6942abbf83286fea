#include "VU_Raveru/Files/Function/Function_HighScore.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Support/HighScore.h"

namespace {

void F_HighScoreClear(RValue*, CInstance*, CInstance*, int, RValue*) {
  g_fHighScoreLoaded = 1;
  HighScore_Reset();
}

void F_HighScoreAdd(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  HighScore_EnsureLoaded();
  if (argc < 2) return;
  const char* name = BuiltinArg_GetString(args, 0);
  int32_t score = BuiltinArg_GetInt32(args, 1);
  HighScore_Add(name, score);
}

void F_HighScoreValue(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  HighScore_EnsureLoaded();
  int32_t place = argc >= 1 ? BuiltinArg_GetInt32(args, 0) : 0;
  RValue_AssignReal(result, HighScore_GetValue(place));
}

// An absent name and a place outside 1..10 read as the empty string.
void F_HighScoreName(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  HighScore_EnsureLoaded();
  int32_t place = argc >= 1 ? BuiltinArg_GetInt32(args, 0) : 0;
  const char* name = HighScore_GetName(place);
  RValue_SetString(result, name != nullptr ? name : "");
}

}  // namespace

void HighScore_AddBuiltins() {
  Function_Add("highscore_clear", F_HighScoreClear, 0);
  Function_Add("highscore_add", F_HighScoreAdd, 2);
  Function_Add("highscore_value", F_HighScoreValue, 1);
  Function_Add("highscore_name", F_HighScoreName, 1);
}
