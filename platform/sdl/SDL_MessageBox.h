// Simple modal message boxes over SDL2.
#pragma once

// Shows the box (OK button only); false when SDL could not show it (no
// display).
bool SDLMessageBox_Show(const char* title, const char* text);
// A Yes/No box: 1 yes, 0 no, -1 when no box could be shown.
int SDLMessageBox_Question(const char* title, const char* text);
