// A simple modal message box over SDL2 (OK button only).
#pragma once

// Shows the box; false when SDL could not show it (no display).
bool SDLMessageBox_Show(const char* title, const char* text);
