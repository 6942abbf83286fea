#include "VU_Raveru/Files/IO/IO_Dialogs.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/sdl/SDL_MessageBox.h"

const DialogAnswers* g_pDialogAnswers = nullptr;

namespace {
const char kSource[] = "IO_Dialogs.cpp";

char* Copy(const char* text) {
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, kSource, __LINE__, false));
  memcpy(copy, text, n);
  return copy;
}

// Queues the dialog event with its answer; the map's id is the id the
// queued record takes.
int32_t Answer(int32_t kind, bool confirmed, const char* result, const char* password) {
  int32_t id = HttpRequest_PeekId();
  int32_t map = DsMap_CreateWithEntries(0);
  DsMap_AddReal(map, "id", id);
  DsMap_AddReal(map, "status", confirmed ? 1 : 0);
  if (kind == DIALOG_LOGIN) {
    DsMap_AddString(map, "username", result ? result : "");
    DsMap_AddString(map, "password", password ? password : "");
  } else if (kind == DIALOG_INPUT) {
    DsMap_AddString(map, "result", result ? result : "");
  }
  QueueAsyncEventMap(map, DIALOG_EVENT);
  return id;
}
}  // namespace

const char* Dialog_GetCaption() {
  const char* caption = Window_GetCaption();
  return caption && *caption ? caption : "Made with Corvane";
}

bool InputQuery_Show(const char* caption, const char* prompt, const char* defaultText, char** result) {
  const char* typed = nullptr;
  int32_t answer = g_pDialogAnswers && g_pDialogAnswers->Input
                       ? g_pDialogAnswers->Input(prompt, defaultText, &typed)
                       : -1;
  if (answer < 0) {
    // No text-entry dialog on this platform: the prompt goes to the console
    // and the dialog counts as cancelled.
    g_pOutputConsole->Output("%s: %s\n", caption ? caption : "", prompt ? prompt : "");
    return false;
  }
  if (answer == 0) return false;
  if (*result) MemoryManager::Free(*result);
  *result = Copy(typed ? typed : "");
  return true;
}

bool Question_Show(const char* caption, const char* text) {
  int32_t answer = g_pDialogAnswers && g_pDialogAnswers->Question ? g_pDialogAnswers->Question(text) : -1;
  if (answer < 0 && !g_fHeadless) answer = SDLMessageBox_Question(caption, text);
  if (answer < 0) {
    g_pOutputConsole->Output("%s: %s\n", caption ? caption : "", text ? text : "");
    return false;
  }
  return answer == 1;
}

int32_t InputQuery_ShowAsync(const char* caption, const char* prompt, const char* defaultText) {
  char* typed = nullptr;
  bool ok = InputQuery_Show(caption, prompt, defaultText, &typed);
  int32_t id = Answer(DIALOG_INPUT, ok, ok ? typed : "", nullptr);
  if (typed) MemoryManager::Free(typed);
  return id;
}

int32_t Login_ShowAsync(const char* userDefault, const char* passwordDefault) {
  g_pOutputConsole->Output("%s: login\n", Dialog_GetCaption());
  return Answer(DIALOG_LOGIN, false, "", "");
}

int32_t Question_ShowAsync(const char* caption, const char* text) {
  return Answer(DIALOG_QUESTION, Question_Show(caption, text), nullptr, nullptr);
}

int32_t Message_ShowAsync(const char* caption, const char* text) {
  if (g_fHeadless || !SDLMessageBox_Show(caption, text)) g_pOutputConsole->Output("%s\n", text ? text : "");
  return Answer(DIALOG_MESSAGE, true, nullptr, nullptr);
}

namespace {
char* FileDialog(bool save, const char* filter, const char* fileName, const char* title) {
  const char* path = g_pDialogAnswers && g_pDialogAnswers->File ? g_pDialogAnswers->File(save, filter, fileName) : nullptr;
  if (path) return Copy(path);
  if (!g_pDialogAnswers)
    g_pOutputConsole->Output("%s: %s\n", title && *title ? title : (save ? "Save" : "Open"), fileName ? fileName : "");
  return nullptr;
}
}  // namespace

char* FileDialog_Open(const char* filter, const char* fileName, const char* folder, const char* title) {
  return FileDialog(false, filter, fileName, title);
}
char* FileDialog_Save(const char* filter, const char* fileName, const char* folder, const char* title) {
  return FileDialog(true, filter, fileName, title);
}
