#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "support/Runtime.h"
#include "tests/support/Values.h"

namespace {

class ExceptionsTest : public RuntimeTest {
 protected:
  void TearDown() override {
    // Tests may share a process: leave no exception state behind (an
    // interpreter handler takes the unset value that replaces the last one).
    g_VMExceptionBridge = VMExceptionBridge{nullptr, nullptr, [] { return true; }};
    RValue unset;
    RValue_InitUnset(&unset);
    unset.flags = 0;
    Exception_Throw(&unset);
    g_VMExceptionBridge = VMExceptionBridge{nullptr, nullptr, nullptr};
    g_Exception.m_fPending = g_Exception.m_fUnwinding = false;
    g_Exception.m_pHandlingContext = nullptr;
    RuntimeTest::TearDown();
  }
  static std::string Str(const RValue* v) {
    return RValue_Kind(v) == VALUE_STRING ? RValue_GetStringOrEmpty(v) : "<not a string>";
  }
  static std::string Member(const RValue* v, const char* name) {
    RValue* m = v->pObj->FindMember(name);
    return m ? Str(m) : "<missing>";
  }
  static bool IsRoot(XevObjectBase* obj) { return g_pGlobalRootContainer->m_pObjects->Contains(obj); }
};

// The game is loaded on the main thread: runtime errors are thrown.
class LoadedExceptionsTest : public ExceptionsTest {
 protected:
  void SetUp() override {
    ExceptionsTest::SetUp();
    Variable_SetNamesLoaded(true);
  }
  void TearDown() override {
    Variable_SetNamesLoaded(false);
    ExceptionsTest::TearDown();
  }
};

// A compiled throw of a string: the thrown text is a local of the frame.
[[noreturn]] void ThrowText(const char* text) {
  struct Local {
    RValue v{{0.0}, 0, VALUE_UNDEFINED};
    ~Local() { RValue_Destroy(&v); }
  } local;
  RValue_SetString(&local.v, text);
  Exception_Raise(&local.v);
}

// --- compiled try, catch and finally ---

TEST_F(ExceptionsTest, CatchRestoresStackSelfAndRootsOfTheTry) {
  XevObjectBase* outerSelf = NewStruct();
  XevObjectBase* innerSelf = NewStruct();
  ScriptFrame top("qtx_Script_top", 1, outerSelf);
  const int32_t depth = GC_RootStackDepth();
  std::string caught;
  Exception_TryCatch(
      [&] {
        ScriptFrame mid("qtx_Script_mid", 2, innerSelf);
        // Roots pushed and never popped: the unwinding leaves them.
        GC_PushRoot(innerSelf);
        GC_PushRoot(innerSelf);
        ScriptFrame deep("qtx_Script_deep", 3, nullptr);
        ThrowText("thrown deep");
      },
      [&](RValue* v) {
        caught = Str(v);
        EXPECT_EQ(g_pStackTrace, &top.m_record);
        EXPECT_EQ(g_pCurrentSelf, outerSelf);
        EXPECT_EQ(GC_RootStackDepth(), depth);
      });
  EXPECT_EQ(caught, "thrown deep");
  EXPECT_EQ(g_pStackTrace, &top.m_record);
}

TEST_F(ExceptionsTest, NestedRethrowAndFinallyOnBothPaths) {
  std::vector<std::string> log;
  Exception_TryCatch(
      [&] {
        Exception_TryFinally(
            [&] {
              log.push_back("body");
              Exception_TryCatch([&] { ThrowText("x"); },
                                 [&](RValue* v) {
                                   log.push_back("inner catch " + Str(v));
                                   Exception_Raise(v);
                                 });
              log.push_back("not reached");
            },
            [&] { log.push_back("finally on the way out"); });
      },
      [&](RValue* v) { log.push_back("outer catch " + Str(v)); });
  Exception_TryFinally([&] { log.push_back("plain body"); }, [&] { log.push_back("finally after the body"); });
  Exception_TryCatchFinally([&] { ThrowText("y"); }, [&](RValue* v) { log.push_back("caught " + Str(v)); },
                            [&] { log.push_back("finally after the catch"); });
  EXPECT_EQ(log, (std::vector<std::string>{"body", "inner catch x", "finally on the way out", "outer catch x",
                                           "plain body", "finally after the body", "caught y",
                                           "finally after the catch"}));

  // Other native exceptions are not caught, but finally still runs.
  bool finallyRan = false, handlerRan = false;
  EXPECT_THROW(Exception_TryCatchFinally([] { throw std::runtime_error("native"); },
                                         [&](RValue*) { handlerRan = true; }, [&] { finallyRan = true; }),
               std::runtime_error);
  EXPECT_TRUE(finallyRan);
  EXPECT_FALSE(handlerRan);
}

TEST_F(ExceptionsTest, ThrownValuesStayRootedWhileInFlight) {
  CWeakRef* thrownStruct = nullptr;
  CWeakRef* arrayElement = nullptr;
  auto collectAll = [] {
    Collect(0);
    Collect(4);
  };
  Exception_TryCatch(
      [&] {
        Exception_TryFinally(
            [&] {
              Value v;
              XevObjectBase* s = RValue_SetNewPlainObject(&v.v, 0);
              s->AddMemberString("tag", "kept");
              thrownStruct = Watch(s);
              Exception_Raise(&v.v);
            },
            collectAll);
      },
      [&](RValue* v) {
        collectAll();
        ASSERT_EQ(thrownStruct->m_pTarget, v->pObj);
        EXPECT_EQ(Member(v, "tag"), "kept");
      });
  // Once caught and done with, it goes.
  collectAll();
  EXPECT_EQ(thrownStruct->m_pTarget, nullptr);

  // An array in flight keeps its elements.
  Exception_TryCatch(
      [&] {
        Value array;
        XevObjectBase* element = NewStruct();
        RValue_InitObject(RValue_ArrayElementForWrite(&array.v, 2), element);
        arrayElement = Watch(element);
        Exception_Raise(&array.v);
      },
      [&](RValue* v) {
        collectAll();
        EXPECT_EQ(arrayElement->m_pTarget, v->pArr->m_pItems[2].pObj);
        EXPECT_NE(arrayElement->m_pTarget, nullptr);
      });
}

// --- runtime errors as exception structs ---

TEST_F(LoadedExceptionsTest, RuntimeErrorIsCaughtAsAnExceptionStruct) {
  g_CurrentEventType = 3;
  g_CurrentEventNumber = 0;
  g_CurrentEventAction = 0;
  static const char* const objects[] = {"obj_player"};
  SetObjectNames(objects, 1);
  g_CurrentEventObject = 0;

  ScriptFrame outer("qtx_Script_outer", 1, nullptr);
  outer.SetLine(3);
  XevObjectBase* firstPrototype = nullptr;
  int caught = 0;
  Exception_TryCatch(
      [&] {
        ScriptFrame inner("qtx_Script_inner", 7, nullptr);
        Error_Report("value was %d", 5);
      },
      [&](RValue* v) {
        ++caught;
        ASSERT_EQ(RValue_Kind(v), VALUE_OBJECT);
        XevObjectBase* e = v->pObj;
        EXPECT_STREQ(e->m_pClassName, "XevQTXException");
        EXPECT_EQ(Member(v, "message"), "value was 5");
        EXPECT_EQ(Member(v, "longMessage"), "ERROR in action number 1\nof  Step Event0 for object obj_player:\nvalue was 5\n");
        EXPECT_EQ(Member(v, "script"), "qtx_Script_inner");
        ASSERT_NE(e->FindMember("line"), nullptr);
        EXPECT_EQ(RValue_Kind(e->FindMember("line")), VALUE_REAL);
        EXPECT_EQ(e->FindMember("line")->val, 0.0);
        for (const char* name : {"message", "longMessage", "script", "line", "stacktrace"})
          EXPECT_EQ(e->FindMember(name)->flags, 0u) << name;
        RValue* stack = e->FindMember("stacktrace");
        ASSERT_EQ(RValue_Kind(stack), VALUE_ARRAY);
        ASSERT_EQ(RefArray_GetLength(stack->pArr), 2);
        EXPECT_EQ(Str(&stack->pArr->m_pItems[0]), "qtx_Script_inner (line 7)");
        EXPECT_EQ(Str(&stack->pArr->m_pItems[1]), "qtx_Script_outer (line 3)");

        // Its own prototype, with the struct text as "toString".
        XevObjectBase* p = e->m_pPrototype;
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->m_pClassName, "[[XevQTXException]]");
        EXPECT_EQ(p->m_kind, OBJECT_KIND_PROTOTYPE);
        EXPECT_EQ(p->m_pPrototype, nullptr);
        EXPECT_TRUE(p->m_flags & OBJFLAG_EXTENSIBLE);
        EXPECT_EQ(p->m_getOwnProperty, &Object_GetOwnProperty);
        RValue* toString = p->FindMember("toString");
        ASSERT_NE(toString, nullptr);
        EXPECT_EQ(toString->flags, 6u);
        ASSERT_TRUE(JS_IsCallable(toString));
        EXPECT_EQ(static_cast<CScriptRef*>(toString->pObj)->m_pNative, &Struct_ToStringRoutine);
        Value text;
        ASSERT_EQ(RValue_ToJSString(&text.v, v), 0);
        EXPECT_EQ(Str(&text.v).rfind("{ ", 0), 0u) << Str(&text.v);
        EXPECT_NE(Str(&text.v).find("message : \"value was 5\""), std::string::npos) << Str(&text.v);
        if (!firstPrototype)
          firstPrototype = p;
        else
          EXPECT_NE(p, firstPrototype);
      });
  EXPECT_EQ(g_pStackTrace, &outer.m_record);
  // A second error gets a prototype of its own.
  Exception_TryCatch([] { Error_Report("again"); }, [&](RValue*) { ++caught; });
  EXPECT_EQ(caught, 2);
  // A fatal report sets the error-occurred switch before it throws; the
  // catch takes the error, so the code around goes on.
  Exception_TryCatch([] { Error_ReportFatal(nullptr, "DoDiv :: Divide by zero"); }, [&](RValue*) { ++caught; });
  EXPECT_EQ(caught, 3);
  EXPECT_FALSE(g_fErrorOccurred);
}

