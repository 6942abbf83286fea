// Structs, function objects, `new` with its constructor chain, static
// structs, accessors, Arguments objects and the internal builtins.
#include <cstring>
#include <string>
#include <vector>

#include "GameFileBuilder.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Runtime.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using namespace testvalues;

CInstance* AsInstance(XevObjectBase* obj) { return reinterpret_cast<CInstance*>(obj); }
XevObjectBase* AsObject(CInstance* inst) { return reinterpret_cast<XevObjectBase*>(inst); }

RValue Object(XevObjectBase* obj) {
  RValue v = Undef();
  RValue_InitObject(&v, obj);
  return v;
}

RValue Text(const char* text) {
  RValue v = Undef();
  RValue_SetStringConstant(&v, text);
  return v;
}

double Member(XevObjectBase* obj, const char* name) {
  RValue* slot = obj->GetVariableForRead(Variable_FindOrAdd(name));
  return RValue_Kind(slot) == VALUE_UNSET ? -1 : RValue_ToReal(slot);
}

// --- a compiled constructor chain: Child inherits from Parent ---
// Function indexes, set once the scripts are loaded.
int32_t g_parentIndex = -1;
int32_t g_childIndex = -1;
int g_childRuns = 0;

RValue& ParentConstructor(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  ScriptFrame frame("qtx_Script_Parent", 1, AsObject(self));
  XevObjectBase* own = Script_GetStaticStruct(g_parentIndex);
  if (!own->FindOwnVariable(STATIC_INITIALISED_ID)) {
    XevObjectBase_SetClassName(own, "qtx_Script_Parent");
    XevObjectBase_SetClassName(AsObject(self), "qtx_Script_Parent");
  }
  Constructor_Begin(AsObject(self), own);
  if (!own->FindOwnVariable(STATIC_INITIALISED_ID)) {
    own->AddMemberReal("shared", 11);
    own->AddMemberReal(STATIC_INITIALISED_ID, 1);
  }
  AsObject(self)->AddMemberReal("fromParent", 1);
  (void)other;
  return result;
}

RValue& ChildConstructor(CInstance* self, CInstance* other, RValue& result, int argc, RValue** argv) {
  ScriptFrame frame("qtx_Script_Child", 1, AsObject(self));
  ++g_childRuns;
  XevObjectBase* own = Script_GetStaticStruct(g_childIndex);
  Constructor_PrepareNew();
  RValue scratch = Undef();
  ParentConstructor(self, other, scratch, 0, nullptr);
  if (!own->FindOwnVariable(STATIC_INITIALISED_ID)) {
    Constructor_SetParent(AsObject(self), own, Script_GetStaticStruct(g_parentIndex));
    XevObjectBase_SetClassName(own, "qtx_Script_Child");
    XevObjectBase_SetClassName(AsObject(self), "qtx_Script_Child");
  }
  Constructor_Begin(AsObject(self), own);
  if (!own->FindOwnVariable(STATIC_INITIALISED_ID)) {
    own->AddMemberReal("made", 0);
    own->AddMemberReal(STATIC_INITIALISED_ID, 1);
  }
  RValue* made = own->FindOwnVariable(Variable_FindOrAdd("made"));
  RValue_AssignReal(made, RValue_ToReal(made) + 1);
  AsObject(self)->AddMemberReal("arg", argc > 0 ? RValue_ToReal(argv[0]) : -1);
  return result;
}

