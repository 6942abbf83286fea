#include "platform/sdl/SDL_MessageBox.h"

#include <SDL.h>

#include "platform/sdl/SDL_Window.h"

bool SDLMessageBox_Show(const char* title, const char* text) {
  // The offscreen driver has nowhere to show a box.
  if (SDLWindow_IsOffscreen()) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "", text ? text : "", nullptr) == 0;
}

int SDLMessageBox_Question(const char* title, const char* text) {
  if (SDLWindow_IsOffscreen()) return -1;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title ? title : "", text ? text : "", 2, buttons,
                            nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
  return pressed == 1 ? 1 : 0;
}
