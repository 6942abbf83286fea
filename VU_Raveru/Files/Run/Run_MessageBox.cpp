#include "VU_Raveru/Files/Run/Run_MessageBox.h"

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/sdl/SDL_MessageBox.h"

// Headless runs, and machines where no box can be shown, get the text on
// the output console; the box counts as acknowledged either way.
int32_t ShowMessageBox(const char* text) {
  if (!text) text = "";
  if (g_fHeadless || !SDLMessageBox_Show(Window_GetCaption(), text)) g_pOutputConsole->Output("%s\n", text);
  return 1;
}
