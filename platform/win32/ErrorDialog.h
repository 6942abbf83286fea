// The modal "Code Error" dialog of runtime errors: the error text in a
// read-only box, Abort, Ignore (when the error may be ignored), Copy (the
// text to the clipboard) and Clear (forgets the text). Shown with SDL's
// message box, whose buttons close it: Copy and Clear show it again with
// what they left.
#pragma once
#include <cstdint>
#include <string>

struct ErrorDialogRecord {
  const char* m_pText;       // UTF-8; null once cleared
  uint8_t m_fIgnoreAllowed;  // shows the "Ignore" button
};

constexpr int ERRORDIALOG_ABORT = 1;
constexpr int ERRORDIALOG_IGNORE = 0;

// Control ids of the dialog.
constexpr int32_t ERRORDIALOG_ID_ABORT = 3;
constexpr int32_t ERRORDIALOG_ID_IGNORE = 4;
constexpr int32_t ERRORDIALOG_ID_TEXT = 1001;
constexpr int32_t ERRORDIALOG_ID_COPY = 1063;
constexpr int32_t ERRORDIALOG_ID_CLEAR = 1064;

// Messages the procedure takes.
constexpr uint32_t ERRORDIALOG_INIT = 0x0110;     // WM_INITDIALOG
constexpr uint32_t ERRORDIALOG_COMMAND = 0x0111;  // WM_COMMAND, the control id in the low word

// What the dialog shows while it is up.
struct ErrorDialogWindow {
  ErrorDialogRecord* m_pRecord = nullptr;
  std::string m_text;  // the edit box
  bool m_fIgnoreShown = false;
  bool m_fEnded = false;
  int m_result = ERRORDIALOG_ABORT;
};

// Puts a text on the clipboard (SDL's unless a test sets its own).
extern bool (*g_pErrorDialogClipboard)(const char* text);

// Runs the dialog modally: ERRORDIALOG_ABORT or ERRORDIALOG_IGNORE.
// Without a display the text goes to stderr and the answer is Abort.
int ErrorDialog_Show(ErrorDialogRecord* record);
// The dialog procedure: 1 when it handled the message, else 0.
int64_t ErrorDialog_Proc(ErrorDialogWindow* window, uint32_t message, uint64_t w, int64_t l);
// At start-up, after "Create Error Form": nothing to make until an error
// is shown.
void ErrorForm_Create(ErrorDialogRecord* record);
