#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/Runtime.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Names.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

std::vector<std::string> g_reported;
void RecordReport(const char* message) { g_reported.emplace_back(message); }

// Headless run with the report hook installed; no dialog, no throw.
class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fHeadless = true;
    g_reported.clear();
    Error_SetReportHook(RecordReport);
  }
  void TearDown() override { Error_SetReportHook(nullptr); }
};

// Loaded game on the main thread: runtime errors are thrown.
class ThrowingErrorsTest : public ErrorsTest {
 protected:
  void SetUp() override {
    ErrorsTest::SetUp();
    Run_MarkMainThread();
    Variable_SetNamesLoaded(true);
  }
  void TearDown() override {
    Variable_SetNamesLoaded(false);
    ErrorsTest::TearDown();
  }
};

std::string MemberText(const RValue* v, const char* name) {
  RValue* member = v->pObj->FindMember(name);
  if (!member || RValue_Kind(member) != VALUE_STRING) return "<missing>";
  return RValue_GetStringOrEmpty(member);
}

std::vector<std::string> StackTraceOf(const RValue* v) {
  std::vector<std::string> out;
  RValue* st = v->pObj->FindMember("stacktrace");
  if (!st || RValue_Kind(st) != VALUE_ARRAY) return out;
  for (int32_t i = 0; i < RefArray_GetLength(st->pArr); ++i)
    out.emplace_back(RValue_GetStringOrEmpty(&st->pArr->m_pItems[i]));
  return out;
}

// Three compiled calls deep, then a runtime error at the innermost line.
void RunNestedError(XevObjectBase* self) {
  ScriptFrame a("qtx_Script_a", 1, nullptr);
  a.SetLine(10);
  ScriptFrame b("qtx_Script_b", 2, nullptr);
  b.SetLine(20);
  ScriptFrame c("qtx_Script_c", 3, self);
  c.SetLine(30);
  EXPECT_EQ(g_pCurrentSelf, self);
  Error_Report("bad value %d", 42);
}

}  // namespace

