// Calls of builtins by index, of function values and method values, the
// builtin `method`, with-statements and the code executor.
#include <cstring>
#include <string>
#include <vector>

#include "GameFileBuilder.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using namespace testvalues;

// What the last called routine saw.
struct Seen {
  int calls = 0;
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  std::vector<double> args;
  std::string builtin;
  RValue** argv = nullptr;
};
Seen g_seen;

void Note(CInstance* self, CInstance* other, int argc, RValue* args) {
  ++g_seen.calls;
  g_seen.self = self;
  g_seen.other = other;
  g_seen.args.clear();
  for (int i = 0; i < argc; ++i) g_seen.args.push_back(RValue_ToReal(&args[i]));
}

void Echo(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  Note(self, other, argc, args);
  g_seen.builtin = Builtin_GetName();
  RValue_AssignReal(result, 42);
}

RValue& CompiledEcho(CInstance* self, CInstance* other, RValue& result, int argc, RValue** argv) {
  ++g_seen.calls;
  g_seen.self = self;
  g_seen.other = other;
  g_seen.argv = argv;
  g_seen.args.clear();
  for (int i = 0; i < argc; ++i) g_seen.args.push_back(RValue_ToReal(argv[i]));
  RValue_AssignReal(&result, 7);
  return result;
}

RValue& Failing(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Error_Report("boom %d", 3);
  return result;
}

CInstance* AsInstance(XevObjectBase* obj) { return reinterpret_cast<CInstance*>(obj); }

RValue Object(XevObjectBase* obj) {
  RValue v = Undef();
  RValue_InitObject(&v, obj);
  return v;
}

class CallsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fMethodCallOtherIsSelf = true;
    Function_Add("echo", Echo, 2);
    Function_Add("second", Echo, -1);
    Language_AddBuiltins();
    g_seen = Seen();
    m_self = NewStruct();
    m_other = NewStruct();
  }
  void TearDown() override {
    Script_Free();
    Function_Free();
    CompiledCode_Free();
    Method_ForgetCache();
    g_fCompiledCode = true;
    RuntimeTest::TearDown();
  }

  // Four script slots; slot 3 is the compiled script "qtx_Script_three".
  void LoadScripts() {
    CompiledCode_Add("qtx_Object_o_0_0", CompiledEcho);
    int32_t code = CompiledCode_Add("qtx_Script_three", CompiledEcho);
    uint32_t a = m_file.AddScript("qtx_Script_zero", 0);
    uint32_t b = m_file.AddScript("qtx_Script_one", 0);
    uint32_t c = m_file.AddScript("qtx_Script_two", 0);
    uint32_t d = m_file.AddScript("qtx_Script_three", code);
    uint32_t chunk = m_file.AddSCPT({a, b, c, d});
    ASSERT_TRUE(SCPT_Load(m_file.At(chunk), m_file.Here() - chunk, m_file.Start()));
    ASSERT_TRUE(Script_Prepare());
  }

  // FunctionValue_Call with no arguments from m_self and m_other.
  RValue* Call(RValue* result, const RValue& callee) {
    return FunctionValue_Call(AsInstance(m_self), AsInstance(m_other), result, 0, &callee, nullptr);
  }

  // method(target, function) into result.
  static void MakeMethod(RValue* result, RValue target, RValue function) {
    RValue args[2] = {target, function};
    F_Method(result, nullptr, nullptr, 2, args);
  }

  GameFileBuilder m_file;
  XevObjectBase* m_self;
  XevObjectBase* m_other;
};

TEST_F(CallsTest, BuiltinsByIndexGetFlatArgumentsAndAreTheCurrentBuiltin) {
  RValue a = Real(1), b = Real(2);
  RValue* argv[2] = {&a, &b};
  Value result;
  RValue_SetString(&result, "old");
  Builtin_CallByIndex(AsInstance(m_self), AsInstance(m_other), &result, 2, 1, argv);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.builtin, "second");
  EXPECT_EQ(g_seen.args, (std::vector<double>{1, 2}));
  EXPECT_EQ(g_seen.self, AsInstance(m_self));
  EXPECT_EQ(g_seen.other, AsInstance(m_other));
  EXPECT_EQ(RValue_ToReal(&result), 42);
  EXPECT_EQ(g_pCurrentBuiltin, nullptr);

  // An unresolved name record holds -1: nothing is called.
  Builtin_CallByIndex(AsInstance(m_self), AsInstance(m_other), &result, 0, -1, nullptr);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(RValue_ToReal(&result), 42);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"attempting to call invalid function with script index -1"}));
}