RValue& PlainFunction(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

class StructsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Language_AddBuiltins();
    Runtime_AddBuiltins();
    g_PendingConstructions = 0;
    g_childRuns = 0;
  }
  void TearDown() override {
    g_VMCallBridge = VMCallBridge{nullptr, nullptr};
    Script_Free();
    Function_Free();
    CompiledCode_Free();
    Method_ForgetCache();
    RuntimeTest::TearDown();
  }

  // Scripts Parent (slot 0) and Child (slot 1), both constructors, and
  // Plain (slot 2).
  void LoadConstructors() {
    int32_t parent = CompiledCode_Add("qtx_Script_Parent", ParentConstructor);
    int32_t child = CompiledCode_Add("qtx_Script_Child", ChildConstructor);
    int32_t plain = CompiledCode_Add("qtx_Script_Plain", PlainFunction);
    uint32_t a = m_file.AddScript("qtx_Script_Parent", static_cast<int32_t>(0x80000000u) | parent);
    uint32_t b = m_file.AddScript("qtx_Script_Child", static_cast<int32_t>(0x80000000u) | child);
    uint32_t c = m_file.AddScript("qtx_Script_Plain", plain);
    uint32_t chunk = m_file.AddSCPT({a, b, c});
    ASSERT_TRUE(SCPT_Load(m_file.At(chunk), m_file.Here() - chunk, m_file.Start()));
    ASSERT_TRUE(Script_Prepare());
    g_parentIndex = 100000;
    g_childIndex = 100001;
  }

  // Calls an internal builtin by name.
  static void CallBuiltin(const char* name, RValue* result, std::vector<RValue> args, XevObjectBase* self = nullptr,
                          XevObjectBase* other = nullptr) {
    int32_t row = Function_FindBuiltin(name);
    ASSERT_GE(row, 0) << name;
    g_pBuiltinFunctions[row].m_pFunction(result, AsInstance(self), AsInstance(other), static_cast<int>(args.size()),
                                         args.data());
  }

  GameFileBuilder m_file;
};

TEST_F(StructsTest, NewWithoutArgumentsMakesAnEmptyStruct) {
  Value result;
  CallBuiltin("@@NewQTXObject@@", &result, {});
  ASSERT_EQ(RValue_Kind(&result), VALUE_OBJECT);
  XevObjectBase* obj = result->pObj;
  EXPECT_STREQ(obj->m_pClassName, "struct");
  EXPECT_EQ(obj->m_kind, OBJECT_KIND_STRUCT);
  EXPECT_TRUE(obj->m_flags & OBJFLAG_EXTENSIBLE);
  EXPECT_NE(obj->m_getOwnProperty, nullptr);
  EXPECT_NE(obj->m_deleteProperty, nullptr);
  EXPECT_NE(obj->m_defineOwnProperty, nullptr);

  // The shared prototype: "toString" is a hidden native function object.
  XevObjectBase* proto = obj->m_pPrototype;
  ASSERT_EQ(proto, StructPrototype_Create());
  EXPECT_STREQ(proto->m_pClassName, "struct");
  EXPECT_EQ(proto->m_kind, OBJECT_KIND_PROTOTYPE);
  EXPECT_EQ(proto->m_pPrototype, nullptr);
  RValue* toString = proto->FindMember("toString");
  ASSERT_NE(toString, nullptr);
  EXPECT_EQ(toString->flags, 6u);
  ASSERT_TRUE(XevObjectBase_IsFunction(toString->pObj));
  CScriptRef* f = static_cast<CScriptRef*>(toString->pObj);
  EXPECT_STREQ(f->m_pClassName, "Function");
  EXPECT_EQ(f->m_pPrototype, FunctionPrototype_Get());
  EXPECT_EQ(Member(f, "length"), 0);

  // Called on the struct it gives the struct's text.
  obj->AddMemberReal("x", 2);
  Value text;
  EXPECT_EQ(Method_CallIfMethod(obj, obj, toString, 0, nullptr, &text), 0);
  EXPECT_STREQ(RValue_GetString(&text), "{ x : 2 }");
}

TEST_F(StructsTest, NewRunsTheConstructorChainAndLinksTheStatics) {
  LoadConstructors();
  Value child;
  Method_Create(&child, ChildConstructor, nullptr);
  CScriptRef* c = static_cast<CScriptRef*>(child->pObj);
  EXPECT_TRUE(c->m_flags & OBJFLAG_CONSTRUCTOR);
  XevObjectBase* childStatic = Script_GetStaticStruct(g_childIndex);
  XevObjectBase* parentStatic = Script_GetStaticStruct(g_parentIndex);
  EXPECT_EQ(c->m_pStatic, childStatic);

  Value first, second;
  CallBuiltin("@@NewQTXObject@@", &first, {child.v, Real(5)});
  CallBuiltin("@@NewQTXObject@@", &second, {child.v});
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(g_PendingConstructions, 0);
  EXPECT_EQ(g_childRuns, 2);

  XevObjectBase* obj = first->pObj;
  EXPECT_EQ(obj->m_pPrototype, childStatic);
  EXPECT_EQ(childStatic->m_pPrototype, parentStatic);
  EXPECT_EQ(parentStatic->m_pPrototype, StructPrototype_Create());
  EXPECT_EQ(second->pObj->m_pPrototype, childStatic);
  EXPECT_STREQ(childStatic->m_pClassName, "qtx_Script_Child");
  EXPECT_STREQ(parentStatic->m_pClassName, "qtx_Script_Parent");

  // Own members, the constructor's statics and the parent's statics.
  EXPECT_EQ(Member(obj, "arg"), 5);
  EXPECT_EQ(Member(second->pObj, "arg"), -1);
  EXPECT_EQ(Member(obj, "fromParent"), 1);
  EXPECT_EQ(Member(obj, "made"), 2);
  EXPECT_EQ(Member(obj, "shared"), 11);
  EXPECT_EQ(obj->FindMember("shared"), nullptr);
}