TEST_F(ThrowingErrorsTest, RuntimeErrorIsThrownWithStackInnermostFirst) {
  XevObjectBase* outerSelf = g_pCurrentSelf;
  g_CurrentEventType = 3;
  g_CurrentEventNumber = 0;
  g_CurrentEventAction = 0;
  static const char* const objects[] = {"obj_player"};
  SetObjectNames(objects, 1);
  g_CurrentEventObject = 0;

  RValue selfValue;
  RValue_InitUndefined(&selfValue);
  XevObjectBase* self = RValue_SetNewPlainObject(&selfValue, 0);
  bool caught = false;
  try {
    RunNestedError(self);
  } catch (const XevQTXException& e) {
    caught = true;
    ASSERT_EQ(RValue_Kind(&e.m_value), VALUE_OBJECT);
    EXPECT_STREQ(e.m_value.pObj->m_pClassName, "XevQTXException");
    EXPECT_EQ(MemberText(&e.m_value, "message"), "bad value 42");
    EXPECT_EQ(MemberText(&e.m_value, "longMessage"),
              "ERROR in action number 1\nof  Step Event0 for object obj_player:\nbad value 42\n");
    EXPECT_EQ(MemberText(&e.m_value, "script"), "qtx_Script_c");
    RValue* line = e.m_value.pObj->FindMember("line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(RValue_ToReal(line), 0.0);
    EXPECT_EQ(StackTraceOf(&e.m_value),
              (std::vector<std::string>{"qtx_Script_c (line 30)", "qtx_Script_b (line 20)", "qtx_Script_a (line 10)"}));
  }
  ASSERT_TRUE(caught);
  // Unwinding popped every record and gave the caller its self back.
  EXPECT_EQ(g_pStackTrace, nullptr);
  EXPECT_EQ(g_pCurrentSelf, outerSelf);
  // A thrown report leaves the error state alone.
  EXPECT_FALSE(g_fGameEnding);
  EXPECT_EQ(New_Room, ROOM_CHANGE_NONE);
  EXPECT_STREQ(Error_GetLastText(), "");
}

// Paths that cannot unwind (the stack-overflow signal handler) report
// without a throw even while reports are thrown: the report is delivered
// and the game ends.
TEST_F(ThrowingErrorsTest, AReportThatCannotUnwindIsDeliveredNotThrown) {
  g_fGameEnding = false;
  EXPECT_NO_THROW(Error_ReportNoThrow("Stack overflow detected - %s", "scr_deep"));
  EXPECT_TRUE(g_fGameEnding);
  EXPECT_NE(std::string(Error_GetLastText()).find("Stack overflow detected - scr_deep"), std::string::npos);
  g_fGameEnding = false;
  EXPECT_THROW(Error_Report("thrown"), XevQTXException);
}

TEST_F(ThrowingErrorsTest, NegativeLineListsNameAloneAndCatchingFrameKeepsItsRecord) {
  ScriptFrame outer("qtx_Script_outer", 5, nullptr);
  try {
    ScriptFrame inner("qtx_Object_thing", -1, nullptr);
    Error_ReportText("x");
    FAIL() << "not thrown";
  } catch (const XevQTXException& e) {
    EXPECT_EQ(StackTraceOf(&e.m_value), (std::vector<std::string>{"qtx_Object_thing", "qtx_Script_outer (line 5)"}));
  }
  EXPECT_EQ(g_pStackTrace, &outer.m_record);
}

TEST_F(ErrorsTest, ReportsAreNotThrownOffTheMainThreadOrBeforeLoading) {
  // Names not loaded on the main thread: delivered.
  Run_MarkMainThread();
  Error_Report("first");
  EXPECT_TRUE(g_fGameEnding);
  EXPECT_NE(std::string(Error_GetLastText()).find("first"), std::string::npos);

  // Names loaded, but another thread: delivered, not thrown.
  g_fGameEnding = false;
  Variable_SetNamesLoaded(true);
  bool threw = false;
  std::thread worker([&] {
    try {
      Error_Report("from worker");
    } catch (...) {
      threw = true;
    }
  });
  worker.join();
  Variable_SetNamesLoaded(false);
  EXPECT_FALSE(threw);
  EXPECT_NE(std::string(Error_GetLastText()).find("from worker"), std::string::npos);
}

TEST_F(ErrorsTest, MessagesAreCutAt1023CharactersAndPercentSignsKept) {
  std::string longText(2000, 'x');
  Error_Report("%s", longText.c_str());
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0], std::string(1023, 'x'));

  g_fGameEnding = false;
  Error_ReportText("100% done %d %s %n");
  ASSERT_EQ(g_reported.size(), 2u);
  EXPECT_EQ(g_reported[1], "100% done %d %s %n");
}

TEST_F(ErrorsTest, SuppressedErrorsOnlySetTheOccurredSwitch) {
  g_fErrorsSuppressed = true;
  Error_Report("hidden %d", 1);
  EXPECT_TRUE(g_reported.empty());
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_FALSE(g_fGameEnding);
  EXPECT_EQ(New_Room, ROOM_CHANGE_NONE);
  EXPECT_STREQ(Error_GetLastText(), "");

  // A fatal error ends the running interpreted code instead.
  g_fErrorOccurred = false;
  VMExec context = {"qtx_Script_x", nullptr, nullptr, 12, 400, 8};
  Error_ReportFatal(&context, "stack underflow");
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_EQ(context.m_position, 400);
  EXPECT_TRUE(g_reported.empty());
}

TEST_F(ErrorsTest, WarningsNameTheRunningFunctionAndItsNextLine) {
  testing::internal::CaptureStdout();
  Error_ReportWarning("careful %d", 1);
  {
    ScriptFrame frame("qtx_Script_foo", 11, nullptr);
    Error_ReportWarning("careful %d", 2);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning! - <unknown>(0) : careful 1\nWarning! - qtx_Script_foo(12) : careful 2\n");
  EXPECT_TRUE(g_reported.empty());

  g_fWarningsAsErrors = true;
  testing::internal::CaptureStdout();
  Error_ReportWarning("now an %s", "error");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0], "now an error");
  EXPECT_EQ(out.find("Warning!"), std::string::npos);
  EXPECT_TRUE(g_fGameEnding);
}