TEST_F(CallsTest, ValuesThatAreNoFunctionReportAndLeaveTheResult) {
  const char* const notAMethod = "argument is not a method, unable to call";
  XevObjectBase* plain = NewStruct();
  struct Case {
    RValue callee;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {Real(99999), {"attempting to call invalid function with script index 99999", notAMethod}},
      {Ref(REFTYPE_SCRIPT, 99999), {"attempting to call invalid function with script index 99999", notAMethod}},
      {Real(500001), {"attempting to call invalid function with script index 500001", notAMethod}},
      {Real(100000), {"attempting to call invalid function with script index 100000", notAMethod}},
      {Ref(0x4000001, 0), {notAMethod}},
      {Object(plain), {notAMethod}},
      {Object(nullptr), {notAMethod}},
      {Undef(), {notAMethod}},
  };
  for (const Case& c : cases) {
    Reports().clear();
    Value result;
    RValue_AssignReal(&result, 5);
    Call(&result, c.callee);
    EXPECT_EQ(Reports(), c.reports) << c.callee.kind;
    EXPECT_EQ(RValue_ToReal(&result), 5) << c.callee.kind;
    EXPECT_FALSE(FunctionValue_IsCallable(&c.callee)) << c.callee.kind;
  }
  EXPECT_EQ(g_seen.calls, 0);
}

TEST_F(CallsTest, NumbersAndScriptRefsCallBuiltinsWithTheCallersSelfAndOther) {
  const RValue callees[] = {Real(1), Int32(1), Int64(1), Bool(true), Ref(REFTYPE_SCRIPT, 1)};
  for (const RValue& callee : callees) {
    g_seen = Seen();
    Value result;
    EXPECT_TRUE(FunctionValue_IsCallable(&callee));
    Call(&result, callee);
    EXPECT_EQ(g_seen.calls, 1) << callee.kind;
    EXPECT_EQ(g_seen.self, AsInstance(m_self));
    EXPECT_EQ(g_seen.other, AsInstance(m_other));
    EXPECT_EQ(RValue_ToReal(&result), 42);
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CallsTest, BoundMethodsRunOnTheirSelfWithTheCallerAsOther) {
  XevObjectBase* bound = NewStruct();
  Value method, unbound, result;
  MakeMethod(&method, Object(bound), Real(0));
  MakeMethod(&unbound, Undef(), Real(0));

  Call(&result, method.v);
  EXPECT_EQ(g_seen.self, AsInstance(bound));
  EXPECT_EQ(g_seen.other, AsInstance(m_self));

  g_fMethodCallOtherIsSelf = false;
  Call(&result, method.v);
  EXPECT_EQ(g_seen.self, AsInstance(bound));
  EXPECT_EQ(g_seen.other, AsInstance(m_other));
  g_fMethodCallOtherIsSelf = true;

  // An unbound method, or the same builtin by its number, keeps both.
  Call(&result, unbound.v);
  EXPECT_EQ(g_seen.self, AsInstance(m_self));
  EXPECT_EQ(g_seen.other, AsInstance(m_other));
  Call(&result, Real(0));
  EXPECT_EQ(g_seen.self, AsInstance(m_self));
  EXPECT_EQ(g_seen.other, AsInstance(m_other));
  EXPECT_EQ(g_seen.calls, 4);
}

TEST_F(CallsTest, CompiledMethodsGetTheCallersArgumentPointers) {
  XevObjectBase* bound = NewStruct();
  Value method;
  Method_Create(&method, CompiledEcho, bound);
  ASSERT_EQ(RValue_Kind(&method), VALUE_OBJECT);
  CScriptRef* m = static_cast<CScriptRef*>(method->pObj);
  EXPECT_EQ(m->m_pCompiled, CompiledEcho);
  EXPECT_EQ(m->m_boundSelf.pObj, bound);
  // No script runs this function: no static struct.
  EXPECT_EQ(m->m_pStatic, nullptr);

  RValue a = Real(3), b = Real(4);
  RValue* argv[2] = {&a, &b};
  Value result;
  FunctionValue_Call(AsInstance(m_self), AsInstance(m_other), &result, 2, &method, argv);
  EXPECT_EQ(g_seen.argv, argv);
  EXPECT_EQ(g_seen.args, (std::vector<double>{3, 4}));
  EXPECT_EQ(g_seen.self, AsInstance(bound));
  EXPECT_EQ(g_seen.other, AsInstance(m_self));
  EXPECT_EQ(RValue_ToReal(&result), 7);
}

TEST_F(CallsTest, AScriptIndexCallsItsScript) {
  LoadScripts();
  RValue three = Real(100003), four = Real(100004);
  EXPECT_TRUE(FunctionValue_IsCallable(&three));
  EXPECT_FALSE(FunctionValue_IsCallable(&four));
  RValue a = Real(9);
  RValue* argv[1] = {&a};
  Value result;
  FunctionValue_Call(AsInstance(m_self), AsInstance(m_other), &result, 1, &three, argv);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.args, (std::vector<double>{9}));
  EXPECT_EQ(g_seen.self, AsInstance(m_self));
  EXPECT_EQ(RValue_ToReal(&result), 7);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CallsTest, MethodBuiltinCachesUnboundMethodsAndBindsTargets) {
  LoadScripts();
  Value first, second, bound1, bound2;
  MakeMethod(&first, Undef(), Real(0));
  MakeMethod(&second, Undef(), Real(0));
  ASSERT_EQ(RValue_Kind(&first), VALUE_OBJECT);
  EXPECT_EQ(first->pObj, second->pObj);
  CScriptRef* builtin = static_cast<CScriptRef*>(first->pObj);
  EXPECT_EQ(builtin->m_pNative, Echo);
  EXPECT_STREQ(builtin->m_pClassName, "Function");
  EXPECT_EQ(RValue_ToReal(builtin->FindMember("length")), 2);

  XevObjectBase* target = NewStruct();
  MakeMethod(&bound1, Object(target), Real(0));
  MakeMethod(&bound2, Object(target), Real(0));
  EXPECT_NE(bound1->pObj, bound2->pObj);
  EXPECT_EQ(static_cast<CScriptRef*>(bound1->pObj)->m_boundSelf.pObj, target);

  // A script method carries the script's static struct and name.
  Value script;
  MakeMethod(&script, Undef(), Real(100003));
  CScriptRef* s = static_cast<CScriptRef*>(script->pObj);
  EXPECT_EQ(s->m_pCompiled, CompiledEcho);
  EXPECT_EQ(s->m_pStatic, Script_GetStaticStruct(100003));
  EXPECT_STREQ(Function_GetName(s), "three");

  // -16 asks for an unbound method without an error; an unknown id reports.
  Value quiet, missing;
  MakeMethod(&quiet, Real(-16), Real(1));
  EXPECT_EQ(RValue_Kind(&quiet), VALUE_OBJECT);
  EXPECT_TRUE(Reports().empty());
  RValue_AssignReal(&missing, 5);
  MakeMethod(&missing, Real(999999999), Real(1));
  EXPECT_EQ(RValue_ToReal(&missing), 5);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Unable to find instance for id 999999999"}));

  // A function object without a script comes back as it is.
  Value given, same;
  RValue_InitObject(&given, Function_CreateNative(Echo, 0, false));
  MakeMethod(&same, Object(target), given.v);
  EXPECT_EQ(same->pObj, given->pObj);
  EXPECT_EQ(RValue_Kind(&static_cast<CScriptRef*>(same->pObj)->m_boundSelf), VALUE_UNSET);
}

