// The input state that the interaction builtins (Function_Interaction)
// change: keys pressed by keyboard_key_press and the double-click switch.
#pragma once
#include <cstdint>

// device_mouse_dbclick_enable's switch.
extern bool g_fDoubleClickEnabled;
// A key (1..254) pressed or released through the window's key handling; a
// pressed one is held until released.
void IO_PressSyntheticKey(int32_t key);
void IO_ReleaseSyntheticKey(int32_t key);
// Releases the keys keyboard_key_press left pressed (IO_Shutdown).
void IO_ReleaseSyntheticKeys();
