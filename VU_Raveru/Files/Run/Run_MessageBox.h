// The top-most message box of start-up failures and show_message.
#pragma once
#include <cstdint>

// Shows a UTF-8 text with an OK button; returns the button pressed (1, OK).
int32_t ShowMessageBox(const char* text);
