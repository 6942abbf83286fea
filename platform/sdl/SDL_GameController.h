// The controller library over SDL game controllers: the first four opened
// controllers fill the four XInput user slots.
#pragma once

struct XInputBackend;

// The backend (SDL's game-controller subsystem starts on first use).
const XInputBackend* SDLGameController_Backend();
// Closes the open controllers.
void SDLGameController_CloseAll();
