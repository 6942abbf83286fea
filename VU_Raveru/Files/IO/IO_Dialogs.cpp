#include "VU_Raveru/Files/IO/IO_Dialogs.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/sdl/SDL_MessageBox.h"

const DialogAnswers* g_pDialogAnswers = nullptr;

namespace {
constexpr const char* kTag = "VU_Raveru\\Files\\IO\\IO_Dialogs.cpp";
// The result buffer of the file dialogs (bytes, with the NUL).
constexpr size_t kPathBuffer = 260;

// The dialog queue: newest first; the dialog shown is the oldest.
DIALOG_REQ_CONTEXT* s_pQueue = nullptr;
int32_t s_shownId = -1;
char s_fileResult[kPathBuffer];

void Wipe(std::string& s) {
  if (!s.empty()) explicit_bzero(&s[0], s.size());
  s.clear();
}

// A copy of a text cut to at most max bytes, at a character boundary.
std::string Cut(const char* text, size_t max) {
  if (!text) return std::string();
  size_t n = strlen(text);
  if (n > max) {
    n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  return std::string(text, n);
}

// An edit field's answer: at most 4096 UTF-16 units, counted from the
// UTF-8 text (characters past the basic plane take two).
std::string EditAnswer(const char* text) {
  std::string out;
  size_t units = 0;
  for (const char* p = text ? text : ""; *p;) {
    const unsigned char lead = static_cast<unsigned char>(*p);
    size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t need = len == 4 ? 2 : 1;
    if (units + need > DIALOG_EDIT_UNITS) break;
    for (size_t i = 0; i < len && p[i]; ++i) out.push_back(p[i]);
    units += need;
    p += strnlen(p, len);
  }
  return out;
}

bool Headless() { return g_fHeadless; }

void QuestionFinished(bool yes) {
  g_pDebugConsole->Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
}

void Log(const char* caption, const char* text) {
  g_pOutputConsole->Output("%s: %s\n", caption ? caption : "", text ? text : "");
}

char* EngineCopy(const std::string& text) {
  char* copy = static_cast<char*>(MemoryManager::Alloc(text.size() + 1, kTag, __LINE__, false));
  memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

DIALOG_REQ_CONTEXT* FindRequest(int32_t id) {
  for (HTTP_REQ_CONTEXT* r = HttpRequestList_Head(); r; r = r->m_pNext)
    if (r->m_id == id && r->m_kind == 1) return static_cast<DIALOG_REQ_CONTEXT*>(r);
  return nullptr;
}

void Unqueue(int32_t id) {
  for (DIALOG_REQ_CONTEXT** link = &s_pQueue; *link; link = &(*link)->m_pNextQueued)
    if ((*link)->m_id == id) {
      *link = (*link)->m_pNextQueued;
      break;
    }
}

void ShowNextQueued();

// The result routines: the map of the answer; then the dialog leaves the
// queue and the next one is shown.
int32_t Finish(DIALOG_REQ_CONTEXT* r, int32_t* mapIndex, int32_t map) {
  *mapIndex = map;
  Unqueue(r->m_id);
  if (s_shownId == r->m_id) s_shownId = -1;
  ShowNextQueued();
  return DIALOG_EVENT;
}

int32_t InputResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(record);
  const char* text = r->m_answer.c_str();
  int32_t map = DsMap_CreateWithEntries(0);
  DsMap_AddReal(map, "id", r->m_id);
  DsMap_AddString(map, "result", text);
  DsMap_AddReal(map, "value", strtod(text, nullptr));
  DsMap_AddReal(map, "status", r->m_httpStatus == 1 ? 1 : 0);
  return Finish(r, mapIndex, map);
}

int32_t QuestionResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(record);
  const bool yes = r->m_httpStatus == 1;
  int32_t map = DsMap_CreateWithEntries(0);
  DsMap_AddReal(map, "id", r->m_id);
  DsMap_AddString(map, "result", yes ? "1" : "");
  DsMap_AddReal(map, "value", yes ? 1 : 0);
  DsMap_AddReal(map, "status", yes ? 1 : 0);
  return Finish(r, mapIndex, map);
}

int32_t MessageResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(record);
  int32_t map = DsMap_CreateWithEntries(0);
  DsMap_AddReal(map, "id", r->m_id);
  DsMap_AddReal(map, "status", 1);
  return Finish(r, mapIndex, map);
}

