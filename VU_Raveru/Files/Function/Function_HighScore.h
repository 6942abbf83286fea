// High-score builtins: highscore_clear, highscore_add, highscore_value,
// highscore_name.
#pragma once

void HighScore_AddBuiltins();