TEST_F(StructsTest, NewByFunctionIndexEntersTheConstructorInTheGlobalObject) {
  LoadConstructors();
  Value made;
  CallBuiltin("@@NewQTXObject@@", &made, {Real(g_childIndex), Real(3)});
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Member(made->pObj, "arg"), 3);
  RValue* entered = g_pGlobalObject->FindMember("Child");
  ASSERT_NE(entered, nullptr);
  ASSERT_TRUE(XevObjectBase_IsFunction(entered->pObj));
  CScriptRef* c = static_cast<CScriptRef*>(entered->pObj);
  EXPECT_EQ(c->m_pCompiled, ChildConstructor);
  EXPECT_EQ(made->pObj->m_pPrototype, Script_GetStaticStruct(g_childIndex));
  // A second new uses the entered member.
  Value again;
  CallBuiltin("@@NewQTXObject@@", &again, {Real(g_childIndex)});
  EXPECT_EQ(g_pGlobalObject->FindMember("Child")->pObj, c);
}

TEST_F(StructsTest, ACallWithoutNewReportsOnceAndStillLinksThePrototype) {
  LoadConstructors();
  XevObjectBase* self = NewStruct();
  RValue scratch = Undef();
  ChildConstructor(AsInstance(self), nullptr, scratch, 0, nullptr);
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"calling a constructor directly - constructors should only be called using new\n"}));
  EXPECT_EQ(self->m_pPrototype, Script_GetStaticStruct(g_childIndex));
  g_PendingConstructions = 0;
}

TEST_F(StructsTest, NewOnThingsThatAreNotConstructors) {
  LoadConstructors();
  Value plain;
  Method_Create(&plain, PlainFunction, nullptr);
  Value made;
  CallBuiltin("@@NewQTXObject@@", &made, {plain.v});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"target function for 'new' must be a constructor"}));
  EXPECT_EQ(made->pObj->m_pPrototype, Script_GetStaticStruct(100002));

  Reports().clear();
  Value notFunction;
  CallBuiltin("@@NewQTXObject@@", &notFunction, {Object(NewStruct())});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Trying to construct something that isn't a function"}));
  ASSERT_EQ(RValue_Kind(&notFunction), VALUE_OBJECT);
  EXPECT_EQ(notFunction->pObj->m_pPrototype, StructPrototype_Create());

  // An unset constructor is a ReferenceError.
  Reports().clear();
  RValue unset = Undef();
  unset.kind = VALUE_UNSET;
  Value missing;
  CallBuiltin("@@NewQTXObject@@", &missing, {unset});
  ASSERT_EQ(RValue_Kind(&g_Exception.m_value), VALUE_OBJECT);
  RValue* message = g_Exception.m_value.pObj->FindMember("message");
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(RValue_GetString(message), "Trying to find a constructor which does not exist");
}

TEST_F(StructsTest, ConstructHooksAndTheirErrors) {
  Value constructible;
  RValue_InitObject(&constructible, Function_CreateNative(nullptr, 0, true));
  Value made;
  CallBuiltin("@@new@@", &made, {constructible.v, Real(1)});
  ASSERT_EQ(RValue_Kind(&made), VALUE_OBJECT);
  EXPECT_STREQ(made->pObj->m_pClassName, "struct");
  EXPECT_TRUE(Reports().empty());

  Value plainFunction;
  RValue_InitObject(&plainFunction, Function_CreateNative(nullptr, 0, false));
  struct Case {
    RValue constructor;
    const char* report;
  };
  const Case cases[] = {
      {plainFunction.v, "Trying to construct something that does not have a constructor"},
      {Object(NewStruct()), "Trying to construct something that isn't a function"},
      {Real(3), "Trying to construct something which isn't an object"},
      {Text("f"), "Trying to construct something which isn't an object"},
  };
  for (const Case& c : cases) {
    Reports().clear();
    Value result;
    CallBuiltin("@@new@@", &result, {c.constructor});
    EXPECT_EQ(Reports(), (std::vector<std::string>{c.report}));
    EXPECT_EQ(RValue_Kind(&result), VALUE_UNDEFINED);
  }
}

