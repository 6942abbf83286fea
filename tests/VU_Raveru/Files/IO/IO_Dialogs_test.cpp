#include "VU_Raveru/Files/IO/IO_Dialogs.h"

#include <unistd.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

// A dialog event as a script would see it: async_load's entries as text.
struct Event {
  int32_t number;
  std::map<std::string, std::string> values;
};
std::vector<Event> s_events;
// A password text the "game" keeps a reference to.
RefString* s_kept = nullptr;
bool s_keepPassword = false;

void RecordEvent(int32_t number) {
  Event e{number, {}};
  CDS_Map* map = DsMap_GetByIndex(g_AsyncLoadMap);
  ASSERT_NE(map, nullptr);
  map->ForEach([&](DsMapEntry* entry) {
    const RValue& v = entry->m_value;
    std::string text = RValue_Kind(&v) == VALUE_STRING ? v.pStr->m_pText : std::to_string(v.val);
    e.values[entry->m_key.pStr->m_pText] = text;
    if (s_keepPassword && std::string(entry->m_key.pStr->m_pText) == "password") {
      s_kept = v.pStr;
      RefString_AddRefInline(s_kept);
    }
  });
  s_events.push_back(e);
}

// Answers that a test hands out one by one; with none left a dialog stays
// on screen.
struct Answer {
  int32_t result;
  std::string text, password;
};
std::deque<Answer>& Queue() {
  static std::deque<Answer> queue;
  return queue;
}
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}
std::string s_scratchText, s_scratchPassword;

int32_t Next(const char** text, const char** password) {
  if (Queue().empty()) return -1;
  Answer a = Queue().front();
  Queue().pop_front();
  s_scratchText = a.text;
  s_scratchPassword = a.password;
  if (text) *text = s_scratchText.c_str();
  if (password) *password = s_scratchPassword.c_str();
  return a.result;
}

const DialogAnswers kQueue = {
    [](const char* prompt, const char* defaultText, const char** text) {
      Shown().push_back(std::string(prompt) + "|" + defaultText);
      return Next(text, nullptr);
    },
    [](const char* text) {
      Shown().push_back(text);
      return Next(nullptr, nullptr);
    },
    [](bool, const char*, const char* fileName) -> const char* {
      Shown().push_back(fileName);
      const char* path = nullptr;
      return Next(&path, nullptr) == 1 ? path : nullptr;
    },
    [](const char* text) {
      Shown().push_back(text);
      return Next(nullptr, nullptr);
    },
    [](const char* user, const char** name, const char** password) {
      Shown().push_back(user);
      return Next(name, password);
    },
};

std::string& Printed() {
  static std::string text;
  return text;
}

class DialogTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    s_events.clear();
    Queue().clear();
    Shown().clear();
    Printed().clear();
    s_kept = nullptr;
    s_keepPassword = false;
    g_pAsyncRaiseEvent = RecordEvent;
    g_pConsoleTextCallback = [](const char* text) { Printed() += text; };
    g_pDialogAnswers = &kQueue;
  }
  void TearDown() override {
    g_pDialogAnswers = nullptr;
    g_pAsyncRaiseEvent = nullptr;
    g_pConsoleTextCallback = nullptr;
    HttpRequestList_Shutdown();
    Dialog_ResetQueue();
    if (s_kept) RefString_Release(s_kept);
    Function_Free();
    RuntimeTest::TearDown();
  }
  static void Pass() { HttpRequestList_Pass(); }
};

TEST_F(DialogTest, AsynchronousDialogsShowOneAtATimeAndAnswerInOrder) {
  const int32_t first = Dialog_RequestInput("Game", "First?", "a");
  const int32_t second = Dialog_RequestInput("Game", "Second?", "b");
  EXPECT_EQ(Shown(), std::vector<std::string>{"First?|a"});
  EXPECT_EQ(Dialog_ShownRequest(), first);
  Pass();
  EXPECT_TRUE(s_events.empty());  // nobody answered yet
  Dialog_AnswerShown(1, "12abc", nullptr);
  // The second dialog opens only once the first one's event has run.
  EXPECT_EQ(Shown().size(), 1u);
  Queue().push_back({0, "", ""});
  Pass();
  ASSERT_EQ(s_events.size(), 2u);
  EXPECT_EQ(s_events[0].number, DIALOG_EVENT);
  EXPECT_EQ(s_events[0].values["id"], std::to_string(static_cast<double>(first)));
  EXPECT_EQ(s_events[0].values["result"], "12abc");
  EXPECT_EQ(s_events[0].values["value"], std::to_string(12.0));
  EXPECT_EQ(s_events[0].values["status"], std::to_string(1.0));
  EXPECT_EQ(s_events[1].values["id"], std::to_string(static_cast<double>(second)));
  EXPECT_EQ(s_events[1].values["result"], "");
  EXPECT_EQ(s_events[1].values["value"], std::to_string(0.0));
  EXPECT_EQ(s_events[1].values["status"], std::to_string(0.0));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"First?|a", "Second?|b"}));
  EXPECT_EQ(Dialog_ShownRequest(), -1);
}

