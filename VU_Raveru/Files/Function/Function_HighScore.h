// High-score builtins: highscore_clear, highscore_add, highscore_value,
// highscore_name, draw_highscore.
#pragma once
#include <cstdint>

void HighScore_AddBuiltins();
// The ten places in rows of (y2 - y1) / 10: names from x1, scores ending at x2.
void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