TEST_F(StructsTest, StaticStructsAreMadeOnceAndCached) {
  LoadConstructors();
  EXPECT_EQ(Script_GetStaticStruct(99999), nullptr);
  EXPECT_EQ(Script_GetStaticStruct(100003), nullptr);
  XevObjectBase* s = Script_GetStaticStruct(100002);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Script_GetStaticStruct(100002), s);
  EXPECT_EQ(Script_Get(2)->m_pStatic, s);
  EXPECT_STREQ(s->m_pClassName, "[[Method]]");
  EXPECT_EQ(s->m_pPrototype, StructPrototype_Create());
  // The anonymous function with code index 40 keeps it in its code entry.
  CCode anonymous(100040 - 100000);
  XevObjectBase* a = Script_GetStaticStruct(100040);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(anonymous.m_pStatic, a);
}

TEST_F(StructsTest, ClassNamesAreSetOnce) {
  XevObjectBase* obj = NewStruct();
  XevObjectBase_SetClassName(obj, "first");
  XevObjectBase_SetClassName(obj, "second");
  EXPECT_STREQ(obj->m_pClassName, "first");
  EXPECT_TRUE(obj->m_flags & OBJFLAG_CLASSNAME_SET);
  XevObjectBase_SetClassName(nullptr, "none");
}

// --- function objects ---

int g_natives = 0;
void CountingRoutine(RValue* result, CInstance* self, CInstance*, int argc, RValue* args) {
  ++g_natives;
  RValue_AssignReal(result, argc > 0 ? RValue_ToReal(&args[0]) : (self ? 1 : 0));
}

TEST_F(StructsTest, NativeFunctionObjects) {
  CScriptRef* f = Function_CreateNative(CountingRoutine, 3, false);
  EXPECT_STREQ(f->m_pClassName, "Function");
  EXPECT_EQ(f->m_kind, OBJECT_KIND_METHOD);
  EXPECT_EQ(Member(f, "length"), 3);
  EXPECT_EQ(f->FindMember("length")->flags, 0u);
  XevObjectBase* proto = FunctionPrototype_Get();
  EXPECT_EQ(f->m_pPrototype, proto);
  EXPECT_STREQ(proto->m_pClassName, "[[Method]]");
  EXPECT_EQ(proto->m_kind, OBJECT_KIND_PROTOTYPE);
  EXPECT_EQ(f->m_pConstruct, nullptr);

  XevObjectBase* bound = NewStruct();
  RValue_InitObject(&f->m_boundSelf, bound);
  Value value, result;
  RValue_InitObject(&value, f);
  RValue arg = Real(8);
  EXPECT_EQ(Method_CallIfMethod(nullptr, nullptr, &value, 1, &arg, &result), 0);
  EXPECT_EQ(RValue_ToReal(&result), 8);
  EXPECT_EQ(Method_CallIfMethod(nullptr, nullptr, &(result.v), 0, nullptr, &result), 1);
  EXPECT_EQ(g_natives, 1);
}

// The interpreter as the call layer sees it: records what it is given.
struct Executed {
  int runs = 0;
  int argc = -1;
  std::vector<uint32_t> kinds;
  XevObjectBase* locals = nullptr;
  double argumentsLength = -1;
  XevObjectBase* callee = nullptr;
};
Executed g_executed;

void FakeExecute(CCode*, XevObjectBase*, XevObjectBase*, RValue*, XevObjectBase* locals, int argc, RValue* args,
                 XevObjectBase* arguments) {
  ++g_executed.runs;
  g_executed.argc = argc;
  for (int i = 0; i < argc; ++i) g_executed.kinds.push_back(RValue_Kind(&args[i]));
  g_executed.locals = locals;
  if (arguments) {
    g_executed.argumentsLength = Member(arguments, "length");
    RValue* callee = arguments->FindMember("callee");
    g_executed.callee = callee ? callee->pObj : nullptr;
  }
}

