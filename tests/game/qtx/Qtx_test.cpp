// The helper layer of game code: frames and the script stack, variables by
// name record with the array read and write paths, calls of every kind and
// with-statements, run through the engine like the game's own functions.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "game/qtx/Script.h"
#include "support/GameCode.h"

namespace {
std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}
}  // namespace

QTX_SCRIPT_FILE(qtx_helpers_test)
QTX_GLOBAL(test_grid);
QTX_GLOBAL(test_copy);
QTX_GLOBAL(test_never_set);
QTX_SELF(test_mark);
QTX_BUILTIN_VAR(fps);
QTX_DECLARE_SCRIPT(test_inner)

// Records the script stack, innermost first.
QTX_SCRIPT(test_inner) {
  for (StackTraceRecord* r = g_pStackTrace; r; r = r->m_pPrev) Seen().push_back(r->m_pName);
  return arg(0) * 2;
}

QTX_SCRIPT(test_outer) { return test_inner(arg(0) + 1) + argument_count(); }

// Writes an element of a global grid, copying the array that another
// variable shares, and reads it back.
QTX_SCRIPT(test_grid_write) {
  test_copy = test_grid;
  test_grid[1][2] = arg(0);
  return test_grid[1][2];
}

QTX_SCRIPT(test_read_outside) { return test_grid[0][9]; }
QTX_SCRIPT(test_read_unset) { return test_never_set; }

// with (target) marks each visited self, then self is the caller again.
QTX_SCRIPT(test_with) {
  QTX_WITH(arg(0)) { test_mark = self(); }
  return self();
}

// A local array grows by writes; call_value runs a method value.
QTX_SCRIPT(test_calls) {
  V list;
  list[2] = 7;
  V method = arg(0);
  return call_value(method, list[2], array_length(list));
}

QTX_SCRIPT(test_add) { return arg(0) + arg(1); }

// Two struct literals with a field each: new structs every time.
QTX_SCRIPT(test_struct) {
  V a = new_struct(), b = new_struct();
  dot(a, test_mark) = arg(0);
  dot(b, test_mark) = arg(0) + 1;
  return array(a, b);
}

// A builtin variable read, and a write that it refuses.
QTX_SCRIPT(test_builtin_read) { return fps; }
QTX_SCRIPT(test_builtin_write) {
  fps = 5;
  return V(1.0);
}

namespace {

class QtxTest : public GameCodeTest {};

TEST_F(QtxTest, DirectCallsPushTheirOwnRecordsAndMissingArgumentsAreUndefined) {
  Seen().clear();
  V r = Script("test_outer", {V(4.0)});
  EXPECT_EQ(r.Num(), 11);  // (4 + 1) * 2 + one argument
  ASSERT_GE(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0], "qtx_Script_test_inner");
  EXPECT_EQ(Seen()[1], "qtx_Script_test_outer");
  EXPECT_EQ(g_pStackTrace, nullptr);  // every record popped
  // Called without its argument, the inner script reads undefined and the
  // arithmetic's report is thrown to the caller (the game is loaded).
  EXPECT_THROW(Script("test_inner"), XevQTXException);
  EXPECT_FALSE(Reports().empty());
  EXPECT_EQ(g_pStackTrace, nullptr);  // unwinding popped the record
}

TEST_F(QtxTest, GlobalArraysCopyOnWriteAndReportReadsOutside) {
  // Arrays made by one scope and written by another.
  XevObjectBase* maker = NewStruct();
  GC_AddRoot(maker);
  XevObjectBase* writer = NewStruct();
  GC_AddRoot(writer);
  g_pCurrentSelf = maker;
  V column = Zeros(3);
  V grid;
  RValue_ArraySet(Raw(grid), Raw(column), maker, 0);
  RValue_ArraySet(Raw(grid), Raw(column), maker, 1);
  g_pCurrentSelf = nullptr;
  SetGlobal("test_grid", grid);
  EXPECT_EQ(Script("test_grid_write", {V(5.0)}, writer).Num(), 5);
  // The array shared with test_copy was copied before the write.
  V copy = Global("test_copy");
  RValue* inner = RValue_ArrayElementOrNull(Raw(copy), 1);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(At(Of(*inner), 2), 0);
  EXPECT_TRUE(Reports().empty());

  EXPECT_THROW(Script("test_read_outside"), XevQTXException);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "index out of bounds request 9 maximum size is 3");
  Reports().clear();
  EXPECT_THROW(Script("test_read_unset"), XevQTXException);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("global variable name 'test_never_set'"), std::string::npos);
}

TEST_F(QtxTest, WithVisitsItsTargetAndGivesSelfBack) {
  XevObjectBase* target = NewStruct();
  GC_AddRoot(target);
  XevObjectBase* caller = NewStruct();
  GC_AddRoot(caller);
  V t;
  RValue_InitObject(Raw(t), target);
  V back = Script("test_with", {t}, caller);
  EXPECT_EQ(Raw(back)->pObj, caller);
  RValue* mark = target->FindOwnVariable(Variable_Find("test_mark"));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->pObj, target);
  EXPECT_EQ(caller->FindOwnVariable(Variable_Find("test_mark")), nullptr);
}

TEST_F(QtxTest, MethodValuesAndScriptReferencesAreCalled) {
  V add = Global("test_add");  // bound by the file body
  EXPECT_EQ(Script("test_calls", {add}).Num(), 10);  // 7 + length 3
  V byIndex(static_cast<double>(Script_FindByName("test_add")));
  EXPECT_EQ(Script("test_calls", {byIndex}).Num(), 10);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(QtxTest, StructLiteralsAreNewStructsWithTheirOwnFields) {
  V pair = Script("test_struct", {V(3.0)});
  const RValue* a = RValue_ArrayElementOrNull(qtx::Raw(pair), 0);
  const RValue* b = RValue_ArrayElementOrNull(qtx::Raw(pair), 1);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(RValue_Kind(a), VALUE_OBJECT);
  EXPECT_NE(a->pObj, b->pObj);
  EXPECT_EQ(RValue_ToReal(a->pObj->FindOwnVariable(Variable_Find("test_mark"))), 3);
  EXPECT_EQ(RValue_ToReal(b->pObj->FindOwnVariable(Variable_Find("test_mark"))), 4);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(QtxTest, BuiltinVariablesReadAndRefuseReadOnlyWrites) {
  EXPECT_EQ(fps.Id(), Variable_BuiltIn_Find("fps"));  // resolved at link-up
  EXPECT_EQ(Script("test_builtin_read").Kind(), VALUE_REAL);
  EXPECT_TRUE(Reports().empty());
  EXPECT_THROW(Script("test_builtin_write"), XevQTXException);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "unable to set built in variable fps\n");
}

}  // namespace