// --- the dispatch with no interpreter handler ---

TEST_F(ExceptionsTest, UnhandledValuesAreReportedByTheirText) {
  g_ArrayIndexError.m_fOccurred = true;
  Value boom;
  RValue_SetString(&boom.v, "boom");
  Exception_Throw(&boom.v);
  EXPECT_TRUE(g_Exception.m_fPending);
  EXPECT_FALSE(g_Exception.m_fUnwinding);
  EXPECT_FALSE(g_ArrayIndexError.m_fOccurred);
  EXPECT_EQ(Str(&g_Exception.m_value), "boom");

  Value s;
  Struct_Create(&s.v);
  s.v.pObj->AddMemberString("callstack", "at frame");
  Exception_Throw(&s.v);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Unable to find a handler for exception boom\n",
                                                 "Unable to find a handler for exception { callstack : \"at frame\" "
                                                 "}\nat frame\n"}));
}

TEST_F(ExceptionsTest, ReferenceErrorsHaveTheirShapeAndNoText) {
  Error_ThrowReferenceError("nothing here");
  // No prototype, so no text: nothing is reported.
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(g_Exception.m_fPending);
  const RValue* v = &g_Exception.m_value;
  ASSERT_EQ(RValue_Kind(v), VALUE_OBJECT);
  XevObjectBase* e = v->pObj;
  EXPECT_STREQ(e->m_pClassName, "Error");
  EXPECT_EQ(e->m_pPrototype, nullptr);
  EXPECT_EQ(Member(v, "message"), "nothing here");
  EXPECT_EQ(Member(v, "name"), "ReferenceError");
  EXPECT_EQ(Member(v, "callstack"), "");
  EXPECT_EQ(e->FindMember("name")->flags, 0u);
  RValue* slot = e->FindOwnVariable(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->flags, 6u);
  ASSERT_EQ(RValue_Kind(slot), VALUE_OBJECT);
  EXPECT_EQ(slot->pObj->m_pPrototype, StructPrototype_Create());
  RValue* constructor = slot->pObj->FindMember("constructor");
  ASSERT_NE(constructor, nullptr);
  EXPECT_EQ(constructor->pObj, e);
  EXPECT_EQ(constructor->flags, 6u);
  // The current exception value keeps it alive.
  CWeakRef* w = Watch(e);
  Collect(0);
  Collect(4);
  EXPECT_EQ(w->m_pTarget, e);
}

