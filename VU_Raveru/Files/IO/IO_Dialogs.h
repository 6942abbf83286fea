// Modal and asynchronous dialogs. Where no dialog can be shown (headless
// runs, the offscreen driver) the dialog prints its text on the output
// console and is answered as cancelled ("no" for questions); the
// asynchronous forms then queue their dialog event (63) at once.
#pragma once
#include <cstdint>

constexpr int32_t DIALOG_EVENT = 63;
enum : int32_t { DIALOG_INPUT = 0, DIALOG_QUESTION = 1, DIALOG_MESSAGE = 2, DIALOG_LOGIN = 3 };

// Title of the dialogs: the window caption, "Made with Corvane" until one
// is set.
const char* Dialog_GetCaption();

// True when confirmed; *result then holds a new copy of the typed text
// (the old one freed). Cancelled: *result is left alone.
bool InputQuery_Show(const char* caption, const char* prompt, const char* defaultText, char** result);
bool Question_Show(const char* caption, const char* text);
// Each returns the request id its dialog event carries.
int32_t InputQuery_ShowAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t Login_ShowAsync(const char* userDefault, const char* passwordDefault);
int32_t Question_ShowAsync(const char* caption, const char* text);
int32_t Message_ShowAsync(const char* caption, const char* text);
// The chosen path as a new text, or null when cancelled.
char* FileDialog_Open(const char* filter, const char* fileName, const char* folder, const char* title);
char* FileDialog_Save(const char* filter, const char* fileName, const char* folder, const char* title);

// Where the dialogs get their answers from; tests answer in place of a
// user. Unset: the SDL boxes, or the console answer above.
struct DialogAnswers {
  // -1 no answer (fall back), 0 cancel/no, 1 confirm/yes; text and path
  // answers are written to *text (left alone when cancelled).
  int32_t (*Input)(const char* prompt, const char* defaultText, const char** text);
  int32_t (*Question)(const char* text);
  const char* (*File)(bool save, const char* filter, const char* fileName);
};
extern const DialogAnswers* g_pDialogAnswers;