int32_t LoginResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(record);
  const size_t n = static_cast<size_t>(r->m_nameLength);
  std::string user = r->m_answer.substr(0, n);
  std::string password = r->m_answer.size() > n + 1 ? r->m_answer.substr(n + 1) : std::string();
  int32_t map = DsMap_CreateWithEntries(0);
  DsMap_AddReal(map, "id", r->m_id);
  DsMap_AddString(map, "username", user.c_str());
  DsMap_AddString(map, "password", password.c_str());
  DsMap_AddReal(map, "status", r->m_httpStatus);
  // The map's password text is held until the event has run (cleanup).
  if (CDS_Map* m = DsMap_GetByIndex(map)) {
    RValue key;
    RValue_InitUndefined(&key);
    key.flags = 0;
    RValue_SetStringConstant(&key, "password");
    if (DsMapEntry* e = m->Find(&key)) {
      if (RValue_Kind(&e->m_value) == VALUE_STRING && e->m_value.pStr) {
        r->m_pPasswordText = e->m_value.pStr;
        RefString_AddRefInline(r->m_pPasswordText);
      }
    }
    RValue_Release(&key);
  }
  Wipe(user);
  Wipe(password);
  return Finish(r, mapIndex, map);
}

// After the event: the password text is wiped unless the game kept it.
void LoginCleanup(HTTP_REQ_CONTEXT* record) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(record);
  RefString* s = r->m_pPasswordText;
  if (!s) return;
  r->m_pPasswordText = nullptr;
  if (s->m_refCount == 1 && !s->IsStatic() && s->m_pText) explicit_bzero(const_cast<char*>(s->m_pText), s->Length());
  RefString_Release(s);
}

THttpFinish ResultRoutine(int32_t kind) {
  switch (kind) {
    case DIALOG_INPUT: return InputResult;
    case DIALOG_QUESTION: return QuestionResult;
    case DIALOG_MESSAGE: return MessageResult;
    default: return LoginResult;
  }
}

// Opens the oldest queued dialog: its answer, when one comes at once,
// completes it.
void ShowNextQueued() {
  DIALOG_REQ_CONTEXT* oldest = s_pQueue;
  while (oldest && oldest->m_pNextQueued) oldest = oldest->m_pNextQueued;
  if (!oldest) return;
  s_shownId = oldest->m_id;
  const DialogAnswers* a = g_pDialogAnswers;
  const int32_t id = oldest->m_id;
  switch (oldest->m_dialogKind) {
    case DIALOG_INPUT: {
      const char* typed = nullptr;
      const bool asked = a && a->Input;
      int32_t answer = asked ? a->Input(oldest->m_second.c_str(), oldest->m_third.c_str(), &typed) : -1;
      if (answer < 0 && asked) return;  // on screen until it is answered
      if (answer < 0) Log(oldest->m_first.c_str(), oldest->m_second.c_str());
      Dialog_CompleteRequest(id, answer == 1 ? 1 : 0, answer == 1 ? EditAnswer(typed) : std::string());
      return;
    }
    case DIALOG_QUESTION: {
      const bool asked = a && a->Question;
      int32_t answer = asked ? a->Question(oldest->m_second.c_str()) : -1;
      if (answer < 0 && asked) return;
      if (answer < 0 && !Headless()) answer = SDLMessageBox_Question(oldest->m_first.c_str(), oldest->m_second.c_str());
      if (answer < 0) Log(oldest->m_first.c_str(), oldest->m_second.c_str());
      Dialog_AnswerShown(answer == 1 ? 1 : 0, nullptr, nullptr);
      return;
    }
    case DIALOG_MESSAGE: {
      const bool asked = a && a->Message;
      int32_t answer = asked ? a->Message(oldest->m_second.c_str()) : -1;
      if (answer < 0 && asked) return;
      if (answer < 0 && (Headless() || !SDLMessageBox_Show(oldest->m_first.c_str(), oldest->m_second.c_str())))
        Log(oldest->m_first.c_str(), oldest->m_second.c_str());
      Dialog_CompleteRequest(id, 1, "OK");
      return;
    }
    default: {
      const char* user = nullptr;
      const char* password = nullptr;
      const bool asked = a && a->Login;
      int32_t answer = asked ? a->Login(oldest->m_first.c_str(), &user, &password) : -1;
      if (answer < 0 && asked) return;
      // The password default is never printed.
      if (answer < 0) Log("Login", oldest->m_first.c_str());
      if (answer == 1)
        Dialog_AnswerShown(1, user, password);
      else
        Dialog_CompleteLoginRequest(id, 0, std::string());
      return;
    }
  }
}