// ---------------------------------------------------------------------------
// With-statements

class WithTest : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    Object_ResetTable();
    InstanceLists_Reset();
    Object_Add(0, "obj_base", 0, -1);
    Object_Add(1, "obj_child", 0, 0);
    Object_Add(2, "obj_other", 0, -1);
  }
  void TearDown() override {
    InstanceLists_Reset();
    Object_ResetTable();
    CallsTest::TearDown();
  }

  // An instance in the room, the id map and the secondary array.
  static CInstance* Make(int32_t id, int32_t objectIndex, uint32_t flags = INSTFLAG_CREATE_STARTED) {
    CInstance* inst = new CInstance(0, 0, id, objectIndex, true);
    inst->m_instFlags |= flags;
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    InstanceArray_Add(inst);
    return inst;
  }

  struct Visit {
    int32_t count;
    std::vector<CInstance*> selves;
    std::vector<CInstance*> others;
  };
  // Runs a with-statement the way compiled code does and checks that self,
  // other and the current self come back.
  Visit With(const RValue& target, CInstance* self, CInstance* other) {
    Visit visit;
    g_pCurrentSelf = reinterpret_cast<XevObjectBase*>(self);
    WithIterator it;
    CInstance* s = self;
    CInstance* o = other;
    visit.count = WithIterator_Begin(&it, &s, &o, &target);
    if (visit.count > 0) {
      do {
        visit.selves.push_back(s);
        visit.others.push_back(o);
        EXPECT_EQ(g_pCurrentSelf, reinterpret_cast<XevObjectBase*>(s));
      } while (WithIterator_Next(&it, &s));
    }
    WithIterator_End(&it, &s, &o);
    EXPECT_EQ(s, self);
    EXPECT_EQ(o, other);
    EXPECT_EQ(g_pCurrentSelf, reinterpret_cast<XevObjectBase*>(self));
    return visit;
  }
};