TEST_F(StructsTest, InterpretedFunctionsSeeTheirDeclaredArgumentsAndArgumentsObject) {
  g_VMCallBridge.m_pExecute = FakeExecute;
  CScript* script = new CScript("qtx_Script_interpreted");
  CCode* code = new CCode(777);
  code->m_localCount = 2;
  code->m_flags = 1;  // asks for an Arguments object
  script->m_pCode = code;
  CScriptRef* f = Function_CreateNative(nullptr, 3, false);
  f->m_pScript = script;

  RValue one = Real(1);
  Value result;
  EXPECT_EQ(FunctionObject_Call(nullptr, nullptr, &result, f, 1, &one), 0);
  EXPECT_EQ(g_executed.runs, 1);
  EXPECT_EQ(g_executed.argc, 3);
  EXPECT_EQ(g_executed.kinds, (std::vector<uint32_t>{VALUE_REAL, VALUE_UNDEFINED, VALUE_UNDEFINED}));
  EXPECT_EQ(g_executed.argumentsLength, 3);
  EXPECT_EQ(g_executed.callee, f);
  // Code that asks for an Arguments object keeps its locals.
  ASSERT_NE(g_executed.locals, nullptr);
  EXPECT_STREQ(g_executed.locals->m_pClassName, "Locals");
  EXPECT_GE(g_executed.locals->m_slot, 0);

  // Code that keeps nothing has its locals dropped at once.
  code->m_flags = 0;
  g_executed = Executed();
  RValue args[4] = {Real(1), Real(2), Real(3), Real(4)};
  EXPECT_EQ(FunctionObject_Call(nullptr, nullptr, &result, f, 4, args), 0);
  EXPECT_EQ(g_executed.argc, 4);
  EXPECT_EQ(g_executed.argumentsLength, -1);
  ASSERT_NE(g_executed.locals, nullptr);
  EXPECT_EQ(g_executed.locals->m_slot, -1);
  delete script;
}

TEST_F(StructsTest, ArgumentsObjectHoldsTheArgumentsAndTheCallee) {
  CScriptRef* f = Function_CreateNative(nullptr, 4, false);
  RValue args[2] = {Real(5), Text("six")};
  Value out;
  Arguments_Create(&out, f, 2, args);
  XevObjectBase* obj = out->pObj;
  EXPECT_STREQ(obj->m_pClassName, "Arguments");
  EXPECT_EQ(Member(obj, "length"), 2);
  EXPECT_EQ(obj->FindMember("length")->flags, 6u);
  EXPECT_EQ(obj->FindMember("callee")->pObj, f);
  RValue* array = obj->FindOwnVariable(ARGUMENTS_ARRAY_SLOT);
  ASSERT_NE(array, nullptr);
  XevObjectBase* slots = array->pObj;
  EXPECT_EQ(slots->m_sizeHint, 4);
  EXPECT_EQ(RValue_ToReal(slots->FindOwnVariable(0)), 5);
  EXPECT_STREQ(RValue_GetString(slots->FindOwnVariable(1)), "six");
  EXPECT_EQ(slots->FindOwnVariable(1)->flags, 7u);
  EXPECT_EQ(RValue_Kind(slots->GetVariableForWrite(3)), VALUE_UNDEFINED);
}

// --- accessors ---

double g_set = 0;
void Getter(RValue* result, CInstance* self, CInstance* other, int argc, RValue*) {
  RValue_AssignReal(result, self == other && argc == 0 ? 21 : -1);
}
void Setter(RValue*, CInstance*, CInstance*, int argc, RValue* args) { g_set = argc == 1 ? RValue_ToReal(&args[0]) : -1; }

