// The modal "Code Error" dialog.
#pragma once
#include <cstdint>

struct ErrorDialogRecord {
  const char* m_pText;        // UTF-8
  uint8_t m_fIgnoreAllowed;   // shows the "Ignore" button
};

constexpr int ERRORDIALOG_ABORT = 1;   // IDOK
constexpr int ERRORDIALOG_IGNORE = 0;

// Shows the dialog and waits; the result is ERRORDIALOG_ABORT or
// ERRORDIALOG_IGNORE.
int ErrorDialog_Run(ErrorDialogRecord* record);