TEST_F(ErrorsTest, ReportHeadingFollowsTheErrorContext) {
  static const char* const objects[] = {"obj_a", "obj_player"};
  static const char* const rooms[] = {"rm_start"};
  static const char* const timelines[] = {"tl_intro"};
  SetObjectNames(objects, 2);
  Room_SetNameTable(rooms, 1);
  TimeLine_SetNameTable(timelines, 1);
  g_pShaderName = "sh_glow";

  struct Case {
    int32_t type, number, object, room, action;
    bool fragment;
    const char* report;
  };
  const Case cases[] = {
      {3, 0, 1, 0, 0, false, "ERROR in action number 1\nof  Step Event0 for object obj_player:\nboom\n"},
      {2, 4, 0, 0, 2, false, "ERROR in action number 3\nof Alarm Event for alarm 4 for object obj_a:\nboom\n"},
      {4, 7, 9, 0, 0, false, "ERROR in action number 1\nof  Step Event<undefined> for object <undefined>:\nboom\n"},
      {EVENT_TYPE_ROOM_CREATION, -1, -1, 0, 0, false, "FATAL ERROR in Room Creation Code for room rm_start\n\n\nboom\n\n"},
      {EVENT_TYPE_ROOM_CREATION, -1, -1, 5, 0, false, "FATAL ERROR in Room Creation Code for room <undefined>\n\n\nboom\n\n"},
      {EVENT_TYPE_NONE, 0, 0, 0, 0, true, "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\nboom\n\n"},
      {EVENT_TYPE_NONE, 0, 0, 0, 0, false, "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_glow\n\n\nboom\n\n"},
      {EVENT_TYPE_TIMELINE, 15, 0, 0, 1, false, "ERROR in action number 2\nat time step15 of time line tl_intro:\nboom\n"},
  };
  for (const Case& c : cases) {
    g_fGameEnding = false;
    g_CurrentEventType = c.type;
    g_CurrentEventNumber = c.number;
    g_CurrentEventObject = c.object;
    g_CurrentRoomIndex = c.room;
    g_CurrentEventAction = c.action;
    g_fShaderFragmentStage = c.fragment;
    Error_Report("boom");
    EXPECT_STREQ(Error_GetLastText(), c.report) << "event type " << c.type;
  }

  // No event and no shader being compiled: the message alone.
  g_fGameEnding = false;
  g_CurrentEventType = EVENT_TYPE_NONE;
  g_pShaderName = nullptr;
  Error_Report("boom");
  EXPECT_STREQ(Error_GetLastText(), "boom\n\n");

  // Interpreted code without debug information adds its name.
  g_fGameEnding = false;
  g_CurrentEventType = 0;
  g_CurrentEventObject = 0;
  g_CurrentEventAction = 0;
  VMExec context = {"qtx_Object_obj_a_Create_0", nullptr, nullptr, 0, 100, 0};
  g_pVMExec = &context;
  Error_Report("boom");
  g_pVMExec = nullptr;
  EXPECT_STREQ(Error_GetLastText(),
               "ERROR in action number 1\nof Create Event for object obj_a:\nboom\nat qtx_Object_obj_a_Create_0\n");
}

TEST_F(ErrorsTest, HeadlessDeliveryPrintsEndsTheGameAndIgnoresLaterReports) {
  g_CurrentEventType = 0;
  testing::internal::CaptureStdout();
  Error_Report("first");
  Error_Report("second");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ERROR!!! :: ERROR in action number 1\nof Create Event for object <undefined>:\nfirst\n\n");
  EXPECT_NE(std::string(Error_GetLastText()).find("first"), std::string::npos);
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_TRUE(g_fGameEnding);
  EXPECT_TRUE(g_fQuitRequested);
  EXPECT_EQ(New_Room, ROOM_CHANGE_ABORT);
}