TEST_F(WithTest, AllVisitsTheRoomsInstancesFromTheLast) {
  CInstance* a = Make(100001, 0);
  CInstance* b = Make(100002, 2);
  Make(100003, 0, 0);  // not active
  Make(100004, 0, INSTFLAG_CREATE_STARTED | INSTFLAG_MARKED_DESTROYED);
  CInstance* c = Make(100005, 1);
  CInstance* self = AsInstance(m_self);
  Visit v = With(Real(-3), self, AsInstance(m_other));
  EXPECT_EQ(v.count, 3);
  EXPECT_EQ(v.selves, (std::vector<CInstance*>{c, b, a}));
  EXPECT_EQ(v.others, (std::vector<CInstance*>(3, self)));
}

TEST_F(WithTest, AnObjectIndexVisitsItsInstancesAndItsDescendants) {
  CInstance* a = Make(100001, 0);
  CInstance* b = Make(100002, 1);
  Make(100003, 0, INSTFLAG_CREATE_STARTED | INSTFLAG_DEACTIVATED);
  CInstance* c = Make(100004, 2);
  Visit base = With(Int32(0), nullptr, nullptr);
  EXPECT_EQ(base.count, 2);
  EXPECT_EQ(base.selves, (std::vector<CInstance*>{b, a}));
  Visit child = With(Real(1), nullptr, nullptr);
  EXPECT_EQ(child.selves, (std::vector<CInstance*>{b}));
  Visit other = With(Real(2), nullptr, nullptr);
  EXPECT_EQ(other.selves, (std::vector<CInstance*>{c}));
  // No object 5, and no instance of object 3.
  Object_Add(3, "obj_empty", 0, -1);
  for (double index : {3.0, 5.0}) {
    Visit none = With(Real(index), nullptr, nullptr);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.selves.empty());
  }
}

TEST_F(WithTest, AnInstanceFoundTwiceKeepsThePlaceOfItsLaterFind) {
  // Object 0's own list holds a then b; the secondary array holds b then a.
  auto make = [](int32_t id) {
    CInstance* inst = new CInstance(0, 0, id, 0, true);
    inst->m_instFlags |= INSTFLAG_CREATE_STARTED;
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    return inst;
  };
  CInstance* a = make(100001);
  CInstance* b = make(100002);
  InstanceArray_Add(b);
  InstanceArray_Add(a);
  Visit v = With(Real(0), nullptr, nullptr);
  // Collected as [b, a] (the array's order), visited from the last.
  EXPECT_EQ(v.selves, (std::vector<CInstance*>{a, b}));
}

TEST_F(WithTest, InstanceIdsVisitOneActivePresentInstance) {
  CInstance* a = Make(100001, 0);
  Make(100002, 0, 0);
  Make(100003, 0, INSTFLAG_CREATE_STARTED | INSTFLAG_DESTROY_DEFERRED);
  CInstance* self = AsInstance(m_self);
  Visit one = With(Real(100001), self, nullptr);
  EXPECT_EQ(one.count, 1);
  EXPECT_EQ(one.selves, (std::vector<CInstance*>{a}));
  EXPECT_EQ(one.others, (std::vector<CInstance*>{self}));
  for (double id : {100002.0, 100003.0, 100009.0}) EXPECT_EQ(With(Real(id), self, nullptr).count, 0) << id;
}

TEST_F(WithTest, SpecialTargetsAndStructs) {
  CInstance* self = AsInstance(m_self);
  CInstance* other = AsInstance(m_other);
  for (double id : {-1.0, -6.0}) {
    Visit v = With(Real(id), self, other);
    EXPECT_EQ(v.count, 1);
    EXPECT_EQ(v.selves, (std::vector<CInstance*>{self}));
    EXPECT_EQ(v.others, (std::vector<CInstance*>{self}));
  }
  Visit swapped = With(Real(-2), self, other);
  EXPECT_EQ(swapped.count, 1);
  EXPECT_EQ(swapped.selves, (std::vector<CInstance*>{other}));
  EXPECT_EQ(swapped.others, (std::vector<CInstance*>{self}));

  struct Case {
    RValue target;
    int32_t count;
  };
  const Case none[] = {{Real(-4), -1}, {Real(-5), -1}, {Real(-7), -1}, {Undef(), -1},
                       {Real(-8), 0},  {Real(-9), 0},  {Real(-10), 0}, {Real(-100), 0}};
  for (const Case& c : none) {
    Visit v = With(c.target, self, other);
    EXPECT_EQ(v.count, c.count) << RValue_ToReal(&c.target);
    EXPECT_TRUE(v.selves.empty());
  }

  XevObjectBase* target = NewStruct();
  Visit s = With(Object(target), self, other);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(s.selves, (std::vector<CInstance*>{AsInstance(target)}));
  EXPECT_EQ(s.others, (std::vector<CInstance*>{self}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(WithTest, AnArrayIsNoWithTarget) {
  Value array;
  RValue_MakeArray(&array, 2);
  Visit v = With(array.v, AsInstance(m_self), nullptr);
  EXPECT_EQ(v.count, 0);
  EXPECT_TRUE(v.selves.empty());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"invalid with reference"}));
}