TEST_F(LoadedExceptionsTest, UnhandledValuesLeaveAsNativeExceptions) {
  Value error;
  char* lines[1] = {nullptr};
  VM_MakeErrorException(&error.v, "m", "long m", "qtx_Script_s", 4, lines, 0);
  XevObjectBase* thrown = nullptr;
  Exception_TryCatch([&] { Exception_Throw(&error.v); }, [&](RValue* v) { thrown = v->pObj; });
  EXPECT_EQ(thrown, error.v.pObj);

  // Any other value is reported, and the report is thrown.
  Value boom;
  RValue_SetString(&boom.v, "boom");
  std::string message;
  Exception_TryCatch([&] { Exception_Throw(&boom.v); }, [&](RValue* v) { message = Member(v, "message"); });
  EXPECT_EQ(message, "Unable to find a handler for exception boom\n");
}

// --- interpreted try statements ---

TryRecord* g_frameTries = nullptr;
XevObjectBase* g_contextSelf = nullptr;
XevObjectBase* g_contextOther = nullptr;
alignas(16) uint8_t g_stack[512];
int g_findCalls = 0;

TEST_F(ExceptionsTest, TryRecordsOfTheRunningFrame) {
  XevObjectBase* selfAtTry = NewStruct();
  XevObjectBase* otherAtTry = NewStruct();
  g_contextSelf = selfAtTry;
  g_contextOther = otherAtTry;
  g_VMExceptionBridge.m_pRunningFrame = [](TryRecord* r, RValue* hookArgs) -> TryRecord** {
    r->m_pSelf = g_contextSelf;
    r->m_pOther = g_contextOther;
    r->m_stackOffset = static_cast<int32_t>(reinterpret_cast<uint8_t*>(hookArgs + 2) - g_stack);
    r->m_argCount = 3;
    r->m_argOffset = 400;
    return &g_frameTries;
  };
  g_VMExceptionBridge.m_pRunningTryList = [](XevObjectBase*** self, XevObjectBase*** other) -> TryRecord** {
    *self = &g_contextSelf;
    *other = &g_contextOther;
    return &g_frameTries;
  };

  GC_PushRoot(selfAtTry);
  const int32_t depth = GC_RootStackDepth();
  RValue* args = reinterpret_cast<RValue*>(g_stack + 64);
  args[0] = testvalues::Real(40);
  args[1] = testvalues::Real(-1);
  F_TryHook(nullptr, nullptr, nullptr, 2, args);
  args[0] = testvalues::Real(-1);
  args[1] = testvalues::Real(80);
  F_TryHook(nullptr, nullptr, nullptr, 2, args);
  args[0] = testvalues::Real(-1);
  args[1] = testvalues::Real(-1);
  F_TryHook(nullptr, nullptr, nullptr, 2, args);

  ASSERT_NE(g_frameTries, nullptr);
  TryRecord* neither = g_frameTries;
  TryRecord* finallyOnly = neither->m_pPrev;
  TryRecord* catchOnly = finallyOnly->m_pPrev;
  ASSERT_NE(catchOnly, nullptr);
  EXPECT_EQ(catchOnly->m_pPrev, nullptr);
  EXPECT_EQ(catchOnly->m_catchPosition, 40);
  EXPECT_EQ(catchOnly->m_finallyPosition, -1);
  EXPECT_EQ(catchOnly->m_stackOffset, 64 + 32);
  EXPECT_EQ(catchOnly->m_rootDepth, depth - 1);
  EXPECT_EQ(catchOnly->m_pSelf, selfAtTry);

  // The resume point: catch, else finally; a record with neither is skipped.
  EXPECT_EQ(TryRecord_ResumePosition(catchOnly), 40);
  EXPECT_EQ(TryRecord_ResumePosition(finallyOnly), 80);
  EXPECT_FALSE(Exception_ChooseHandler(neither, nullptr, g_stack));
  EXPECT_FALSE(g_Exception.m_fUnwinding);
  VMContext* context = reinterpret_cast<VMContext*>(&g_findCalls);
  EXPECT_TRUE(Exception_ChooseHandler(finallyOnly, context, g_stack));
  EXPECT_TRUE(g_Exception.m_fUnwinding);
  EXPECT_EQ(g_Exception.m_pHandlingContext, context);
  EXPECT_EQ(g_Exception.m_pResumeStack, g_stack + 96);
  EXPECT_EQ(g_Exception.m_pResumeArgs, g_stack + 400);
  EXPECT_EQ(g_Exception.m_resumeArgCount, 3);
  EXPECT_EQ(g_Exception.m_resumeRootDepth, depth - 1);

  // Unhooking pops the newest and gives the context its self and other.
  g_contextSelf = g_contextOther = nullptr;
  F_TryUnhook(nullptr, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(g_frameTries, finallyOnly);
  EXPECT_EQ(g_contextSelf, selfAtTry);
  EXPECT_EQ(g_contextOther, otherAtTry);
  TryRecord_FreeAll(&g_frameTries);
  EXPECT_EQ(g_frameTries, nullptr);
  F_TryUnhook(nullptr, nullptr, nullptr, 0, nullptr);  // none left: nothing
  GC_PopRoots(1);
}

TEST_F(ExceptionsTest, FinishCatchAndFinallyWithAnInterpreterHandler) {
  g_VMExceptionBridge.m_pFindHandler = [] {
    ++g_findCalls;
    g_Exception.m_fUnwinding = true;
    return true;
  };
  Value thrown;
  RValue_SetString(&thrown.v, "passing");
  RValue argument = thrown.v;
  F_Throw(nullptr, nullptr, nullptr, 1, &argument);
  EXPECT_EQ(g_findCalls, 1);
  EXPECT_TRUE(g_Exception.m_fPending);
  EXPECT_TRUE(Reports().empty());

  // A finally block passes a pending exception on, and hands it over.
  Value result;
  F_FinishFinally(&result.v, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(g_findCalls, 2);
  EXPECT_EQ(Str(&result.v), "passing");

  g_Exception.m_pHandlingContext = reinterpret_cast<VMContext*>(&g_findCalls);
  F_FinishCatch(nullptr, nullptr, nullptr, 0, nullptr);
  EXPECT_FALSE(g_Exception.m_fPending);
  EXPECT_EQ(g_Exception.m_pHandlingContext, nullptr);
  // Nothing pending: finally does nothing.
  Value untouched;
  F_FinishFinally(&untouched.v, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(g_findCalls, 2);
  EXPECT_EQ(RValue_Kind(&untouched.v), VALUE_UNDEFINED);
}

// --- exception_unhandled_handler ---

void HandlerReturnsThree(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 3.0); }
void SomeBuiltin(RValue*, CInstance*, CInstance*, int, RValue*) {}

TEST_F(ExceptionsTest, UnhandledHandlerIsReplacedAndRooted) {
  Value first, second, previous;
  RValue_InitObject(&first.v, Function_CreateNative(HandlerReturnsThree, 1, false));
  RValue_InitObject(&second.v, Function_CreateNative(HandlerReturnsThree, 1, false));
  XevObjectBase* f1 = first.v.pObj;
  XevObjectBase* f2 = second.v.pObj;

  RValue arg = first.v;
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(RValue_Kind(&previous.v), VALUE_UNDEFINED);
  EXPECT_EQ(g_UnhandledExceptionHandler.pObj, f1);
  EXPECT_TRUE(IsRoot(f1));

  arg = second.v;
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(previous.v.pObj, f1);
  EXPECT_FALSE(IsRoot(f1));
  EXPECT_TRUE(IsRoot(f2));

  arg = testvalues::Undef();
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(previous.v.pObj, f2);
  EXPECT_EQ(RValue_Kind(&g_UnhandledExceptionHandler), VALUE_UNDEFINED);
  EXPECT_FALSE(IsRoot(f2));
  EXPECT_TRUE(Reports().empty());

  // Bad arguments are reported and installed all the same.
  XevObjectBase* plain = NewStruct();
  RValue_InitObject(&arg, plain);
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(g_UnhandledExceptionHandler.pObj, plain);
  EXPECT_TRUE(IsRoot(plain));
  arg = testvalues::Real(99999);
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(previous.v.pObj, plain);
  EXPECT_FALSE(IsRoot(plain));
  EXPECT_EQ(RValue_Kind(&g_UnhandledExceptionHandler), VALUE_REAL);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"argument needs to be callable",
                                                 "attempting to call invalid function with script index 99999"}));

  // A builtin's index becomes a method value.
  Function_Add("exceptions_test_builtin", SomeBuiltin, 0);
  arg = testvalues::Real(g_BuiltinFunctionCount - 1);
  F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(Reports().size(), 2u);
  ASSERT_TRUE(JS_IsCallable(&g_UnhandledExceptionHandler));
  EXPECT_EQ(static_cast<CScriptRef*>(g_UnhandledExceptionHandler.pObj)->m_pNative, &SomeBuiltin);
  EXPECT_TRUE(IsRoot(g_UnhandledExceptionHandler.pObj));
}