TEST_F(StructsTest, PropertyLiteralsHoldGetterAndSetter) {
  Value getter, setter, accessor;
  RValue_InitObject(&getter, Function_CreateNative(Getter, 0, false));
  RValue_InitObject(&setter, Function_CreateNative(Setter, 1, false));
  CallBuiltin("@@NewProperty@@", &accessor, {setter.v, getter.v});
  ASSERT_EQ(RValue_Kind(&accessor), VALUE_OBJECT);
  XevObjectBase* a = accessor->pObj;
  EXPECT_EQ(a->m_kind, OBJECT_KIND_ACCESSOR);
  EXPECT_EQ(RValue_Kind(a->FindOwnVariable(ACCESSOR_GETTER_SLOT)), VALUE_ACCESSOR);
  EXPECT_EQ(a->FindOwnVariable(ACCESSOR_GETTER_SLOT)->pObj, getter->pObj);
  EXPECT_EQ(a->FindOwnVariable(ACCESSOR_SETTER_SLOT)->pObj, setter->pObj);

  XevObjectBase* self = NewStruct();
  Value got;
  Accessor_CallGetter(self, &got, &accessor);
  EXPECT_EQ(RValue_ToReal(&got), 21);
  RValue value = Real(4);
  Accessor_CallSetter(self, &value, &accessor);
  EXPECT_EQ(g_set, 4);

  // No getter: undefined.
  Value setterOnly, none;
  CallBuiltin("@@NewProperty@@", &setterOnly, {setter.v, Undef()});
  RValue_AssignReal(&none, 9);
  Accessor_CallGetter(self, &none, &setterOnly);
  EXPECT_EQ(RValue_Kind(&none), VALUE_UNDEFINED);
}

// --- literals and the small internal builtins ---

TEST_F(StructsTest, StructAndArrayLiterals) {
  XevObjectBase* self = NewStruct();
  Value obj;
  CallBuiltin("@@NewObject@@", &obj, {Text("a"), Real(1), Text("b"), Text("two")});
  EXPECT_EQ(Member(obj->pObj, "a"), 1);
  EXPECT_STREQ(RValue_GetString(obj->pObj->FindMember("b")), "two");
  EXPECT_EQ(obj->pObj->FindMember("a")->flags, 7u);
  EXPECT_STREQ(obj->pObj->m_pClassName, "struct");

  g_pCurrentSelf = self;
  Value array;
  CallBuiltin("@@NewQTXArray@@", &array, {Real(1), Text("x"), obj.v}, self);
  ASSERT_EQ(RValue_Kind(&array), VALUE_ARRAY);
  RefArray* a = array->pArr;
  EXPECT_EQ(a->m_length, 3);
  EXPECT_EQ(a->m_capacity, 3);
  EXPECT_EQ(a->m_pOwner, nullptr);
  EXPECT_EQ(RValue_ToReal(&a->m_pItems[0]), 1);
  EXPECT_STREQ(RValue_GetString(&a->m_pItems[1]), "x");
  EXPECT_EQ(a->m_pItems[2].pObj, obj->pObj);
  EXPECT_EQ(g_pCurrentSelf, self);
  EXPECT_EQ(GC_RootStackDepth(), 0);
}

TEST_F(StructsTest, TypeOfNamesEveryKind) {
  Value array, method;
  RValue_MakeArray(&array, 1);
  RValue_InitObject(&method, Function_CreateNative(nullptr, 0, false));
  RValue unset = Undef();
  unset.kind = VALUE_UNSET;
  struct Case {
    RValue value;
    const char* type;
  };
  const Case cases[] = {
      {Real(1), "number"},          {Int32(1), "number"},        {Int64(1), "number"},
      {Ref(0x1000005, 1), "number"}, {Text("s"), "string"},       {Undef(), "undefined"},
      {unset, "undefined"},          {method.v, "function"},      {Object(NewStruct()), "object"},
      {Make(VALUE_NULL, 0), "object"}, {Bool(true), "boolean"},    {array.v, "[[unknown]]"},
      {Make(VALUE_PTR, 0), "[[unknown]]"}, {Make(VALUE_ITERATOR, 0), "[[unknown]]"},
  };
  for (const Case& c : cases) {
    Value result;
    CallBuiltin("@@typeof@@", &result, {c.value});
    EXPECT_STREQ(RValue_GetString(&result), c.type) << c.value.kind;
  }
}