int32_t Request(int32_t kind, const char* first, const char* second, const char* third) {
  auto* r = new DIALOG_REQ_CONTEXT(kind, first, second, third);
  const int32_t id = r->m_id;
  r->m_pNextQueued = s_pQueue;
  s_pQueue = r;
  if (!r->m_pNextQueued) ShowNextQueued();
  return id;
}
}  // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(int32_t kind, const char* first, const char* second, const char* third)
    : HTTP_REQ_CONTEXT(nullptr, 0, ResultRoutine(kind), kind == DIALOG_LOGIN ? LoginCleanup : nullptr, nullptr,
                       false),
      m_dialogKind(kind) {
  m_kind = 1;  // a dialog request
  m_first = Cut(first, DIALOG_TEXT_MAX);
  m_second = Cut(second, DIALOG_TEXT_MAX);
  m_fHasThird = third != nullptr;
  m_third = Cut(third, DIALOG_TEXT_MAX);
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT() {
  if (m_pPasswordText) LoginCleanup(this);
  Wipe(m_first);
  Wipe(m_second);
  Wipe(m_third);
  Wipe(m_answer);
  Unqueue(m_id);
  if (s_shownId == m_id) s_shownId = -1;
}

const char* Dialog_GetCaption() {
  const char* caption = Window_GetCaption();
  return caption && *caption ? caption : "Made with Corvane";
}

bool Dialog_GetString(const char* caption, const char* prompt, const char* defaultText, char** answer) {
  const std::string initial = Cut(defaultText, DIALOG_TEXT_MAX);
  const char* typed = nullptr;
  int32_t result = g_pDialogAnswers && g_pDialogAnswers->Input
                       ? g_pDialogAnswers->Input(prompt, initial.c_str(), &typed)
                       : -1;
  if (result < 0) {
    // No text entry here: the prompt goes to the console, as cancelled.
    Log(caption, prompt);
    return false;
  }
  if (result == 0) return false;
  if (*answer) MemoryManager::Free(*answer);
  *answer = EngineCopy(EditAnswer(typed));
  return true;
}

bool Dialog_Question(const char* caption, const char* text) {
  int32_t answer = g_pDialogAnswers && g_pDialogAnswers->Question ? g_pDialogAnswers->Question(text) : -1;
  if (answer < 0 && !Headless()) answer = SDLMessageBox_Question(caption, text);
  if (answer < 0) {
    Log(caption, text);
    return false;
  }
  QuestionFinished(answer == 1);
  return answer == 1;
}

int32_t Dialog_RequestInput(const char* caption, const char* prompt, const char* defaultText) {
  return Request(DIALOG_INPUT, caption, prompt, defaultText ? defaultText : "");
}
int32_t Dialog_RequestQuestion(const char* caption, const char* text) {
  return Request(DIALOG_QUESTION, caption, text, nullptr);
}
int32_t Dialog_RequestMessage(const char* caption, const char* text) {
  return Request(DIALOG_MESSAGE, caption, text, nullptr);
}
int32_t Dialog_RequestLogin(const char* userDefault, const char* passwordDefault) {
  return Request(DIALOG_LOGIN, userDefault, passwordDefault, nullptr);
}

int32_t Dialog_ShownRequest() { return s_shownId; }

void Dialog_AnswerShown(int32_t result, const char* text, const char* password) {
  ScopedMutex lock(Http_GetMutex());
  DIALOG_REQ_CONTEXT* r = FindRequest(s_shownId);
  if (!r) return;
  switch (r->m_dialogKind) {
    case DIALOG_INPUT:
      Dialog_CompleteRequest(r->m_id, result == 1 ? 1 : 0, result == 1 ? EditAnswer(text) : std::string());
      break;
    case DIALOG_QUESTION:
      QuestionFinished(result == 1);
      Dialog_CompleteRequest(r->m_id, result == 1 ? 1 : 0, result == 1 ? "1" : "");
      break;
    case DIALOG_MESSAGE:
      Dialog_CompleteRequest(r->m_id, 1, "OK");
      break;
    default: {
      if (result != 1) {
        Dialog_CompleteLoginRequest(r->m_id, 0, std::string());
        break;
      }
      std::string user = EditAnswer(text), secret = EditAnswer(password);
      std::string answer = user + "#" + secret;
      Dialog_CompleteLoginRequest(r->m_id, static_cast<int32_t>(user.size()), answer);
      Wipe(user);
      Wipe(secret);
      Wipe(answer);
    }
  }
}

void Dialog_CompleteRequest(int32_t id, int32_t code, const std::string& answer) {
  ScopedMutex lock(Http_GetMutex());
  DIALOG_REQ_CONTEXT* r = FindRequest(id);
  if (!r) return;
  r->m_answer = answer;
  r->m_httpStatus = code;
  r->m_status = HTTP_STATUS_FINISHED;
}

void Dialog_CompleteLoginRequest(int32_t id, int32_t nameLength, const std::string& answer) {
  ScopedMutex lock(Http_GetMutex());
  DIALOG_REQ_CONTEXT* r = FindRequest(id);
  if (!r) return;
  r->m_answer = answer;
  r->m_nameLength = nameLength;
  r->m_httpStatus = nameLength > 0 ? nameLength + 1 : 0;
  r->m_status = HTTP_STATUS_FINISHED;
}

void Dialog_ResetQueue() {
  s_pQueue = nullptr;
  s_shownId = -1;
}

// ---------------------------------------------------------------------------
// File dialogs

std::string Dialog_DefaultExtension(const char* filter) {
  const char* bar = filter ? strchr(filter, '|') : nullptr;
  const char* dot = bar ? strchr(bar + 1, '.') : nullptr;
  if (!dot) return std::string();
  const char* end = strchr(dot + 1, '|');
  return end ? std::string(dot + 1, end) : std::string(dot + 1);
}

namespace {
const char* FileDialog(bool save, const char* filter, const char* defaultName, const char* folder,
                       const char* title) {
  memset(s_fileResult, 0, sizeof(s_fileResult));
  strncpy(s_fileResult, defaultName ? defaultName : "", kPathBuffer - 1);
  char cwd[4096];
  const bool haveCwd = getcwd(cwd, sizeof(cwd)) != nullptr;
  (void)folder;
  const char* chosen = g_pDialogAnswers && g_pDialogAnswers->File ? g_pDialogAnswers->File(save, filter, s_fileResult)
                                                                   : nullptr;
  if (!g_pDialogAnswers) Log(title && *title ? title : (save ? "Save" : "Open"), s_fileResult);
  const char* result = nullptr;
  if (chosen) {
    std::string path = chosen;
    // A name typed without an extension gets the filter's first one.
    const std::string ext = save ? Dialog_DefaultExtension(filter) : std::string();
    const size_t slash = path.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!ext.empty() && ext != "*" && base.find('.') == std::string::npos) path += "." + ext;
    strncpy(s_fileResult, path.c_str(), kPathBuffer - 1);
    s_fileResult[kPathBuffer - 1] = 0;
    result = s_fileResult;
  }
  if (haveCwd && chdir(cwd) != 0) g_pDebugConsole->Output("Could not restore the current folder\n");
  return result;
}
}  // namespace

const char* Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* folder,
                                   const char* title) {
  return FileDialog(false, filter, defaultName, folder, title);
}

const char* Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* folder,
                                   const char* title) {
  return FileDialog(true, filter, defaultName, folder, title);
}
