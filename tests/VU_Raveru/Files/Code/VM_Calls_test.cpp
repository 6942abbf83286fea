#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

namespace {

constexpr int32_t kLocal = 100050;
constexpr int16_t kArgumentScope = -15;

// Stores 1..5 in the global, self, local and argument scopes and reads each
// back; the sum of the reads is the result.
TEST_F(VMTest, PushAndPopAtEveryScope) {
  datafile::DataFileWriter w;
  uint32_t g = w.AddVariable("g_total");
  uint32_t s = w.AddVariable("s_field", -1);
  Bytecode b;
  b.PushDouble(1); b.Conv(0, 5); b.PopVariable(g, -5, Bytecode::kVar);
  b.PushDouble(2); b.Conv(0, 5); b.PopVariable(s, -1, Bytecode::kVar);
  b.PushDouble(3); b.Conv(0, 5); b.PopRef(kLocal, -7, Bytecode::kVar);
  b.PushInt(4); b.PopVariable(s, -8, Bytecode::kInt);  // -8 writes self
  b.PushVariable(g, -5);
  b.PushVariable(s, -1);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.PushRef(kLocal, -7);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.PushVariable(s, -8);  // no local of that id: self
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.Ret(5);
  w.AddScript("scopes", static_cast<int32_t>(w.AddCode("scopes", b, 2)));
  ASSERT_TRUE(Load(w));
  RValue holder;
  holder.flags = 0;
  RValue_InitUndefined(&holder);
  XevObjectBase* self = RValue_SetNewPlainObject(&holder);
  GC_AddRoot(self);
  RValue r = Run(0, {}, self);
  EXPECT_EQ(RValue_ToReal(&r), 1 + 4 + 3 + 4);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(VMTest, ArgumentsReadUndefinedPastTheCount) {
  datafile::DataFileWriter w;
  Bytecode b;
  int32_t argument0 = VMTest::Argument0();
  ASSERT_GE(argument0, 0);
  b.PushRef(argument0 + 1, kArgumentScope);  // argument1
  b.Ret(5);
  w.AddScript("arg1", static_cast<int32_t>(w.AddCode("arg1", b)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0, {Real(7), Real(9)});
  EXPECT_EQ(RValue_ToReal(&r), 9);
  r = Run(0, {Real(7)});
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
}

// fib(n) calling itself through the script index.
void AddFib(datafile::DataFileWriter& w, int32_t slot) {
  Bytecode b;
  int32_t argument0 = VMTest::Argument0();
  b.PushRef(argument0, kArgumentScope);
  b.PushDouble(2);
  b.Set(Bytecode::kLess, 0, 5);
  uint32_t toRecurse = b.Branch(Bytecode::kOpBranchFalse);
  b.PushRef(argument0, kArgumentScope);
  b.Ret(5);
  b.Patch(toRecurse, static_cast<int32_t>(b.Size()));
  b.PushRef(argument0, kArgumentScope);
  b.PushDouble(1);
  b.Op(Bytecode::kOpSub, 0, 5);
  b.CallIndex(100000 + slot, 1);
  b.PushRef(argument0, kArgumentScope);
  b.PushDouble(2);
  b.Op(Bytecode::kOpSub, 0, 5);
  b.CallIndex(100000 + slot, 1);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.Ret(5);
  w.AddScript("fib", static_cast<int32_t>(w.AddCode("fib", b, 0, 1)));
}

TEST_F(VMTest, CallsOfBuiltinsScriptsAndFunctionValues) {
  datafile::DataFileWriter w;
  AddFib(w, 0);
  uint32_t sum = w.AddFunction("vm_test_sum");
  // script 1: vm_test_sum(2, 3) + script 2() + fib via a function value.
  Bytecode b;
  b.PushDouble(3); b.Conv(0, 5);
  b.PushDouble(2); b.Conv(0, 5);
  b.Call(sum, 2);
  b.CallIndex(100002, 0);  // falls off its end: real 0
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.PushDouble(10); b.Conv(0, 5);     // argument 0
  b.PushImmediate(-1); b.Conv(2, 5);  // the value below: a number, self stays
  b.PushInt(100000); b.Conv(2, 5);    // the function: fib by its index
  b.CallValue(1);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.Ret(5);
  w.AddScript("caller", static_cast<int32_t>(w.AddCode("caller", b)));
  Bytecode empty;
  empty.PushInt(1);
  empty.Popz(Bytecode::kInt);
  w.AddScript("falls_off", static_cast<int32_t>(w.AddCode("falls_off", empty)));
  // script 3: exit gives undefined; script 4 returns it.
  Bytecode exits;
  exits.Exit();
  w.AddScript("exits", static_cast<int32_t>(w.AddCode("exits", exits)));
  Bytecode callsExit;
  callsExit.CallIndex(100003, 0);
  callsExit.Ret(5);
  w.AddScript("calls_exit", static_cast<int32_t>(w.AddCode("calls_exit", callsExit)));
  ASSERT_TRUE(Load(w));

  RValue r = Run(0, {Real(20)});
  EXPECT_EQ(RValue_ToReal(&r), 6765);
  r = Run(1);
  EXPECT_EQ(RValue_ToReal(&r), 5 + 0 + 55);
  r = Run(4);
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(VMTest, DeepRecursionGrowsTheStack) {
  datafile::DataFileWriter w;
  // depth(n): n <= 0 ? 0 : depth(n - 1) + 1, with a local to keep per frame.
  int32_t argument0 = VMTest::Argument0();
  Bytecode b;
  b.PushRef(argument0, kArgumentScope);
  b.PushDouble(0);
  b.Set(Bytecode::kLessEqual, 0, 5);
  uint32_t toRecurse = b.Branch(Bytecode::kOpBranchFalse);
  b.PushDouble(0); b.Conv(0, 5);
  b.Ret(5);
  b.Patch(toRecurse, static_cast<int32_t>(b.Size()));
  b.PushRef(argument0, kArgumentScope);
  b.PushDouble(1);
  b.Op(Bytecode::kOpSub, 0, 5);
  b.CallIndex(100000, 1);
  b.PushDouble(1);
  b.Op(Bytecode::kOpAdd, 0, 5);
  b.Ret(5);
  w.AddScript("depth", static_cast<int32_t>(w.AddCode("depth", b, 0, 1)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0, {Real(2000)});  // far beyond one 32 KB block
  EXPECT_EQ(RValue_ToReal(&r), 2000);
}

// try { throw "boom" } catch (e) { return e } with the throw coming from
// @@throw@@ (interpreted) or from a native builtin that raises.
TEST_F(VMTest, TryAndCatchAcrossInterpretedAndNativeFrames) {
  for (const char* thrower : {"@@throw@@", "vm_test_raise"}) {
    datafile::DataFileWriter w;
    uint32_t hook = w.AddFunction("@@try_hook@@");
    uint32_t unhook = w.AddFunction("@@try_unhook@@");
    uint32_t finish = w.AddFunction("@@finish_catch@@");
    uint32_t raise = w.AddFunction(thrower);
    Bytecode inner;  // script 1: throws its argument through a native call
    int32_t argument0 = VMTest::Argument0();
    inner.PushRef(argument0, kArgumentScope);
    inner.Call(raise, 1);
    inner.Ret(5);
    Bytecode b;
    b.PushInt(-1); b.Conv(2, 5);  // finally position
    uint32_t catchAt = b.PushInt(0);
    b.Conv(2, 5);
    b.Call(hook, 2);
    b.Popz(5);
    b.PushString(w.AddString("boom")); b.Conv(6, 5);
    b.CallIndex(100001, 1);
    b.Popz(5);
    b.Call(unhook, 0);
    b.Popz(5);
    b.PushString(w.AddString("not thrown")); b.Conv(6, 5);
    b.Ret(5);
    int32_t handler = static_cast<int32_t>(b.Size());
    b.Call(finish, 0);  // the exception value stays below its result
    b.Popz(5);
    b.Ret(5);
    // Patch the catch position operand.
    std::vector<uint8_t> bytes = b.Bytes();
    memcpy(&bytes[catchAt + 4], &handler, 4);
    Bytecode patched;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      uint32_t word;
      memcpy(&word, &bytes[i], 4);
      patched.Emit(word);
    }
    datafile::CodeEntry entry;
    entry.name = "catcher";
    entry.bytes = bytes;
    entry.functionRefs = b.FunctionRefs();
    w.AddScript("catcher", static_cast<int32_t>(w.AddCode(entry)));
    w.AddScript("inner", static_cast<int32_t>(w.AddCode("inner", inner, 0, 1)));
    ASSERT_TRUE(Load(w));
    RValue r = Run(0);
    ASSERT_EQ(RValue_Kind(&r), VALUE_STRING) << thrower;
    EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "boom") << thrower;
    RValue_Destroy(&r);
    EXPECT_FALSE(g_Exception.m_fUnwinding);
    EXPECT_EQ(g_pVMExec, nullptr);
  }
}

TEST_F(VMTest, ANativeExceptionWithoutInterpretedTryGoesOutwards) {
  datafile::DataFileWriter w;
  uint32_t raise = w.AddFunction("vm_test_raise");
  Bytecode b;
  b.PushDouble(4); b.Conv(0, 5);
  b.Call(raise, 1);
  b.Ret(5);
  w.AddScript("raises", static_cast<int32_t>(w.AddCode("raises", b)));
  ASSERT_TRUE(Load(w));
  bool caught = false;
  try {
    Run(0);
  } catch (XevQTXException& e) {
    caught = RValue_ToReal(XevQTXException::GetValue(&e)) == 4;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(g_pVMExec, nullptr);  // the context was unlinked
}

TEST_F(VMTest, WithBlockOverAStructSwitchesSelf) {
  datafile::DataFileWriter w;
  uint32_t field = w.AddVariable("field", -1);
  Bytecode b;
  // with (argument0) field = 8; then self.field (outside) = 1; return arg.field + self.field
  int32_t argument0 = VMTest::Argument0();
  b.PushRef(argument0, kArgumentScope);
  uint32_t enter = b.Branch(Bytecode::kOpPushEnv | 0);
  uint32_t body = b.PushDouble(8);
  b.Conv(0, 5);
  b.PopVariable(field, -1, Bytecode::kVar);
  uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(body));
  b.Patch(enter, static_cast<int32_t>(leave));
  b.PushDouble(1); b.Conv(0, 5);
  b.PopVariable(field, -1, Bytecode::kVar);
  b.PushRef(argument0, kArgumentScope);
  b.PushImmediate(-9);
  b.PushVariable(field, -1, Bytecode::kRefNoIndex);  // scope popped: -9, target below
  b.PushVariable(field, -1);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.Ret(5);
  w.AddScript("with", static_cast<int32_t>(w.AddCode("with", b)));
  ASSERT_TRUE(Load(w));
  RValue holder, target;
  holder.flags = target.flags = 0;
  RValue_InitUndefined(&holder);
  RValue_InitUndefined(&target);
  XevObjectBase* self = RValue_SetNewPlainObject(&holder);
  XevObjectBase* other = RValue_SetNewPlainObject(&target);
  GC_AddRoot(self);
  GC_AddRoot(other);
  CScript* script = Script_Get(0);
  ASSERT_NE(script, nullptr);
  // Mark the pushenv as the value form in the loaded code.
  uint8_t* code = script->GetCode()->m_pVM->m_pCode;
  code[enter + 2] |= 0x80;  // bit 23 of the pushenv word
  RValue r = Run(0, {target}, self);
  EXPECT_EQ(RValue_ToReal(&r), 9);
  RValue* inside = other->FindOwnVariable(Variable_FindUser("field"));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(RValue_ToReal(inside), 8);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// The selves a with block's body saw, in order.
std::vector<XevObjectBase*>& SeenSelves() {
  static std::vector<XevObjectBase*> seen;
  return seen;
}

// with (object 0) over two and three instances: the interpreter visits two
// targets from the first, three from the last; compiled code's iterator
// visits from the last collected in both cases.
TEST_F(VMTest, WithBlocksOverTwoTargetsRunTheFirstFirst) {
  if (Function_FindBuiltin("vm_test_note_self") < 0)
    Function_Add("vm_test_note_self", [](RValue*, CInstance* self, CInstance*, int, RValue*) {
      SeenSelves().push_back(reinterpret_cast<XevObjectBase*>(self));
    }, 0);
  datafile::DataFileWriter w;
  uint32_t note = w.AddFunction("vm_test_note_self");
  Bytecode b;
  b.PushImmediate(0);
  uint32_t enter = b.Branch(Bytecode::kOpPushEnv);
  uint32_t body = b.Call(note, 0);
  b.Popz(5);
  uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(body));
  b.Patch(enter, static_cast<int32_t>(leave));
  b.Exit();
  w.AddScript("with_all", static_cast<int32_t>(w.AddCode("with_all", b)));
  ASSERT_TRUE(Load(w));
  Object_ResetTable();
  InstanceLists_Reset();
  Object_Add(0, "obj_target", 0, -1);
  std::vector<XevObjectBase*> made;
  for (int32_t count : {2, 3}) {
    while (static_cast<int32_t>(made.size()) < count) {
      CInstance* inst = new CInstance(0, 0, 100001 + static_cast<int32_t>(made.size()), 0, true);
      inst->m_instFlags |= INSTFLAG_CREATE_STARTED;
      InstanceIdMap_Add(inst);
      RoomList_Add(inst);
      InstanceArray_Add(inst);
      made.push_back(reinterpret_cast<XevObjectBase*>(inst));
    }
    std::vector<XevObjectBase*> lastFirst(made.rbegin(), made.rend());
    std::vector<XevObjectBase*> interpreted = count == 2 ? made : lastFirst;
    SeenSelves().clear();
    Run(0);
    EXPECT_EQ(SeenSelves(), interpreted) << count;

    std::vector<XevObjectBase*> compiled;
    WithIterator it;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    RValue target = Real(0);
    ASSERT_EQ(WithIterator_Begin(&it, &self, &other, &target), count);
    do compiled.push_back(reinterpret_cast<XevObjectBase*>(self));
    while (WithIterator_Next(&it, &self));
    WithIterator_End(&it, &self, &other);
    EXPECT_EQ(compiled, lastFirst) << count;
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
  InstanceLists_Reset();
  Object_ResetTable();
}

// An inner run whose only try record has neither catch nor finally leaves
// the exception to the outer run's catch, through the interpreter's own
// unwinding: nothing passes natively through the code between the runs.
TEST_F(VMTest, AHandlerSearchGoesOnToOuterRuns) {
  static bool escaped;
  escaped = false;
  if (Function_FindBuiltin("vm_test_guarded_run") < 0)
    Function_Add("vm_test_guarded_run", [](RValue*, CInstance* self, CInstance* other, int, RValue*) {
      RValue result;
      result.flags = 0;
      RValue_InitUndefined(&result);
      try {
        Script_Run(100001, self, other, 0, &result, nullptr);
      } catch (XevQTXException&) {
        escaped = true;
      }
      RValue_Destroy(&result);
    }, 0);
  datafile::DataFileWriter w;
  uint32_t hook = w.AddFunction("@@try_hook@@");
  uint32_t finish = w.AddFunction("@@finish_catch@@");
  uint32_t guarded = w.AddFunction("vm_test_guarded_run");
  uint32_t raise = w.AddFunction("vm_test_raise");
  Bytecode outer;
  uint32_t catchAt = EmitTryHook(outer, hook);
  outer.Call(guarded, 0);
  outer.Popz(5);
  outer.PushString(w.AddString("not thrown")); outer.Conv(6, 5);
  outer.Ret(5);
  int32_t handler = static_cast<int32_t>(outer.Size());
  outer.Call(finish, 0);
  outer.Popz(5);
  outer.Ret(5);
  w.AddScript("outer", static_cast<int32_t>(w.AddCode(CodeWithCatch("outer", outer, catchAt, handler))));
  Bytecode inner;  // a try record with neither position, then a raise
  uint32_t neither = EmitTryHook(inner, hook);
  inner.PushString(w.AddString("boom")); inner.Conv(6, 5);
  inner.Call(raise, 1);
  inner.Ret(5);
  w.AddScript("inner", static_cast<int32_t>(w.AddCode(CodeWithCatch("inner", inner, neither, -1))));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_FALSE(escaped);
  ASSERT_EQ(RValue_Kind(&r), VALUE_STRING);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "boom");
  RValue_Destroy(&r);
  EXPECT_FALSE(g_Exception.m_fUnwinding);
}

// pop.i.v through a write-mode reference (bit 28) clears bit 1 of the
// value's flags; a plain reference keeps them.
TEST_F(VMTest, AWriteModePopClearsBitOneOfTheValueFlags) {
  datafile::DataFileWriter w;
  uint32_t source = w.AddVariable("source", -1);
  uint32_t plain = w.AddVariable("plain", -1);
  uint32_t written = w.AddVariable("written", -1);
  Bytecode b;
  b.PushImmediate(0);
  b.PushVariable(source, -1);
  b.PopVariable(plain, -1, Bytecode::kVar, Bytecode::kRefScopeInWord);
  b.PushImmediate(0);
  b.PushVariable(source, -1);
  b.PopVariable(written, -1, Bytecode::kVar, Bytecode::kRefScopeInWord | Bytecode::kRefWriteMode);
  b.Exit();
  // Both pops take the value first (type 1 = int, type 2 = variable).
  std::vector<uint8_t> bytes = b.Bytes();
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    if (bytes[i + 3] == Bytecode::kOpPop) bytes[i + 2] = 0x52;
  datafile::CodeEntry entry;
  entry.name = "flags";
  entry.bytes = bytes;
  entry.variableRefs = b.VariableRefs();
  w.AddScript("flags", static_cast<int32_t>(w.AddCode(entry)));
  ASSERT_TRUE(Load(w));
  RValue holder;
  holder.flags = 0;
  RValue_InitUndefined(&holder);
  XevObjectBase* self = RValue_SetNewPlainObject(&holder);
  GC_AddRoot(self);
  self->AddMemberReal(Variable_FindUser("source"), 5, RVFLAG_MEMBER_DEFAULT);
  Run(0, {}, self);
  for (const char* name : {"plain", "written"}) {
    RValue* slot = self->FindOwnVariable(Variable_FindUser(name));
    ASSERT_NE(slot, nullptr) << name;
    ASSERT_EQ(RValue_Kind(slot), VALUE_ARRAY) << name;
    const RValue& element = slot->pArr->m_pItems[0];
    EXPECT_EQ(element.val, 5) << name;
    EXPECT_EQ(element.flags, std::string(name) == "plain" ? RVFLAG_MEMBER_DEFAULT : RVFLAG_MEMBER_DEFAULT & ~2u)
        << name;
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// Version 14 bytecode: push.d 2, push.d 3, old add (0x08), old conv.d.v
// (0x03), old ret.v (0x9D) runs after the loader's one translation.
TEST_F(VMTest, OldBytecodeRunsAfterTranslation) {
  datafile::DataFileWriter w;
  w.General().version = 14;
  Bytecode b;
  b.PushDouble(2);
  b.PushDouble(3);
  b.Emit(Bytecode::Word(0x08, 0, 0, 0));
  b.Emit(Bytecode::Word(0x03, 0, 5, 0));
  b.Emit(Bytecode::Word(0x9D, 5, 0, 0));
  w.AddScript("old", static_cast<int32_t>(w.AddCode("old", b)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 5);
  r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 5);
}

}  // namespace
