#include "platform/win32/ErrorDialog.h"

#include <cstdio>

int ErrorDialog_Run(ErrorDialogRecord* record) {
  // No window system here: the text goes to stderr and the answer is
  // always Abort, so the game ends as it would after the dialog.
  if (record && record->m_pText) {
    fputs(record->m_pText, stderr);
    fputc('\n', stderr);
    fflush(stderr);
  }
  return ERRORDIALOG_ABORT;
}
