// try/catch and throw in game code, statements of a script-file body, stub
// scripts and the engine's stubs of builtins it does not have yet.
#include <string>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "game/qtx/Script.h"
#include "support/GameFolders.h"

QTX_GLOBAL(test_statements_saw_binding);
QTX_SCRIPT_FILE(qtx_try_stub_test)
QTX_FILE_STATEMENTS { test_statements_saw_binding = variable_global_exists("test_thrower"); }

QTX_DECLARE_SCRIPT(test_not_written_yet)
QTX_STUB_SCRIPT(test_not_written_yet)

QTX_SCRIPT(test_thrower) {
  Throw(arg(0));
  return V();
}

// try { test_thrower(value) or value + 1 } catch (e) { return e }: the
// thrown value, or the error struct of the runtime error.
QTX_SCRIPT(test_try) {
  V caught = "nothing";
  V after = 0;
  Try(
      [&] {
        if (arg(1)) {
          V r = arg(0) + 1;  // undefined + 1: a runtime error
        } else {
          call(qtx_Script_test_thrower, arg(0));
        }
        after = 1;
      },
      [&](const V& e) { caught = e; });
  return array(caught, after, self());
}

// draw_circle_color is one of the engine's stubs until the drawing builtins
// land; any other name of the stub list without a test stand-in does as
// well.
QTX_BUILTIN(draw_circle_color)
QTX_SCRIPT(test_calls_missing) { return draw_circle_color(1, 2); }
QTX_SCRIPT(test_calls_stub) { return test_not_written_yet(arg(0), 5); }

namespace {

class QtxTryStubTest : public GameFoldersTest {};

TEST_F(QtxTryStubTest, ThrownValuesAndRuntimeErrorsReachTheCatchWithTheStackBack) {
  XevObjectBase* caller = NewStruct();
  GC_AddRoot(caller);
  const V r = Script("test_try", {V("boom"), V(false)}, caller);
  EXPECT_EQ(Text(r[0]), "boom");
  EXPECT_EQ(r[1].Num(), 0);                 // the body stopped at the throw
  EXPECT_EQ(qtx::Raw(r[2])->pObj, caller);  // self given back
  EXPECT_EQ(g_pStackTrace, nullptr);

  const V e = Script("test_try", {V(), V(true)}, caller);
  EXPECT_EQ(RValue_Kind(qtx::Raw(e[0])), VALUE_OBJECT);  // the error's exception struct
  EXPECT_EQ(e[1].Num(), 0);
  EXPECT_FALSE(Reports().empty());
  EXPECT_EQ(g_pStackTrace, nullptr);

  // Uncaught, the throw leaves the game function.
  EXPECT_THROW(Script("test_thrower", {V(3.0)}), XevQTXException);
}

TEST_F(QtxTryStubTest, FileStatementsRunBeforeTheBindings) {
  EXPECT_FALSE(static_cast<bool>(Global("test_statements_saw_binding")));
  EXPECT_TRUE(FunctionValue_IsCallable(qtx::Raw(Global("test_thrower"))));
}

TEST_F(QtxTryStubTest, MissingBuiltinsAndStubScriptsAreLoggedNoOpsUnlessAStandInAnswers) {
  EXPECT_TRUE(Script("test_calls_missing").IsUndefined());
  EXPECT_NE(ConsoleText().find("draw_circle_color is not built yet: the call does nothing and returns undefined\n"),
            std::string::npos);
  EXPECT_TRUE(Script("test_calls_stub", {V(2.0)}).IsUndefined());
  EXPECT_NE(ConsoleText().find("stub script test_not_written_yet\n"), std::string::npos);
  EXPECT_TRUE(Reports().empty());

  qtx::SetStubStandIn("test_not_written_yet", [] { return qtx::arg(0) * qtx::arg(1); });
  EXPECT_EQ(Script("test_calls_stub", {V(2.0)}).Num(), 10);
  qtx::SetStubStandIn("test_not_written_yet", nullptr);
  EXPECT_TRUE(Script("test_calls_stub", {V(2.0)}).IsUndefined());
}

}  // namespace