TEST_F(StructsTest, InstanceOfWalksThePrototypeChain) {
  CScriptRef* f = Function_CreateNative(nullptr, 0, true);
  XevObjectBase* proto = NewStruct();
  f->AddMemberObject(0, proto, 6);
  XevObjectBase* direct = NewStruct();
  direct->m_pPrototype = proto;
  XevObjectBase* deeper = NewStruct();
  deeper->m_pPrototype = direct;
  Value fv;
  RValue_InitObject(&fv, f);

  struct Case {
    RValue value;
    bool answer;
  };
  const Case cases[] = {{Object(direct), true}, {Object(deeper), true}, {Object(proto), false}, {Real(3), false}};
  for (const Case& c : cases) {
    Value result;
    CallBuiltin("@@instanceof@@", &result, {fv.v, c.value});
    EXPECT_EQ(RValue_Kind(&result), VALUE_BOOL);
    EXPECT_EQ(RValue_ToBool(&result), c.answer);
  }
  EXPECT_TRUE(Reports().empty());

  Value noHook;
  CScriptRef* bare = Function_CreateNative(nullptr, 0, false);
  bare->m_pHasInstance = nullptr;
  RValue_InitObject(&noHook, bare);
  Value noPrototype;
  RValue_InitObject(&noPrototype, Function_CreateNative(nullptr, 0, false));
  struct Bad {
    RValue constructor;
    const char* report;
  };
  const Bad bad[] = {
      {Real(1), "Trying to look for instances of something which isn't an object"},
      {Object(NewStruct()), "Trying to find instances of something which isn't a function (2)"},
      {noHook.v, "Trying to find instances of something which isn't a function (1)"},
      {noPrototype.v, "Left-hand side of instanceof is not an object"},
  };
  for (const Bad& b : bad) {
    Reports().clear();
    Value result;
    CallBuiltin("@@instanceof@@", &result, {b.constructor, Object(direct)});
    EXPECT_EQ(Reports(), (std::vector<std::string>{b.report}));
    EXPECT_FALSE(RValue_ToBool(&result));
  }
  Reports().clear();
  Value nullObject;
  CallBuiltin("@@instanceof@@", &nullObject, {Object(nullptr), Object(direct)});
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(RValue_ToBool(&nullObject));
}

TEST_F(StructsTest, SelfOtherGlobalAndNull) {
  XevObjectBase* self = NewStruct();
  XevObjectBase* other = NewStruct();
  struct Case {
    const char* name;
    uint32_t kind;
    XevObjectBase* object;
  };
  const Case cases[] = {
      {"@@This@@", VALUE_OBJECT, self},          {"@@Other@@", VALUE_OBJECT, other},
      {"@@Global@@", VALUE_OBJECT, g_pGlobalObject}, {"@@GlobalScope@@", VALUE_OBJECT, g_pGlobalObject},
      {"@@NullObject@@", VALUE_OBJECT, nullptr},   {"@@Null@@", VALUE_NULL, nullptr},
  };
  for (const Case& c : cases) {
    Value result;
    CallBuiltin(c.name, &result, {}, self, other);
    EXPECT_EQ(RValue_Kind(&result), c.kind) << c.name;
    EXPECT_EQ(result->pObj, c.object) << c.name;
  }
  // @@delete@@ releases its argument in place.
  RValue arg = Undef();
  RValue_SetString(&arg, "text");
  Value deleted;
  RValue_AssignReal(&deleted, 1);
  F_Delete(&deleted, nullptr, nullptr, 1, &arg);
  EXPECT_EQ(RValue_Kind(&arg), VALUE_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&deleted), VALUE_UNDEFINED);
}

TEST_F(StructsTest, GetInstanceFindsTheFirstInstanceOfATarget) {
  Object_ResetTable();
  InstanceLists_Reset();
  Object_Add(0, "obj", 0, -1);
  CInstance* inst = new CInstance(0, 0, 100001, 0, true);
  inst->m_instFlags |= INSTFLAG_CREATE_STARTED;
  InstanceIdMap_Add(inst);
  RoomList_Add(inst);
  XevObjectBase* self = NewStruct();
  struct Case {
    RValue target;
    XevObjectBase* found;
  };
  const Case cases[] = {{Real(0), inst}, {Real(100001), inst}, {Real(-1), self}, {Real(-5), g_pGlobalObject},
                        {Real(7), nullptr}};
  for (const Case& c : cases) {
    Value result;
    CallBuiltin("@@GetInstance@@", &result, {c.target}, self);
    EXPECT_EQ(RValue_Kind(&result), VALUE_OBJECT);
    EXPECT_EQ(result->pObj, c.found) << RValue_ToReal(&c.target);
  }
  InstanceLists_Reset();
  Object_ResetTable();
}

