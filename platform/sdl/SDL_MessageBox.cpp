#include "platform/sdl/SDL_MessageBox.h"

#include <SDL.h>

#include "platform/sdl/SDL_Window.h"

bool SDLMessageBox_Show(const char* title, const char* text) {
  // The offscreen driver has nowhere to show a box.
  if (SDLWindow_IsOffscreen()) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "", text ? text : "", nullptr) == 0;
}
