// Modal and asynchronous dialogs, and the open and save file dialogs.
//
// A modal dialog answers its caller at once. An asynchronous dialog is a
// request on the asynchronous request list: the call returns the request
// id, the dialog is shown (one at a time, oldest first), and once it is
// answered the next asynchronous pass builds its result map and performs
// the dialog event (63) with it.
//
// Answers come from whoever answers dialogs (a test, or the window: message
// and question boxes over SDL). Where nobody can (headless runs, the
// offscreen driver, text entry, which the window cannot offer) the dialog
// prints its text on the output console and is answered at once as
// cancelled (a message as acknowledged): the game is never held up inside
// its step.
//
// The login dialog hands its password to the game only in the event's map,
// for that event: every copy the engine keeps (the dialog's buffers, the
// request, the map's text when the game kept no reference to it) is wiped
// once the event has run, and the password is never printed.
#pragma once
#include <cstdint>
#include <string>

#include "VU_Raveru/Files/Http/Http_Request.h"

constexpr int32_t DIALOG_EVENT = 63;
enum : int32_t { DIALOG_INPUT = 0, DIALOG_QUESTION = 1, DIALOG_MESSAGE = 2, DIALOG_LOGIN = 3 };
// Defaults are cut to this many bytes (at a character boundary).
constexpr size_t DIALOG_TEXT_MAX = 8193;
// An edit field gives at most this many UTF-16 units.
constexpr size_t DIALOG_EDIT_UNITS = 4096;

// Title of the dialogs: the window caption, "Made with Corvane" until one
// is set.
const char* Dialog_GetCaption();

// Modal ----------------------------------------------------------------------
// True when confirmed: *answer (engine allocator; the text it held is freed)
// holds a new copy of the answer. Cancelled: *answer is left alone.
bool Dialog_GetString(const char* caption, const char* prompt, const char* defaultText, char** answer);
// True for Yes.
bool Dialog_Question(const char* caption, const char* text);

// Asynchronous ---------------------------------------------------------------
// Each returns the id its dialog event carries.
int32_t Dialog_RequestInput(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_RequestQuestion(const char* caption, const char* text);
int32_t Dialog_RequestMessage(const char* caption, const char* text);
int32_t Dialog_RequestLogin(const char* userDefault, const char* passwordDefault);

// An asynchronous dialog request.
struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
  DIALOG_REQ_CONTEXT(int32_t kind, const char* first, const char* second, const char* third);
  ~DIALOG_REQ_CONTEXT() override;
  DIALOG_REQ_CONTEXT* m_pNextQueued = nullptr;
  // Caption (the user-name default of a login), prompt or message (the
  // password default of a login), and the default answer of an input.
  std::string m_first, m_second, m_third;
  bool m_fHasThird = false;
  int32_t m_dialogKind;
  // The answer once given: its text (a login's "name#password"), its
  // result code and, for a login, the name's length in bytes.
  std::string m_answer;
  int32_t m_nameLength = 0;
  // A login's password text in its result map, held until the event ran.
  struct RefString* m_pPasswordText = nullptr;
};

// The id of the asynchronous dialog on screen, or -1.
int32_t Dialog_ShownRequest();
// Answers the dialog on screen as its user would: result 1 OK or Yes, 0
// Cancel or No; text the typed answer (a login's user name) and password
// a login's password.
void Dialog_AnswerShown(int32_t result, const char* text, const char* password);
// Marks a request answered (status finished) with its result code and
// answer; an id no longer in the list is ignored.
void Dialog_CompleteRequest(int32_t id, int32_t code, const std::string& answer);
void Dialog_CompleteLoginRequest(int32_t id, int32_t nameLength, const std::string& answer);
// Forgets every queued dialog (the requests themselves belong to the
// request list).
void Dialog_ResetQueue();

// File dialogs -----------------------------------------------------------------
// The chosen path (UTF-8, valid until the next file dialog), or null when
// cancelled. filter: descriptions and patterns separated by '|'.
const char* Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* folder,
                                   const char* title);
const char* Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* folder,
                                   const char* title);
// The extension a save dialog adds to a name typed without one: the text
// after the first '.' that follows the first '|', up to the next '|'.
std::string Dialog_DefaultExtension(const char* filter);

// Who answers dialogs in place of a person; each answer is 1 (OK, Yes), 0
// (Cancel, No) or -1 (not answered: a modal dialog falls back, an
// asynchronous one stays on screen until Dialog_AnswerShown).
struct DialogAnswers {
  // text: the typed answer when confirmed.
  int32_t (*Input)(const char* prompt, const char* defaultText, const char** text);
  int32_t (*Question)(const char* text);
  // The chosen path, or null for a cancelled file dialog.
  const char* (*File)(bool save, const char* filter, const char* fileName);
  int32_t (*Message)(const char* text);
  int32_t (*Login)(const char* userDefault, const char** user, const char** password);
};
extern const DialogAnswers* g_pDialogAnswers;
