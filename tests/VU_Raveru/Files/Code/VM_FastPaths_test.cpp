// The run loop's direct forms: script calls and returns, local slot
// caches, fused instruction runs and array elements of locals, checked
// against what the handlers do.
#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"

namespace {

constexpr int32_t kX = 100060;
constexpr int32_t kY = 100061;
constexpr int16_t kLocalScope = -7;
constexpr int16_t kArgScope = -13;  // id: levels << 8 | position

int g_stops = 0;

class VMFastTest : public VMTest {
 protected:
  void SetUp() override {
    VMTest::SetUp();
    g_stops = 0;
    VM_ResetBreakpoints();
    g_fVMBreakpointsLifted = false;
    g_pVMPauseLoop = [] { ++g_stops; };
    if (Function_FindBuiltin("vm_test_closure") < 0) {
      // A function value of script argument0 whose scope is the running
      // code's locals.
      Function_Add("vm_test_closure", [](RValue* r, CInstance*, CInstance*, int, RValue* args) {
        Method_FromFunctionIndex(r, 100000 + RValue_ToInt32(&args[0]));
        auto* function = static_cast<CScriptRef*>(r->pObj);
        XevObjectBase* locals = static_cast<VMContext*>(g_pVMExec)->m_pLocals;
        RValue_InitObject(&function->m_scope, locals);
        GC_WriteBarrier(function, locals);
      }, 1);
    }
  }
  void TearDown() override {
    g_pVMPauseLoop = nullptr;
    VM_ResetBreakpoints();
    VMTest::TearDown();
  }
  static uint32_t* CodeWord(int32_t n, uint32_t offset) {
    CCode* code = g_ppScripts[n]->GetCode();
    return reinterpret_cast<uint32_t*>(code->m_pVM->m_pCode + code->m_offset + offset);
  }
  uint32_t m_enter = 0;
  double RunReal(int32_t n, std::vector<RValue> args = {}) {
    RValue r = Run(n, std::move(args));
    double d = RValue_ToReal(&r);
    RValue_Destroy(&r);
    return d;
  }
};

void StoreReal(Bytecode& b, double d, int32_t id) {
  b.PushDouble(d);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.PopRef(id, kLocalScope, Bytecode::kVar);
}

// x = 1, read once so that its slot is cached, then the store of the
// middle part, then x read again (plus y when given): the caller must see
// its own x.
TEST_F(VMFastTest, LocalStoresInCalleesWithBlocksAndClosuresLeaveTheCallersSlotsRight) {
  datafile::DataFileWriter w;
  uint32_t closure = w.AddFunction("vm_test_closure");
  // script 0, nested(n): x = n; if (n > 0) y = nested(n - 1) else y = 0;
  // return y * 10 + x, so nested(3) is 123 when every level keeps its x.
  {
    Bytecode b;
    b.PushRef(0, kArgScope);
    b.PopRef(kX, kLocalScope, Bytecode::kVar);
    b.PushRef(kX, kLocalScope);
    b.PushDouble(0);
    b.Set(Bytecode::kGreater, Bytecode::kDouble, Bytecode::kVar);
    uint32_t leaf = b.Branch(Bytecode::kOpBranchFalse);
    b.PushRef(kX, kLocalScope);
    b.PushDouble(1);
    b.Op(Bytecode::kOpSub, Bytecode::kDouble, Bytecode::kVar);
    b.CallIndex(100000, 1);
    b.PopRef(kY, kLocalScope, Bytecode::kVar);
    uint32_t join = b.Branch(Bytecode::kOpBranch);
    b.Patch(leaf, static_cast<int32_t>(b.Size()));
    StoreReal(b, 0, kY);
    b.Patch(join, static_cast<int32_t>(b.Size()));
    b.PushRef(kY, kLocalScope);
    b.PushDouble(10);
    b.Op(Bytecode::kOpMul, Bytecode::kDouble, Bytecode::kVar);
    b.PushRef(kX, kLocalScope);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.Ret(5);
    w.AddScript("nested", static_cast<int32_t>(w.AddCode("nested", b, 2, 1)));
  }
  // script 1: x = 1; x; with (argument0) { x = x + 4 } ; return x
  {
    Bytecode b;
    StoreReal(b, 1, kX);
    b.PushRef(kX, kLocalScope);
    b.Popz(Bytecode::kVar);
    b.PushRef(0, kArgScope);
    uint32_t enter = b.Branch(Bytecode::kOpPushEnv);
    uint32_t body = b.PushRef(kX, kLocalScope);
    b.PushDouble(4);
    b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kVar);
    b.PopRef(kX, kLocalScope, Bytecode::kVar);
    uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(body));
    b.Patch(enter, static_cast<int32_t>(leave));
    b.PushRef(kX, kLocalScope);
    b.Ret(5);
    w.AddScript("with", static_cast<int32_t>(w.AddCode("with", b, 1, 1)));
    m_enter = enter;
  }
  // script 2: x = 1; x; y = closure of script 3 called; return x * 100 + y
  {
    Bytecode b;
    StoreReal(b, 1, kX);
    b.PushRef(kX, kLocalScope);
    b.Popz(Bytecode::kVar);
    b.PushImmediate(-1);
    b.Conv(Bytecode::kInt, Bytecode::kVar);  // the value below: self stays
    b.PushDouble(3);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.Call(closure, 1);
    b.CallValue(0);
    b.PopRef(kY, kLocalScope, Bytecode::kVar);
    b.PushRef(kX, kLocalScope);
    b.PushDouble(100);
    b.Op(Bytecode::kOpMul, Bytecode::kDouble, Bytecode::kVar);
    b.PushRef(kY, kLocalScope);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.Ret(5);
    w.AddScript("outer", static_cast<int32_t>(w.AddCode("outer", b, 2)));
  }
  // script 3, the closure: x = 7; return x
  {
    Bytecode b;
    StoreReal(b, 7, kX);
    b.PushRef(kX, kLocalScope);
    b.Ret(5);
    w.AddScript("closure", static_cast<int32_t>(w.AddCode("closure", b, 1)));
  }
  ASSERT_TRUE(Load(w));
  // The pushenv takes the value form (bit 23).
  reinterpret_cast<uint8_t*>(CodeWord(1, 0))[m_enter + 2] |= 0x80;

  for (int pass = 0; pass < 2; ++pass) {  // the second pass runs on warm caches
    EXPECT_EQ(RunReal(0, {Real(3)}), 123) << pass;
    RValue holder;
    holder.flags = 0;
    RValue_InitUndefined(&holder);
    XevObjectBase* target = RValue_SetNewPlainObject(&holder);
    GC_AddRoot(target);
    EXPECT_EQ(RunReal(1, {holder}), 5) << pass;
    GC_RemoveRoot(target);
    EXPECT_EQ(RunReal(2), 107) << pass;
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// A breakpoint on any instruction of a fused run stops there as often as
// that instruction runs, and the run still gives the same result.
TEST_F(VMFastTest, BreakpointsInsideFusedRunsStop) {
  datafile::DataFileWriter w;
  struct Case {
    int32_t script;
    uint32_t offset;
    int stops;
    double result;
  };
  std::vector<Case> cases;
  // script 0: i = 0; while (i < 3) i = i + 1; return i + 10
  {
    Bytecode b;
    StoreReal(b, 0, kX);
    uint32_t loop = b.PushRef(kX, kLocalScope);
    uint32_t limit = b.PushDouble(3);
    uint32_t test = b.Set(Bytecode::kLess, Bytecode::kDouble, Bytecode::kVar);
    uint32_t exit = b.Branch(Bytecode::kOpBranchFalse);
    uint32_t step = b.PushRef(kX, kLocalScope);
    uint32_t one = b.PushDouble(1);
    uint32_t add = b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kVar);
    uint32_t store = b.PopRef(kX, kLocalScope, Bytecode::kVar);
    uint32_t back = b.Branch(Bytecode::kOpBranch, static_cast<int32_t>(loop));
    b.Patch(exit, static_cast<int32_t>(b.Size()));
    uint32_t last = b.PushRef(kX, kLocalScope);
    uint32_t ten = b.PushDouble(10);
    uint32_t plus = b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kVar);
    uint32_t ret = b.Ret(5);
    w.AddScript("count", static_cast<int32_t>(w.AddCode("count", b, 1)));
    for (auto [offset, stops] : std::vector<std::pair<uint32_t, int>>{
             {loop, 4}, {limit, 4}, {test, 4}, {exit, 4}, {step, 3}, {one, 3}, {add, 3}, {store, 3},
             {back, 3}, {last, 1}, {ten, 1}, {plus, 1}, {ret, 1}})
      cases.push_back({0, offset, stops, 13});
  }
  // script 1: fib(n) as the benchmark runs it; fib(4) = 3 makes 4 calls
  // that recurse and 5 that end at once.
  {
    int32_t slot = 1;
    Bytecode b;
    uint32_t head = b.PushRef(0, kArgScope);
    b.PushDouble(2);
    b.Set(Bytecode::kLess, Bytecode::kDouble, Bytecode::kVar);
    uint32_t toRecurse = b.Branch(Bytecode::kOpBranchFalse);
    b.PushRef(0, kArgScope);
    uint32_t leafRet = b.Ret(5);
    b.Patch(toRecurse, static_cast<int32_t>(b.Size()));
    b.PushRef(0, kArgScope);
    b.PushDouble(1);
    uint32_t minus = b.Op(Bytecode::kOpSub, Bytecode::kDouble, Bytecode::kVar);
    uint32_t call = b.CallIndex(100000 + slot, 1);
    b.PushRef(0, kArgScope);
    b.PushDouble(2);
    b.Op(Bytecode::kOpSub, Bytecode::kDouble, Bytecode::kVar);
    b.CallIndex(100000 + slot, 1);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    uint32_t ret = b.Ret(5);
    w.AddScript("fib", static_cast<int32_t>(w.AddCode("fib", b, 0, 1)));
    for (auto [offset, stops] : std::vector<std::pair<uint32_t, int>>{
             {head, 9}, {leafRet, 5}, {minus, 4}, {call, 4}, {ret, 4}})
      cases.push_back({1, offset, stops, 3});
  }
  // script 2: a[2] = 0; a[1] = 7; return a[1] + a[2]
  {
    Bytecode b;
    StoreReal(b, 0, kX);  // a real to index: the first store makes the array
    b.PushDouble(0);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.PushImmediate(2);
    b.PopRef(kX, kLocalScope, Bytecode::kVar, Bytecode::kRefScopeInWord);
    b.PushDouble(7);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.PushImmediate(1);
    uint32_t put = b.PopRef(kX, kLocalScope, Bytecode::kVar, Bytecode::kRefScopeInWord);
    b.PushImmediate(1);
    uint32_t get = b.PushRef(kX, kLocalScope, Bytecode::kRefScopeInWord);
    b.PushImmediate(2);
    b.PushRef(kX, kLocalScope, Bytecode::kRefScopeInWord);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.Ret(5);
    w.AddScript("elements", static_cast<int32_t>(w.AddCode("elements", b, 1)));
    cases.push_back({2, put, 1, 7});
    cases.push_back({2, get, 1, 7});
  }
  ASSERT_TRUE(Load(w));
  std::vector<RValue> args4 = {Real(4)};
  for (const Case& c : cases) {
    std::vector<RValue> args = c.script == 1 ? args4 : std::vector<RValue>{};
    ASSERT_EQ(RunReal(c.script, args), c.result) << c.script;  // decoded before the word changes
    uint32_t* word = CodeWord(c.script, c.offset);
    uint32_t original = *word;
    VM_AddBreakpoint(word, 0, nullptr);
    VM_ArmBreakpoints();
    g_stops = 0;
    EXPECT_EQ(RunReal(c.script, args), c.result) << c.script << " @" << c.offset;
    EXPECT_EQ(g_stops, c.stops) << c.script << " @" << c.offset;
    VM_RestoreBreakpoints();
    VM_ClearBreakpoint(word);
    EXPECT_EQ(*word, original);
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// outer(7, 9) called as a function value with code flag 1 keeps an
// Arguments object in its locals; the closure it calls reads outer's
// argument 1 one level out, before and after a plain script call of its
// own, which reads its own argument 0.
TEST_F(VMFastTest, ArgumentsObjectOfACallvIsReachedFromInnerCalls) {
  datafile::DataFileWriter w;
  uint32_t closure = w.AddFunction("vm_test_closure");
  // script 0, outer: return closure-of-script-1()
  {
    Bytecode b;
    b.PushImmediate(-1);
    b.Conv(Bytecode::kInt, Bytecode::kVar);
    b.PushDouble(1);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.Call(closure, 1);
    b.CallValue(0);
    b.Ret(5);
    w.AddScript("outer", static_cast<int32_t>(w.AddCode("outer", b, 1, 2, 1)));
  }
  // script 1, inner: outer.argument1 * 100 + leaf(5) + outer.argument1,
  // plus outer.argument1 after storing 4 in it
  {
    Bytecode b;
    b.PushRef(1 << 8 | 1, kArgScope);
    b.PushDouble(100);
    b.Op(Bytecode::kOpMul, Bytecode::kDouble, Bytecode::kVar);
    b.PushDouble(5);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.CallIndex(100002, 1);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.PushRef(1 << 8 | 1, kArgScope);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.PushDouble(4);  // outer.argument1 = 4, read back
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.PopRef(1 << 8 | 1, kArgScope, Bytecode::kVar);
    b.PushRef(1 << 8 | 1, kArgScope);
    b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
    b.Ret(5);
    w.AddScript("inner", static_cast<int32_t>(w.AddCode("inner", b, 1)));
  }
  // script 2, leaf(n): return n * 10
  {
    Bytecode b;
    b.PushRef(0, kArgScope);
    b.PushDouble(10);
    b.Op(Bytecode::kOpMul, Bytecode::kDouble, Bytecode::kVar);
    b.Ret(5);
    w.AddScript("leaf", static_cast<int32_t>(w.AddCode("leaf", b, 0, 1)));
  }
  // script 3: outer(7, 9) through a function value
  {
    Bytecode b;
    b.PushDouble(9);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.PushDouble(7);
    b.Conv(Bytecode::kDouble, Bytecode::kVar);
    b.PushImmediate(-1);
    b.Conv(Bytecode::kInt, Bytecode::kVar);
    b.PushInt(100000);
    b.Conv(Bytecode::kInt, Bytecode::kVar);
    b.CallValue(2);
    b.Ret(5);
    w.AddScript("start", static_cast<int32_t>(w.AddCode("start", b)));
  }
  ASSERT_TRUE(Load(w));
  ASSERT_EQ(g_ppScripts[0]->GetCode()->m_flags & 1, 1);
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(RunReal(3), 900 + 50 + 9 + 4) << pass;
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// A store into an element of a local array shared with the caller copies
// the array first; stores and reads past the end take the general path.
TEST_F(VMFastTest, LocalArrayElementsKeepCopyOnWriteAndBounds) {
  datafile::DataFileWriter w;
  // script 0: a = argument0; a[0] = 9; a[3] = 4; return a[0] * 10 + a[3]
  Bytecode b;
  b.PushRef(0, kArgScope);
  b.PopRef(kX, kLocalScope, Bytecode::kVar);
  b.PushDouble(9);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.PushImmediate(0);
  b.PopRef(kX, kLocalScope, Bytecode::kVar, Bytecode::kRefScopeInWord);
  b.PushDouble(4);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.PushImmediate(3);
  b.PopRef(kX, kLocalScope, Bytecode::kVar, Bytecode::kRefScopeInWord);
  b.PushImmediate(0);
  b.PushRef(kX, kLocalScope, Bytecode::kRefScopeInWord);
  b.PushDouble(10);
  b.Op(Bytecode::kOpMul, Bytecode::kDouble, Bytecode::kVar);
  b.PushImmediate(3);
  b.PushRef(kX, kLocalScope, Bytecode::kRefScopeInWord);
  b.Op(Bytecode::kOpAdd, Bytecode::kVar, Bytecode::kVar);
  b.Ret(5);
  w.AddScript("shared", static_cast<int32_t>(w.AddCode("shared", b, 1, 1)));
  ASSERT_TRUE(Load(w));
  RValue array;
  array.flags = 0;
  RValue_InitUndefined(&array);
  RValue_MakeArray(&array, 2);
  RValue* items = array.pArr->m_pItems;
  RValue_InitReal(&items[0], 1);
  RValue_InitReal(&items[1], 2);
  RValue held;  // a second holder: the array is shared
  RValue_CopyConstruct(&held, &array);
  // Run with another self than the array's owner.
  RValue holder;
  holder.flags = 0;
  RValue_InitUndefined(&holder);
  XevObjectBase* self = RValue_SetNewPlainObject(&holder);
  GC_AddRoot(self);
  for (int pass = 0; pass < 2; ++pass) {
    array.pArr->m_pOwner = g_pGlobalObject;  // owned elsewhere
    RValue r = Run(0, {array}, self);
    EXPECT_EQ(RValue_ToReal(&r), 94) << pass;
    RValue_Destroy(&r);
    EXPECT_EQ(array.pArr->m_length, 2) << pass;
    EXPECT_EQ(RValue_ToReal(&array.pArr->m_pItems[0]), 1) << pass;
  }
  RValue_Destroy(&held);
  RValue_Destroy(&array);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}


// try { deep(30) } catch (e) { ... } where deep(n) calls itself down to 0
// and throws there: every frame of the recursion unwinds, the catcher's
// stack item pushed before the try, its local (the same id deep stores
// into) and its argument are its own afterwards, and calls still work.
TEST_F(VMFastTest, ThrowAtDepthUnwindsRecursiveCallsToTheCatcher) {
  for (const char* thrower : {"@@throw@@", "vm_test_raise"}) {
    for (uint16_t deepLocals : {0, 1}) {
      datafile::DataFileWriter w;
      uint32_t hook = w.AddFunction("@@try_hook@@");
      uint32_t unhook = w.AddFunction("@@try_unhook@@");
      uint32_t finish = w.AddFunction("@@finish_catch@@");
      uint32_t raise = w.AddFunction(thrower);
      const int32_t argument0 = 0;  // by position
      // Script 1, deep(n): n <= 0 ? throw 1000 : deep(n - 1) + 1, storing
      // n in its local x when it has locals.
      Bytecode deep;
      deep.PushRef(argument0, kArgScope);
      deep.PushDouble(0);
      deep.Set(Bytecode::kLessEqual, 0, 5);
      uint32_t toRecurse = deep.Branch(Bytecode::kOpBranchFalse);
      deep.PushDouble(1000); deep.Conv(0, 5);
      deep.Call(raise, 1);
      deep.Ret(5);
      deep.Patch(toRecurse, static_cast<int32_t>(deep.Size()));
      if (deepLocals) {
        deep.PushRef(argument0, kArgScope);
        deep.PopRef(kX, kLocalScope, Bytecode::kVar);
      }
      deep.PushRef(argument0, kArgScope);
      deep.PushDouble(1);
      deep.Op(Bytecode::kOpSub, 0, 5);
      deep.CallIndex(100001, 1);
      deep.PushDouble(1);
      deep.Op(Bytecode::kOpAdd, 0, 5);
      deep.Ret(5);
      // Script 2, count(n): n <= 0 ? 0 : count(n - 1) + 1.
      Bytecode count;
      count.PushRef(argument0, kArgScope);
      count.PushDouble(0);
      count.Set(Bytecode::kLessEqual, 0, 5);
      uint32_t toCount = count.Branch(Bytecode::kOpBranchFalse);
      count.PushDouble(0); count.Conv(0, 5);
      count.Ret(5);
      count.Patch(toCount, static_cast<int32_t>(count.Size()));
      count.PushRef(argument0, kArgScope);
      count.PushDouble(1);
      count.Op(Bytecode::kOpSub, 0, 5);
      count.CallIndex(100002, 1);
      count.PushDouble(1);
      count.Op(Bytecode::kOpAdd, 0, 5);
      count.Ret(5);
      // Script 0, the catcher (argument 7): x = 42, read once; 5 pushed;
      // the try; deep(30). The handler: 5 + e + x + argument0 + count(3).
      Bytecode b;
      StoreReal(b, 42, kX);
      b.PushRef(kX, kLocalScope);
      b.Popz(5);
      b.PushDouble(5); b.Conv(0, 5);
      b.PushInt(-1); b.Conv(2, 5);  // finally position
      uint32_t catchAt = b.PushInt(0);
      b.Conv(2, 5);
      b.Call(hook, 2);
      b.Popz(5);
      b.PushDouble(30); b.Conv(0, 5);
      b.CallIndex(100001, 1);
      b.Popz(5);
      b.Call(unhook, 0);
      b.Popz(5);
      b.Ret(5);
      int32_t handler = static_cast<int32_t>(b.Size());
      b.Call(finish, 0);
      b.Popz(5);
      b.Op(Bytecode::kOpAdd, 5, 5);
      b.PushRef(kX, kLocalScope);
      b.Op(Bytecode::kOpAdd, 5, 5);
      b.PushRef(argument0, kArgScope);
      b.Op(Bytecode::kOpAdd, 5, 5);
      b.PushDouble(3); b.Conv(0, 5);
      b.CallIndex(100002, 1);
      b.Op(Bytecode::kOpAdd, 5, 5);
      b.Ret(5);
      std::vector<uint8_t> bytes = b.Bytes();
      memcpy(&bytes[catchAt + 4], &handler, 4);
      datafile::CodeEntry entry;
      entry.name = "catcher";
      entry.bytes = bytes;
      entry.functionRefs = b.FunctionRefs();
      entry.locals = 1;
      entry.argumentCount = 1;
      w.AddScript("catcher", static_cast<int32_t>(w.AddCode(entry)));
      w.AddScript("deep", static_cast<int32_t>(w.AddCode("deep", deep, deepLocals, 1)));
      w.AddScript("count", static_cast<int32_t>(w.AddCode("count", count, 0, 1)));
      ASSERT_TRUE(Load(w));
      Reports().clear();  // a second load reports its builtins again
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RunReal(0, {Real(7)}), 5 + 1000 + 42 + 7 + 3) << thrower << " " << deepLocals << " " << round;
        EXPECT_FALSE(g_Exception.m_fUnwinding);
        EXPECT_EQ(g_pVMExec, nullptr);
      }
      EXPECT_TRUE(Reports().empty()) << Reports()[0];
    }
  }
}

}  // namespace