std::string g_console;
TEST_F(StructsTest, PrintAndFailTakeTheirTextAsItIs) {
  g_pConsoleTextCallback = [](const char* text) { g_console += text; };
  Value unused;
  CallBuiltin("$PRINT", &unused, {Text("50% done %s")});
  g_pConsoleTextCallback = nullptr;
  EXPECT_NE(g_console.find("50% done %s"), std::string::npos);
  for (const char* name : {"$FAIL", "$ERROR", "ERROR", "testFailed"}) {
    Reports().clear();
    CallBuiltin(name, &unused, {Text("100% %d wrong")});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"100% %d wrong"})) << name;
  }
}

TEST_F(StructsTest, TheFamilyIsRegisteredInItsOrderOnce) {
  EXPECT_TRUE(Reports().empty());
  const char* const order[] = {"@@NewQTXObject@@", "@@NewQTXArray@@", "@@NewObject@@", "@@NewProperty@@",
                               "@@new@@",          "@@This@@",        "@@Other@@",     "@@Global@@",
                               "@@GlobalScope@@",  "@@Null@@",        "@@NullObject@@", "@@GetInstance@@",
                               "@@typeof@@",       "@@instanceof@@",  "@@delete@@",    "@@CopyStatic@@",
                               "@@SetStatic@@",    "@@throw@@",       "@@try_hook@@",  "@@try_unhook@@",
                               "@@finish_catch@@", "@@finish_finally@@", "exception_unhandled_handler", "$PRINT",
                               "$FAIL",            "$ERROR",          "ERROR",         "testFailed"};
  const int32_t counts[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 2, 1, 1, 1, 1, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  int32_t previous = -1;
  for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
    int32_t row = Function_FindBuiltin(order[i]);
    ASSERT_GT(row, previous) << order[i];
    previous = row;
    const char* name = nullptr;
    TRoutine routine = nullptr;
    int32_t count = -9;
    Function_GetInfo(row, &name, &routine, &count);
    EXPECT_EQ(count, counts[i]) << order[i];
  }
}

// --- static structs of interpreted code ---

CCode* g_running = nullptr;
CCode* RunningCode() { return g_running; }

TEST_F(StructsTest, CopyStaticAndSetStaticUseTheRunningCode) {
  g_VMCallBridge.m_pRunningCode = RunningCode;
  Value unused;
  // Without running code nothing happens.
  XevObjectBase* self = NewStruct();
  XevObjectBase* before = self->m_pPrototype;
  CallBuiltin("@@SetStatic@@", &unused, {}, self);
  EXPECT_EQ(self->m_pPrototype, before);

  // Script 0 is the parent with code; the running code is the child's.
  uint32_t record = m_file.AddScript("qtx_Script_base", 5);
  uint32_t chunk = m_file.AddSCPT({record});
  ASSERT_TRUE(SCPT_Load(m_file.At(chunk), m_file.Here() - chunk, m_file.Start()));
  CScript* base = Script_Get(0);
  base->m_pCode = new CCode(5);
  base->m_pCode->m_pStatic = Prototype_Create();
  CCode child(6);
  child.m_pName = "qtx_Script_derived";
  g_running = &child;
  CallBuiltin("@@CopyStatic@@", &unused, {Real(100000)});
  ASSERT_NE(child.m_pStatic, nullptr);
  EXPECT_STREQ(child.m_pStatic->m_pClassName, "qtx_Script_derived");
  EXPECT_EQ(child.m_pStatic->m_pPrototype, base->m_pCode->m_pStatic);
  CallBuiltin("@@SetStatic@@", &unused, {}, self);
  EXPECT_EQ(self->m_pPrototype, child.m_pStatic);
  g_running = nullptr;
}

}  // namespace

namespace {

// The shared prototypes are made with the global object, before the root
// container exists; they must outlive every collection.
TEST_F(StructsTest, SharedPrototypesSurviveAFullCollection) {
  XevObjectBase* shared[] = {MethodPrototype_Get(), FunctionPrototype_Get(), StructPrototype_Create(),
                             InstancePrototype_Get()};
  std::vector<CWeakRef*> watches;
  for (XevObjectBase* obj : shared) {
    CWeakRef* ref = new CWeakRef();
    ref->m_pTarget = obj;
    obj->AddWeakRef(ref);
    g_pGlobalObject->AddMemberObject(("watch" + std::to_string(watches.size())).c_str(), ref);
    watches.push_back(ref);
  }
  Collect(4);
  Collect(4);
  for (size_t i = 0; i < watches.size(); ++i) EXPECT_EQ(watches[i]->m_pTarget, shared[i]) << i;
}

}  // namespace