TEST_F(ErrorsTest, DeliveryWithoutAbortKeepsTheGameUnlessForced) {
  testing::internal::CaptureStdout();
  Error_ShowText("soft", false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR!!! :: soft\n");
  EXPECT_STREQ(Error_GetLastText(), "soft");
  EXPECT_TRUE(g_fErrorOccurred);
  EXPECT_FALSE(g_fGameEnding);
  EXPECT_EQ(New_Room, ROOM_CHANGE_NONE);

  // Suppressed errors are remembered but not printed.
  g_fErrorsSuppressed = true;
  testing::internal::CaptureStdout();
  Error_ShowText("quiet", false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(Error_GetLastText(), "quiet");
  g_fErrorsSuppressed = false;

  g_fAbortOnError = true;
  testing::internal::CaptureStdout();
  Error_ShowText("forced", false);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g_fGameEnding);
  EXPECT_EQ(New_Room, ROOM_CHANGE_ABORT);
}

TEST_F(ErrorsTest, DialogShowsTheTextWhenNotHeadless) {
  g_fHeadless = false;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Error_ShowText("a\tb", false);
  testing::internal::GetCapturedStdout();
  std::string dialog = testing::internal::GetCapturedStderr();
  // The dialog answers Abort, so the game ends even though ignoring was allowed.
  EXPECT_NE(dialog.find("___________________________________________\r\na       b"), std::string::npos);
  EXPECT_TRUE(g_fGameEnding);

  // With -noerrors no dialog comes up.
  g_fGameEnding = false;
  g_fShowErrorDialog = false;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Error_ShowText("again", true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ErrorDialogText, LineEndsAndTabs) {
  struct Case {
    const char* text;
    const char* dialog;
  };
  const Case cases[] = {
      {"one\r\ntwo\nthree", "\r\n___________________________________________\r\none\r\ntwo\r\nthree"},
      {"a\n\rb\rc\r\n", "\r\n___________________________________________\r\na\r\nb\r\nc\r\n"},
      {"\tx\t", "\r\n___________________________________________\r\n       x       "},
      {"", "\r\n___________________________________________\r\n"},
  };
  for (const Case& c : cases) {
    char* dialog = ErrorDialog_BuildText(c.text);
    EXPECT_STREQ(dialog, c.dialog) << c.text;
    MemoryManager::Free(dialog);
  }
  // Text that expands past twice its length plus 256 bytes is cut there.
  std::string tabs(100, '\t');
  char* dialog = ErrorDialog_BuildText(tabs.c_str());
  EXPECT_EQ(strlen(dialog), 2 * tabs.size() + 255);
  MemoryManager::Free(dialog);
}

TEST(RunState, CheckMainThreadReportsOnlyOtherThreads) {
  Run_MarkMainThread();
  testing::internal::CaptureStdout();
  CheckMainThread("main");
  std::thread worker([] { CheckMainThread("copying on a worker"); });
  worker.join();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "THREAD SAFETY ERROR, this code can only be executed on the main thread:\ncopying on a worker\n");
}

// --- the unhandled-exception path ---

namespace {
const std::string kRule(92, '#');

// The output console's text also goes to stderr, where death tests look.
void RouteConsoleToStderr() { g_fOutputDebugString = true; }

void RoutineReturnsSeven(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  // Only the thrown value reaches the handler.
  bool ok = argc == 1 && RValue_Kind(&args[0]) == VALUE_STRING && strcmp(RValue_GetStringOrEmpty(&args[0]), "boom") == 0;
  RValue_AssignReal(result, ok ? 7.0 : 3.0);
}

void RoutineReturnsNothing(RValue*, CInstance*, CInstance*, int, RValue*) {}

void InstallHandler(TRoutine routine) {
  CScriptRef* method = Function_CreateNative(routine, 0, false);
  RValue_InitObject(&g_UnhandledExceptionHandler, method);
}

[[noreturn]] void ThrowUncaughtReport() {
  g_fHeadless = true;
  Run_MarkMainThread();
  Variable_SetNamesLoaded(true);
  g_CurrentEventType = 0;
  static const char* const objects[] = {"obj_m"};
  SetObjectNames(objects, 1);
  g_CurrentEventObject = 0;
  try {
    ScriptFrame outer("qtx_Script_outer", 0, nullptr);
    outer.SetLine(4);
    ScriptFrame inner("qtx_Script_inner", 0, nullptr);
    inner.SetLine(9);
    Error_Report("m");
  } catch (const XevQTXException& e) {
    RouteConsoleToStderr();
    Error_UnhandledException(&e.m_value);
  }
  exit(99);
}

void ThrowUncaughtString() {
  g_fHeadless = true;
  RouteConsoleToStderr();
  RValue thrown;
  RValue_InitUndefined(&thrown);
  thrown.flags = 0;
  RValue_SetString(&thrown, "boom");
  Error_UnhandledException(&thrown);
}

void ThrowUncaughtReal() {
  g_fHeadless = true;
  RouteConsoleToStderr();
  RValue thrown;
  RValue_InitReal(&thrown, 1.5);
  thrown.flags = 0;
  Error_UnhandledException(&thrown);
}
}  // namespace

TEST(UnhandledExceptionDeathTest, ExceptionStructPrintsBetweenRulesAndExitsWithOne) {
  const std::string expected = "ERROR!!! :: " + kRule + "\nERROR in action number 1\nof Create Event for object obj_m:\nm\n" +
                               kRule + "\nqtx_Script_inner \\(line 9\\)\nqtx_Script_outer \\(line 4\\)\n";
  EXPECT_EXIT(ThrowUncaughtReport(), ::testing::ExitedWithCode(1), expected);
}

TEST(UnhandledExceptionDeathTest, OtherValuesPrintTheirText) {
  EXPECT_EXIT(ThrowUncaughtString(), ::testing::ExitedWithCode(1), "ERROR!!! :: boom\n");
  // Numbers print in the script-object model's shortest form.
  EXPECT_EXIT(ThrowUncaughtReal(), ::testing::ExitedWithCode(1), "ERROR!!! :: 1.5\n");
}

void ExitThroughHandler(TRoutine routine) {
  InstallHandler(routine);
  ThrowUncaughtString();
}

void ExitThroughHandlerReportingSuppression() {
  InstallHandler(RoutineReturnsNothing);
  g_fHeadless = true;
  RouteConsoleToStderr();
  std::atexit([] {
    if (g_fErrorsSuppressed) fputs("suppressed\n", stderr);
  });
  RValue thrown;
  RValue_InitReal(&thrown, 5.0);
  thrown.flags = 0;
  Error_UnhandledException(&thrown);
}

void FatalErrorOutsideSuppression() {
  g_fHeadless = true;
  RouteConsoleToStderr();
  VMExec context = {"qtx_Script_x", nullptr, nullptr, 0, 16, 0};
  Error_ReportFatal(&context, "bad opcode %d", 7);
}

TEST(UnhandledExceptionDeathTest, HandlerResultIsTheExitCode) {
  EXPECT_EXIT(ExitThroughHandler(RoutineReturnsSeven), ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(ExitThroughHandler(RoutineReturnsNothing), ::testing::ExitedWithCode(0), "");
}

TEST(UnhandledExceptionDeathTest, HandlerLeavesErrorsSuppressedAndPrintsNothing) {
  EXPECT_EXIT(ExitThroughHandlerReportingSuppression(), ::testing::ExitedWithCode(0), "suppressed\n$");
}

TEST(FatalErrorDeathTest, UnsuppressedFatalErrorEndsTheProcess) {
  EXPECT_EXIT(FatalErrorOutsideSuppression(), ::testing::ExitedWithCode(255), "ERROR!!! :: .*bad opcode 7\n");
}
