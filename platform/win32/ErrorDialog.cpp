#include "platform/win32/ErrorDialog.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/SDL_Window.h"

namespace {
bool SdlClipboard(const char* text) { return SDL_SetClipboardText(text) == 0; }
}  // namespace

bool (*g_pErrorDialogClipboard)(const char* text) = SdlClipboard;

int64_t ErrorDialog_Proc(ErrorDialogWindow* window, uint32_t message, uint64_t w, int64_t) {
  if (message == ERRORDIALOG_INIT) {
    window->m_fIgnoreShown = window->m_pRecord->m_fIgnoreAllowed != 0;
    window->m_text = window->m_pRecord->m_pText ? window->m_pRecord->m_pText : "";
    return 1;
  }
  if (message != ERRORDIALOG_COMMAND) return 0;
  switch (static_cast<int32_t>(w & 0xFFFF)) {
    case ERRORDIALOG_ID_ABORT:
      window->m_fEnded = true;
      window->m_result = ERRORDIALOG_ABORT;
      return 1;
    case ERRORDIALOG_ID_IGNORE:
      // Only a shown button can be pressed.
      if (!window->m_fIgnoreShown) return 0;
      window->m_fEnded = true;
      window->m_result = ERRORDIALOG_IGNORE;
      return 1;
    case ERRORDIALOG_ID_COPY:
      // The UTF-8 bytes as they are.
      if (window->m_pRecord->m_pText && g_pErrorDialogClipboard) g_pErrorDialogClipboard(window->m_pRecord->m_pText);
      return 1;
    case ERRORDIALOG_ID_CLEAR:
      window->m_pRecord->m_pText = nullptr;
      window->m_text = " ";
      return 1;
    default:
      return 0;
  }
}

int ErrorDialog_Show(ErrorDialogRecord* record) {
  if (!record) return ERRORDIALOG_ABORT;
  if (SDLWindow_IsOffscreen() || !SDLWindow_Exists()) {
    // No window system to show it in: the text goes to stderr and the game
    // ends as after Abort.
    if (record->m_pText) {
      fputs(record->m_pText, stderr);
      fputc('\n', stderr);
      fflush(stderr);
    }
    return ERRORDIALOG_ABORT;
  }
  ErrorDialogWindow window;
  window.m_pRecord = record;
  ErrorDialog_Proc(&window, ERRORDIALOG_INIT, 0, 0);
  while (!window.m_fEnded) {
    SDL_MessageBoxButtonData buttons[4];
    int n = 0;
    buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ERRORDIALOG_ID_ABORT, "Abort"};
    if (window.m_fIgnoreShown) buttons[n++] = {0, ERRORDIALOG_ID_IGNORE, "Ignore"};
    buttons[n++] = {0, ERRORDIALOG_ID_COPY, "Copy"};
    buttons[n++] = {0, ERRORDIALOG_ID_CLEAR, "Clear"};
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_ERROR, nullptr, "Code Error", window.m_text.c_str(), n, buttons, nullptr};
    int pressed = ERRORDIALOG_ID_ABORT;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) pressed = ERRORDIALOG_ID_ABORT;
    ErrorDialog_Proc(&window, ERRORDIALOG_COMMAND, static_cast<uint64_t>(pressed), 0);
  }
  return window.m_result;
}

void ErrorForm_Create(ErrorDialogRecord*) {}