// ---------------------------------------------------------------------------
// The runtime code table and the code executor

TEST_F(CallsTest, CodeTableHoldsEntriesOnlyForTheInterpreter) {
  // Compiled code without a debugger: placeholders.
  EXPECT_EQ(Code_AddEntry(0, 0), 0);
  EXPECT_EQ(Code_GetEntry(0), nullptr);
  g_fCompiledCode = false;
  std::vector<CCode*> made;
  for (int32_t i = 1; i < 100; ++i) {
    ASSERT_EQ(Code_AddEntry(i == 50 ? -1 : i, 0), i);
    if (CCode* code = Code_GetEntry(i)) made.push_back(code);
  }
  EXPECT_EQ(Code_GetEntryCount(), 100);
  EXPECT_EQ(made.size(), 98u);
  EXPECT_EQ(Code_GetEntry(50), nullptr);
  EXPECT_EQ(Code_GetEntry(99)->m_CodeIndex, 99);
  EXPECT_EQ(Code_GetEntry(100), nullptr);
  EXPECT_EQ(Code_GetEntry(-1), nullptr);
  for (CCode* code : made) delete code;
  Code_FreeEntries();
}

TEST_F(CallsTest, ExecuteRunsCompiledEntriesAndCopiesConstants) {
  int32_t index = CompiledCode_Add("qtx_Object_o_0_0", CompiledEcho);
  CCode body(index, 0);
  Value result;
  EXPECT_TRUE(Code_Execute(AsInstance(m_self), AsInstance(m_other), &body, &result, 0));
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.self, AsInstance(m_self));
  EXPECT_TRUE(g_seen.args.empty());
  EXPECT_EQ(RValue_ToReal(&result), 7);

  CCode constant(index, 2);
  RValue_SetString(&constant.m_value, "constant");
  EXPECT_TRUE(Code_Execute(nullptr, nullptr, &constant, &result, 0));
  EXPECT_STREQ(RValue_GetString(&result), "constant");
  EXPECT_EQ(g_seen.calls, 1);

  // -oldexec: nothing runs.
  g_fOldExec = true;
  EXPECT_TRUE(Code_Execute(nullptr, nullptr, &body, &result, 0));
  g_fOldExec = false;
  EXPECT_EQ(g_seen.calls, 1);
}

TEST_F(CallsTest, ExecuteOrErrorLeavesERRORWhenTheEntryFails) {
  CCode good(CompiledCode_Add("qtx_Object_o_0_0", CompiledEcho), 0);
  CCode bad(CompiledCode_Add("qtx_Object_o_1_0", Failing), 0);
  Value result;
  EXPECT_TRUE(Code_ExecuteOrError(nullptr, nullptr, &good, &result, 0));
  EXPECT_EQ(RValue_ToReal(&result), 7);
  EXPECT_FALSE(Code_ExecuteOrError(nullptr, nullptr, &bad, &result, 0));
  EXPECT_STREQ(RValue_GetString(&result), "ERROR");
  EXPECT_EQ(Reports(), (std::vector<std::string>{"boom 3"}));
}

TEST_F(CallsTest, ExecuteOrReportReportsTheLastErrorAndClearsTheSwitch) {
  CCode bad(CompiledCode_Add("qtx_Object_o_1_0", Failing), 0);
  Value result;
  EXPECT_FALSE(Code_ExecuteOrReport(nullptr, nullptr, &bad, &result, 0));
  EXPECT_FALSE(g_fErrorOccurred);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "boom 3");
  EXPECT_NE(Reports()[1].find("boom 3"), std::string::npos);
  EXPECT_EQ(Reports()[1], Error_GetLastText());
}

}  // namespace