// --- uncaught exceptions end the game ---

void RouteConsoleToStderr() { g_fOutputDebugString = true; }

// The outermost native frame: what nobody caught goes to the unhandled path.
template <typename Body>
void RunTopLevel(Body body) {
  try {
    body();
  } catch (XevQTXException& e) {
    Error_UnhandledException(XevQTXException::GetValue(&e));
  }
}

void SetUpLoadedGame() {
  MemoryManager::Init();
  Run_MarkMainThread();
  if (!g_pGlobalObject) GlobalObject_Create(0);
  g_fHeadless = true;
  Variable_SetNamesLoaded(true);
  g_CurrentEventType = 0;
  static const char* const objects[] = {"obj_m"};
  SetObjectNames(objects, 1);
  g_CurrentEventObject = 0;
  RouteConsoleToStderr();
}

void UncaughtRuntimeError() {
  SetUpLoadedGame();
  RunTopLevel([] {
    ScriptFrame frame("qtx_Script_failing", 0, nullptr);
    frame.SetLine(12);
    Error_Report("broken");
  });
  exit(99);
}

void UncaughtWithHandler() {
  SetUpLoadedGame();
  RValue handler, previous;
  handler.flags = previous.flags = 0;
  RValue_InitObject(&handler, Function_CreateNative(HandlerReturnsThree, 1, false));
  RValue_InitUndefined(&previous);
  F_ExceptionUnhandledHandler(&previous, nullptr, nullptr, 1, &handler);
  RunTopLevel([] { ThrowText("over"); });
  exit(99);
}

TEST(UncaughtExceptionDeathTest, ReportBetweenRulesThenExitCodeOne) {
  const std::string rule(92, '#');
  EXPECT_EXIT(UncaughtRuntimeError(), ::testing::ExitedWithCode(1),
              rule + "\nERROR in action number 1\nof Create Event for object obj_m:\nbroken\n" + rule +
                  "\nqtx_Script_failing \\(line 12\\)\n");
}

TEST(UncaughtExceptionDeathTest, InstalledHandlerDecidesTheExitCode) {
  EXPECT_EXIT(UncaughtWithHandler(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
