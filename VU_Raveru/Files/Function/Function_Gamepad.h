// Gamepad builtins: connection, counts, axes with dead zone, buttons with
// threshold and edges, hats, GUIDs, descriptions, mappings, vibration and
// options of the pad slots (IO_Gamepad).
#pragma once

// Registers the gamepad_* family, then loads the mapping database (the
// built-in list, "gamecontrollerdb.txt", SDL_GAMECONTROLLERCONFIG).
void Gamepad_AddBuiltins();
