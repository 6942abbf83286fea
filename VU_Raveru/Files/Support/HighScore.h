// The table of the ten best scores with player names, kept between runs in
// "hiscore.dat" in the save area.
#pragma once
#include <cstdint>

constexpr int32_t HIGHSCORE_PLACES = 10;

struct HighScoreEntry {
  char* m_pName;  // own copy, or null
  int32_t m_score;
};

extern HighScoreEntry g_HighScores[HIGHSCORE_PLACES];
// The file has been read, or reading is no longer wanted.
extern uint8_t g_fHighScoreLoaded;
// Set by an addition; cleared by a load and a save.
extern uint8_t g_fHighScoreChanged;

// Every place gets a copy of the default name and score 0.
void HighScore_Reset();
// Puts (name, score) in at the first place with a lower score, pushing the
// rest down; a score no better than all ten changes nothing.
void HighScore_Add(const char* name, int32_t score);
// Place 1..10; null and 0 outside.
const char* HighScore_GetName(int32_t place);
int32_t HighScore_GetValue(int32_t place);
void HighScore_Load();
// Writes the file when the table changed.
void HighScore_Save();
// Loads the file at the first call (the builtins' first use).
void HighScore_EnsureLoaded();
// Frees the names (shutdown and tests); the table reads as never reset.
void HighScore_Free();
