#include "VU_Raveru/Files/Run/Run_MessageBox.h"

#include "VU_Raveru/Files/Code/Console.h"

// No dialogs on this platform yet: the text goes to the output console and
// the box counts as acknowledged.
int32_t ShowMessageBox(const char* text) {
  g_pOutputConsole->Output("%s\n", text ? text : "");
  return 1;
}