TEST_F(DialogTest, QuestionsMessagesAndAModalDialogMeanwhile) {
  Dialog_RequestQuestion("Game", "Sure?");
  // A modal dialog while the asynchronous one waits: its own answer.
  Queue().push_back({1, "typed", ""});
  char* answer = nullptr;
  EXPECT_TRUE(Dialog_GetString("Game", "Name?", "x", &answer));
  EXPECT_STREQ(answer, "typed");
  MemoryManager::Free(answer);
  Pass();
  EXPECT_TRUE(s_events.empty());
  Dialog_AnswerShown(0, nullptr, nullptr);
  Queue().push_back({1, "", ""});
  Dialog_RequestMessage("Game", "Done.");
  Pass();
  ASSERT_EQ(s_events.size(), 2u);
  EXPECT_EQ(s_events[0].values["result"], "");
  EXPECT_EQ(s_events[0].values["value"], std::to_string(0.0));
  EXPECT_EQ(s_events[0].values["status"], std::to_string(0.0));
  EXPECT_EQ(s_events[1].values.count("result"), 0u);
  EXPECT_EQ(s_events[1].values["status"], std::to_string(1.0));
  EXPECT_NE(Printed().find("Finished dialog - IDCANCEL\n"), std::string::npos);
}

TEST_F(DialogTest, LoginSplitsAtTheFirstSeparatorAndKeepsNoPasswordAfterItsEvent) {
  s_keepPassword = true;
  Queue().push_back({1, "ab", "p#ss#word"});
  Dialog_RequestLogin("default user", "default secret");
  Pass();
  ASSERT_EQ(s_events.size(), 1u);
  EXPECT_EQ(s_events[0].values["username"], "ab");
  EXPECT_EQ(s_events[0].values["password"], "p#ss#word");
  EXPECT_EQ(s_events[0].values["status"], std::to_string(3.0));
  // A copy the game kept is left alone.
  ASSERT_NE(s_kept, nullptr);
  EXPECT_STREQ(s_kept->m_pText, "p#ss#word");
  // An empty user name: status 0, the password still handed over.
  Queue().push_back({1, "", "pw"});
  Dialog_RequestLogin("", "");
  Pass();
  ASSERT_EQ(s_events.size(), 2u);
  EXPECT_EQ(s_events[1].values["username"], "");
  EXPECT_EQ(s_events[1].values["password"], "pw");
  EXPECT_EQ(s_events[1].values["status"], std::to_string(0.0));
  // Without anybody to answer, the login is cancelled and its password
  // default never printed.
  g_pDialogAnswers = nullptr;
  Dialog_RequestLogin("me", "hunter2");
  Pass();
  ASSERT_EQ(s_events.size(), 3u);
  EXPECT_EQ(s_events[2].values["status"], std::to_string(0.0));
  EXPECT_EQ(Printed().find("hunter2"), std::string::npos);
}

TEST_F(DialogTest, LongAnswersAreNotCutInsideACharacter) {
  std::string euros;
  for (int i = 0; i < 5000; ++i) euros += "\xE2\x82\xAC";
  Queue().push_back({1, euros, ""});
  Dialog_RequestInput("Game", "Long?", euros.c_str());
  Pass();
  ASSERT_EQ(s_events.size(), 1u);
  // 4096 characters of the edit field, whole: more than the old 8194 bytes.
  EXPECT_EQ(s_events[0].values["result"], euros.substr(0, 4096 * 3));
  // The default was cut to 8193 bytes at a character boundary.
  EXPECT_EQ(Shown()[0], "Long?|" + euros.substr(0, 2731 * 3));
}

TEST_F(DialogTest, HeadlessDialogsLogAndAnswerAtOnce) {
  g_pDialogAnswers = nullptr;
  g_fHeadless = true;
  Runner_AddBuiltinFamily("Interaction..");
  RValue prompt, initial;
  RValue_InitUndefined(&prompt);
  RValue_InitUndefined(&initial);
  RValue_SetString(&prompt, "How many?");
  RValue_SetString(&initial, "3");
  // Called inside a step, the modal dialog returns at once: cancelled.
  Value r;
  CallBuiltin(&r.v, "get_integer", {prompt, initial});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  CallBuiltin(&r.v, "show_question", {prompt});
  EXPECT_EQ(r->val, 0.0);
  CallBuiltin(&r.v, "get_integer_async", {prompt, initial});
  CallBuiltin(&r.v, "show_message_async", {prompt});
  Pass();
  ASSERT_EQ(s_events.size(), 2u);
  EXPECT_EQ(s_events[0].values["status"], std::to_string(0.0));
  EXPECT_EQ(s_events[1].values["status"], std::to_string(1.0));
  EXPECT_NE(Printed().find("Made with Corvane: How many?\n"), std::string::npos);
  RValue_Destroy(&prompt);
  RValue_Destroy(&initial);
}

TEST_F(DialogTest, FileDialogsCutTheNameAddTheExtensionAndKeepTheFolder) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // Cancelled: null, and the current folder is as it was.
  Queue().push_back({0, "", ""});
  EXPECT_EQ(Dialog_GetOpenFileName("Text|*.txt", "a.txt", nullptr, nullptr), nullptr);
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
  // A name typed without extension gets the filter's.
  Queue().push_back({1, "/tmp/shot", ""});
  EXPECT_STREQ(Dialog_GetSaveFileName("Pictures|*.png", "", nullptr, nullptr), "/tmp/shot.png");
  Queue().push_back({1, "/tmp/shot.jpg", ""});
  EXPECT_STREQ(Dialog_GetSaveFileName("Pictures|*.png", "", nullptr, nullptr), "/tmp/shot.jpg");
  EXPECT_EQ(Dialog_DefaultExtension("Text|*.txt|All|*.*"), "txt");
  EXPECT_EQ(Dialog_DefaultExtension(""), "");
  // A default name of 260 bytes or more is cut to 259.
  Queue().push_back({0, "", ""});
  Dialog_GetOpenFileName("", std::string(300, 'n').c_str(), nullptr, nullptr);
  EXPECT_EQ(Shown().back().size(), 259u);
}

}  // namespace
