// Keyboard and mouse state.
#pragma once

// Empties the keyboard state and mouse device 0 (after dialogs, at room
// start and before a game load).
void IO_Clear();
