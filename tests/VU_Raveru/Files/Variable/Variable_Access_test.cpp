#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Int32;
using testvalues::Real;
using testvalues::Ref;

bool GetX(CInstance* self, int32_t, RValue* out) {
  RValue_AssignReal(out, self->x);
  return true;
}
bool SetX(CInstance* self, int32_t, const RValue* value) {
  self->x = static_cast<float>(RValue_ToReal(value));
  return true;
}
bool GetId(CInstance* self, int32_t, RValue* out) {
  RValue_AssignReal(out, self->i_id);
  return true;
}
bool GetScore(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, 10);
  return true;
}

// Builtins x (writable) and id (read-only) on instances, score global.
class VariableAccessTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Variable_BuiltIn_Add("x", GetX, SetX);
    Variable_BuiltIn_Add("id", GetId, nullptr);
    Variable_BuiltIn_RecordInstanceCount();
    Variable_BuiltIn_Add("score", GetScore, nullptr);
    Object_ResetTable();
    InstanceLists_Reset();
    g_ArrayIndexError.m_fOccurred = false;
  }
  void TearDown() override {
    Variable_BuiltIn_Clear();
    RuntimeTest::TearDown();
  }

  static CInstance* Make(int32_t id, int32_t objectIndex) {
    CInstance* inst = new CInstance(0, 0, id, objectIndex, true);
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    InstanceArray_Add(inst);
    return inst;
  }

  static double Read(XevObjectBase* obj, int32_t id) {
    RValue* slot = obj->FindOwnVariable(id);
    return slot ? RValue_ToReal(slot) : -999.0;
  }
};

TEST_F(VariableAccessTest, TargetNooneReadsUndefinedWithoutAReport) {
  Value out;
  RValue_InitReal(&out, 4);
  RValue target = Int32(TARGET_NOONE);
  EXPECT_TRUE(Variable_GetValue(&target, Variable_FindOrAdd("v"), ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->kind, VALUE_UNDEFINED);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableAccessTest, ObjectIndexWithoutAPresentInstanceReportsItsName) {
  Object_Add(3, "obj_enemy", 0, -1);
  CInstance* gone = Make(100001, 3);
  gone->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  Value out;
  RValue target = Real(3);
  EXPECT_FALSE(Variable_GetValue(&target, 100005, ARRAY_NO_INDEX, &out, false, false));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Unable to find any instance for object index '3' name 'obj_enemy'");
}

TEST_F(VariableAccessTest, AStaleInstanceIdReadsNothingAndSucceeds) {
  Value out;
  RValue_InitReal(&out, 42);
  RValue target = Ref(REFTYPE_INSTANCE, 100077);
  EXPECT_TRUE(Variable_GetValue(&target, Variable_FindOrAdd("v"), ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->kind, VALUE_REAL);
  EXPECT_EQ(out->val, 42.0);
  // A destroyed instance counts as gone.
  Make(100002, 0)->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  target = Real(100002);
  EXPECT_TRUE(Variable_GetValue(&target, Variable_FindOrAdd("v"), ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 42.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableAccessTest, ReadsOfEachTargetKind) {
  Object_Add(0, "first", 0, -1);  // the first object of every game
  Object_Add(1, "parent", 0, -1);
  Object_Add(2, "child", 0, 1);
  CInstance* child = Make(100003, 2);
  CInstance* first = Make(100004, 0);
  int32_t v = Variable_FindOrAdd("hp");
  child->AddMemberReal(v, 7);
  first->AddMemberReal(v, 5);
  g_pGlobalObject->AddMemberReal(v, 9);
  struct Case {
    RValue target;
    double expected;
  };
  const Case cases[] = {
      {Real(100003), 7}, {Int32(1), 7},          {Real(2.9), 7}, {Int32(TARGET_ALL), 7}, {Int32(TARGET_GLOBAL), 9},
      {Int32(0), 5},     {Real(0), 5},          {Ref(REFTYPE_ASSET_BASE, 0), 5},  // object 0 as a number and a ref
  };
  for (const Case& c : cases) {
    Value out;
    EXPECT_TRUE(Variable_GetValue(&c.target, v, ARRAY_NO_INDEX, &out, false, false));
    EXPECT_EQ(RValue_ToReal(&out), c.expected) << c.target.val;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableAccessTest, AnElementPastTheEndReportsTheIndexAndLength) {
  Object_Add(5, "obj_list", 0, -1);
  CInstance* inst = Make(100001, 5);
  int32_t v = Variable_FindOrAdd("list");
  RValue_MakeArray(inst->GetVariableForWrite(v), 3);
  Value out;
  RValue target = Real(100001);
  EXPECT_FALSE(Variable_GetValue(&target, v, 7, &out, false, false));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Variable Index [7] out of range [3] - 5." + std::to_string(v) + "(" +
                              std::to_string(v) + ",7)");
  EXPECT_FALSE(g_ArrayIndexError.m_fOccurred);

  // On a struct the object index is -1.
  XevObjectBase* s = NewStruct();
  RValue_MakeArray(s->GetVariableForWrite(v), 3);
  Value structTarget;
  RValue_InitObject(&structTarget, s);
  EXPECT_FALSE(Variable_GetValue(&structTarget, v, 3, &out, false, false));
  EXPECT_EQ(Reports().back(), "Variable Index [3] out of range [3] - -1." + std::to_string(v) + "(" +
                                  std::to_string(v) + ",3)");
}

TEST_F(VariableAccessTest, FailedReadsOnStructsAndOtherTargetsNameTheRead) {
  XevObjectBase* s = NewStruct();
  int32_t v = Variable_FindOrAdd("missing");
  Value target;
  RValue_InitObject(&target, s);
  Value out;
  EXPECT_FALSE(Variable_GetValue(&target, v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->kind, VALUE_UNSET);
  char expected[128];
  snprintf(expected, sizeof expected, "Unable to get variable missing from object %p\n", static_cast<void*>(s));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], expected);

  // -1 is named by the running code's instance id.
  CInstance* self = Make(100044, 0);
  g_pCurrentSelf = self;
  RValue minusOne = Int32(TARGET_SELF);
  EXPECT_FALSE(Variable_GetValue(&minusOne, v, 2, &out, false, false));
  EXPECT_EQ(Reports().back(), "Variable Get 100044 (" + std::to_string(v) + ", 2)");
  g_pCurrentSelf = nullptr;
}

TEST_F(VariableAccessTest, ReadInWriteModeAddsAnArraySlot) {
  XevObjectBase* s = NewStruct();
  int32_t v = Variable_FindOrAdd("grid");
  Value out;
  EXPECT_TRUE(s->GetVariableValue(v, 2, &out, true, true));
  RValue* slot = s->FindOwnVariable(v);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->kind, VALUE_ARRAY);
  EXPECT_EQ(slot->flags, RVFLAG_MEMBER_DEFAULT);
  EXPECT_EQ(slot->pArr->m_length, 3);
  EXPECT_EQ(out->flags, RVFLAG_ELEMENT_REF);

  // A slot holding a number becomes an array for an element write and
  // keeps its member flags; a plain read in write mode leaves it alone.
  int32_t n = Variable_FindOrAdd("number");
  RValue* numberSlot = s->AddMemberReal(n, 5, RVFLAG_ENUMERABLE);
  EXPECT_TRUE(s->GetVariableValue(n, ARRAY_NO_INDEX, &out, true, true));
  EXPECT_EQ(numberSlot->kind, VALUE_REAL);
  EXPECT_TRUE(s->GetVariableValue(n, 1, &out, true, true));
  EXPECT_EQ(numberSlot->kind, VALUE_ARRAY);
  EXPECT_EQ(numberSlot->flags, RVFLAG_ENUMERABLE);
  EXPECT_EQ(numberSlot->pArr->m_length, 2);
}

TEST_F(VariableAccessTest, PrototypeMembersAreReadThroughTheChainAndWrittenOwn) {
  XevObjectBase* proto = NewStruct();
  XevObjectBase* s = NewStruct();
  s->m_pPrototype = proto;
  int32_t v = Variable_FindOrAdd("shared");
  proto->AddMemberReal(v, 5);
  Value out;
  EXPECT_TRUE(s->GetVariableValue(v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 5.0);
  EXPECT_EQ(s->FindOwnVariable(v), nullptr);

  RValue six = Real(6);
  EXPECT_TRUE(s->SetVariable(v, ARRAY_NO_INDEX, &six));
  EXPECT_EQ(Read(s, v), 6.0);
  EXPECT_EQ(Read(proto, v), 5.0);
}

struct SetterLog {
  XevObjectBase* self = nullptr;
  double value = 0;
  int calls = 0;
};
SetterLog g_setterLog;

RValue& LogSetter(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  g_setterLog.self = reinterpret_cast<XevObjectBase*>(self);
  g_setterLog.value = argc > 0 ? RValue_ToReal(args[0]) : -1;
  ++g_setterLog.calls;
  return result;
}
RValue& FortyTwo(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_AssignReal(&result, 42);
  return result;
}

TEST_F(VariableAccessTest, APropertyOnThePrototypeTakesTheWriteThroughItsSetter) {
  g_setterLog = SetterLog();
  XevObjectBase* proto = NewStruct();
  XevObjectBase* s = NewStruct();
  s->m_pPrototype = proto;
  int32_t v = Variable_FindOrAdd("prop");
  proto->AddMemberObject(v, Property_Create(nullptr, FortyTwo, LogSetter));

  Value out;
  EXPECT_TRUE(s->GetVariableValue(v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 42.0);

  RValue eight = Real(8);
  EXPECT_TRUE(s->SetVariable(v, ARRAY_NO_INDEX, &eight));
  EXPECT_EQ(g_setterLog.calls, 1);
  EXPECT_EQ(g_setterLog.self, s);
  EXPECT_EQ(g_setterLog.value, 8.0);
  EXPECT_EQ(s->FindOwnVariable(v), nullptr);
  EXPECT_TRUE(RValue_IsPropertyObject(proto->FindOwnVariable(v)));
}

TEST_F(VariableAccessTest, BuiltinInstanceVariablesGoToGetterAndSetter) {
  CInstance* inst = Make(100001, 0);
  inst->x = 3;
  Value out;
  EXPECT_TRUE(inst->GetVariableValue(0, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 3.0);
  RValue five = Real(5);
  EXPECT_TRUE(inst->SetVariable(0, ARRAY_NO_INDEX, &five));
  EXPECT_EQ(inst->x, 5.0f);
  EXPECT_EQ(inst->FindOwnVariable(0), nullptr);

  // Without a setter nothing is written.
  EXPECT_FALSE(inst->SetVariable(1, ARRAY_NO_INDEX, &five));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "unable to set built in variable id\n");
  EXPECT_EQ(inst->FindOwnVariable(1), nullptr);

  // Global builtins and structs use plain slots.
  XevObjectBase* s = NewStruct();
  EXPECT_TRUE(s->SetVariable(1, ARRAY_NO_INDEX, &five));
  EXPECT_EQ(Read(s, 1), 5.0);
  EXPECT_TRUE(inst->SetVariable(2, ARRAY_NO_INDEX, &five));
  EXPECT_EQ(Read(inst, 2), 5.0);
}

// Object 1 is the parent of object 2; object 3 is unrelated.
class VariableWriteTest : public VariableAccessTest {
 protected:
  void SetUp() override {
    VariableAccessTest::SetUp();
    Object_Add(1, "parent", 0, -1);
    Object_Add(2, "child", 0, 1);
    Object_Add(3, "unrelated", 0, -1);
    a = Make(100001, 1);
    b = Make(100002, 2);
    c = Make(100003, 3);
    dead = Make(100004, 2);
    dead->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
    // Known only to the list of instances made this frame.
    fresh = new CInstance(0, 0, 100005, 2, false);
    InstanceCreated_Add(fresh);
    v = Variable_FindOrAdd("hp");
  }
  CInstance *a, *b, *c, *dead, *fresh;
  int32_t v;
};

TEST_F(VariableWriteTest, SetValueOnAnObjectIndexWritesItAndItsDescendants) {
  RValue target = Real(1);
  RValue value = Real(50);
  Variable_SetValue(&target, v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(Read(a, v), 50.0);
  EXPECT_EQ(Read(b, v), 50.0);
  EXPECT_EQ(Read(c, v), -999.0);
  EXPECT_EQ(Read(dead, v), -999.0);
  // The plain write walks the object's list and the secondary array only.
  EXPECT_EQ(Read(fresh, v), -999.0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableWriteTest, SetValueOnOtherTargets) {
  RValue value = Real(1);
  RValue all = Int32(TARGET_ALL);
  Variable_SetValue(&all, v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(Read(a, v), 1.0);
  EXPECT_EQ(Read(c, v), 1.0);
  EXPECT_EQ(Read(dead, v), -999.0);

  value = Real(2);
  RValue id = Real(100003);
  Variable_SetValue(&id, v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(Read(c, v), 2.0);
  RValue deadId = Real(100004);
  Variable_SetValue(&deadId, v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(Read(dead, v), -999.0);
  RValue negative = Int32(-7);
  Variable_SetValue(&negative, v, ARRAY_NO_INDEX, &value);

  // Element writes through a struct value.
  XevObjectBase* s = NewStruct();
  Value structTarget;
  RValue_InitObject(&structTarget, s);
  Variable_SetValue(&structTarget, v, 4, &value);
  EXPECT_EQ(s->FindOwnVariable(v)->pArr->m_length, 5);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableWriteTest, CheckedWritesReachEveryListAndReportMissingInstances) {
  RValue value = Real(3);
  RValue target = Real(1);
  EXPECT_TRUE(Variable_SetValueChecked(&target, v, ARRAY_NO_INDEX, &value));
  EXPECT_EQ(Read(a, v), 3.0);
  EXPECT_EQ(Read(b, v), 3.0);
  EXPECT_EQ(Read(fresh, v), 3.0);
  EXPECT_EQ(Read(c, v), -999.0);
  EXPECT_TRUE(Reports().empty());

  struct Case {
    RValue target;
    bool written;
    const char* report;  // null: none
  };
  const Case cases[] = {
      {Int32(9), false, "Unable to find any instance for object index '9' name '(null)'"},
      {Real(100099), false, "Unable to find any instance for object index '100099'"},
      {Real(100004), false, nullptr},
      {Int32(-7), false, nullptr},
      {testvalues::Undef(), false, nullptr},
      {Ref(REFTYPE_INSTANCE, 100003), true, nullptr},
      {testvalues::Bool(true), false, "Unable to find any instance for object index '1' name 'parent'"},
  };
  // Object 1's instances become absent for the last case.
  for (const Case& c : cases) {
    if (c.target.kind == VALUE_BOOL) {
      a->m_instFlags |= INSTFLAG_DEACTIVATED;
      b->m_instFlags |= INSTFLAG_DEACTIVATED;
      fresh->m_instFlags |= INSTFLAG_DEACTIVATED;
    }
    Reports().clear();
    EXPECT_EQ(Variable_SetValueChecked(&c.target, v, ARRAY_NO_INDEX, &value), c.written);
    if (c.report) {
      ASSERT_EQ(Reports().size(), 1u);
      EXPECT_EQ(Reports()[0], c.report);
    } else {
      EXPECT_TRUE(Reports().empty()) << Reports()[0];
    }
  }
}

TEST_F(VariableWriteTest, CheckedWriteToAnEmptyRoomReportsMinusThree) {
  InstanceLists_Reset();
  RValue value = Real(3);
  RValue all = Int32(TARGET_ALL);
  EXPECT_FALSE(Variable_SetValueChecked(&all, v, ARRAY_NO_INDEX, &value));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Unable to find any instance for object index '-3'");
}

TEST_F(VariableWriteTest, ManagedObjectsRefuseLockedWritesAndUnmanagedReferences) {
  Object_Add(6, "obj_managed", OBJECT_FLAG_MANAGED, -1);
  CInstance* managed = Make(100010, 6);
  g_fManagedObjectChecks = true;
  RValue value = Real(1);
  g_ManagedObjectWriteLock = 1;
  EXPECT_FALSE(managed->SetVariable(v, ARRAY_NO_INDEX, &value));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Writing to variable 'hp' in managed object 'obj_managed' which is read-only. No error");
  g_ManagedObjectWriteLock = 0;

  RValue reference = Ref(REFTYPE_INSTANCE, 100001);
  EXPECT_FALSE(managed->SetVariable(v, ARRAY_NO_INDEX, &reference));
  EXPECT_EQ(Reports().back(),
            "Writing reference to unmanaged object 'parent' to variable 'hp' in managed object 'obj_managed'.");
  EXPECT_EQ(managed->FindOwnVariable(v), nullptr);

  a->m_instFlags |= INSTFLAG_MANAGED;
  EXPECT_TRUE(managed->SetVariable(v, ARRAY_NO_INDEX, &reference));
  EXPECT_TRUE(managed->SetVariable(v, ARRAY_NO_INDEX, &value));
  // Other objects are not checked.
  g_ManagedObjectWriteLock = 1;
  EXPECT_TRUE(c->SetVariable(v, ARRAY_NO_INDEX, &value));
  g_ManagedObjectWriteLock = 0;
  g_fManagedObjectChecks = false;
}

TEST_F(VariableWriteTest, ReadsByIdSetTheNoInstanceFlag) {
  a->AddMemberReal(v, 4);
  Value out;
  EXPECT_TRUE(Variable_GetById(1, v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 4.0);
  EXPECT_FALSE(g_fVariableNoInstance);
  for (int32_t target : {9, 100099, 100004, -5, -1}) {
    EXPECT_FALSE(Variable_GetById(target, v, ARRAY_NO_INDEX, &out, false, false)) << target;
    EXPECT_TRUE(g_fVariableNoInstance) << target;
  }
  // A failed read on a found instance is no missing instance.
  EXPECT_FALSE(Variable_GetById(100003, v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_FALSE(g_fVariableNoInstance);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VariableWriteTest, SelfOtherReadsNameSelfAndOther) {
  a->AddMemberReal(v, 11);
  c->AddMemberReal(v, 33);
  XevObjectBase* s = NewStruct();
  s->AddMemberReal(v, 55);
  Value out;
  RValue self = Int32(TARGET_SELF);
  RValue other = Int32(TARGET_OTHER);
  EXPECT_TRUE(Variable_GetValueSelfOther(&self, v, ARRAY_NO_INDEX, &out, a, c));
  EXPECT_EQ(out->val, 11.0);
  EXPECT_TRUE(Variable_GetValueSelfOther(&other, v, ARRAY_NO_INDEX, &out, a, c));
  EXPECT_EQ(out->val, 33.0);
  EXPECT_TRUE(Variable_GetValueSelfOther(&self, v, ARRAY_NO_INDEX, &out, s, c));
  EXPECT_EQ(out->val, 55.0);
  EXPECT_TRUE(Reports().empty());

  // A struct value target fails silently; an id target reports.
  Value structTarget;
  RValue_InitObject(&structTarget, NewStruct());
  EXPECT_FALSE(Variable_GetValueSelfOther(&structTarget, v, ARRAY_NO_INDEX, &out, a, c));
  EXPECT_TRUE(Reports().empty());
  RValue gone = Real(100099);
  EXPECT_FALSE(Variable_GetValueSelfOther(&gone, v, ARRAY_NO_INDEX, &out, a, c));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Unable to find any instance for object index '100099' name '<undefined>'");
}

TEST_F(VariableWriteTest, FindFirstAndGetInstance) {
  EXPECT_EQ(Instance_FindFirst(2), b);
  EXPECT_EQ(Instance_FindFirst(100003), c);
  EXPECT_EQ(Instance_FindFirst(11), nullptr);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Unable to find any instance for object index '11' name '(null)'");

  XevObjectBase* s = NewStruct();
  Value structValue;
  RValue_InitObject(&structValue, s);
  RValue objectRef = Ref(REFTYPE_ASSET_BASE, 1);
  RValue instanceRef = Ref(REFTYPE_INSTANCE, 100002);
  RValue spriteRef = Ref(REFTYPE_ASSET_BASE + 1, 1);
  RValue number = Real(100003);
  EXPECT_EQ(RValue_GetInstance(&structValue), s);
  EXPECT_EQ(RValue_GetInstance(&objectRef), a);
  EXPECT_EQ(RValue_GetInstance(&instanceRef), b);
  EXPECT_EQ(RValue_GetInstance(&number), c);
  EXPECT_EQ(RValue_GetInstance(&spriteRef), nullptr);
  Value text;
  RValue_SetString(&text, "100003");
  EXPECT_EQ(RValue_GetInstance(&text), nullptr);
}

TEST_F(VariableWriteTest, OwnerNames) {
  struct Case {
    int32_t target;
    XevObjectBase* self;
    const char* className;
    int32_t kind;
    const char* expected;
  };
  XevObjectBase* s = NewStruct();
  const Case cases[] = {
      {-1, s, "qtx_Script_Player", OBJECT_KIND_STRUCT, "Player"},
      {-1, s, "___struct___12", OBJECT_KIND_STRUCT, "struct"},
      {-1, s, "Vector", OBJECT_KIND_STRUCT, "Vector"},
      {-1, s, "Vector", OBJECT_KIND_ACCESSOR, "accessor"},
      {-1, s, "Vector", OBJECT_KIND_METHOD, "function"},
      {-1, b, nullptr, -1, "child"},
      {1, nullptr, nullptr, -1, "parent"},
      {100003, nullptr, nullptr, -1, "unrelated"},
  };
  for (const Case& c : cases) {
    if (c.kind >= 0) {
      s->m_pClassName = c.className;
      s->m_kind = c.kind;
    }
    EXPECT_STREQ(Variable_GetOwnerName(c.self, nullptr, c.target, v), c.expected);
  }
  s->m_kind = OBJECT_KIND_STRUCT;
  g_fVariableNoInstance = false;
  EXPECT_STREQ(Variable_GetOwnerName(nullptr, nullptr, 100099, v), "<unknown_object>");
  EXPECT_TRUE(g_fVariableNoInstance);
}

TEST_F(VariableWriteTest, OwnerNameOfMinusSixFollowsTheGlobalFlag) {
  Variable_GlobalFlags_Init();
  int32_t global = Variable_FindOrAdd("g_counter");
  Variable_SetGlobalFlag(global, true);
  g_pGlobalObject->m_pClassName = "global_scope";
  EXPECT_STREQ(Variable_GetOwnerName(b, nullptr, -6, global), "global_scope");
  EXPECT_STREQ(Variable_GetOwnerName(b, nullptr, -8, v), "child");
  // A global builtin (from the instance-builtin count up) is global.
  EXPECT_STREQ(Variable_GetOwnerName(b, nullptr, -6, 2), "global_scope");
  EXPECT_STREQ(Variable_GetOwnerName(b, nullptr, -6, 0), "child");
  g_pGlobalObject->m_pClassName = nullptr;
}

// --- globals ---

TEST_F(VariableAccessTest, SetGlobalGivesAnUnsetSlotFlagsSevenAndKeepsFlagsAfterwards) {
  int32_t v = Variable_FindOrAdd("g_value");
  RValue* slot = g_pGlobalObject->GetVariableForWrite(v);
  slot->flags = 0;
  RValue value = Real(1);
  value.flags = 0;
  Variable_SetGlobal(v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(slot->val, 1.0);
  EXPECT_EQ(slot->flags, RVFLAG_MEMBER_DEFAULT);
  slot->flags = RVFLAG_ENUMERABLE;
  value = Real(2);
  value.flags = RVFLAG_WRITABLE;
  Variable_SetGlobal(v, ARRAY_NO_INDEX, &value);
  EXPECT_EQ(slot->val, 2.0);
  EXPECT_EQ(slot->flags, RVFLAG_ENUMERABLE);
  // An element write makes the global an array.
  Variable_SetGlobal(v, 2, &value);
  EXPECT_EQ(slot->kind, VALUE_ARRAY);
  EXPECT_EQ(slot->pArr->m_length, 3);
}

TEST_F(VariableAccessTest, GetGlobalAddsTheSlotAndMakesArraysInWriteMode) {
  int32_t v = Variable_FindOrAdd("g_new");
  Value out;
  EXPECT_TRUE(Variable_GetGlobal(v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->kind, VALUE_UNSET);
  ASSERT_NE(g_pGlobalObject->FindOwnVariable(v), nullptr);
  EXPECT_TRUE(Variable_GetGlobal(v, 1, &out, true, true));
  EXPECT_EQ(g_pGlobalObject->FindOwnVariable(v)->kind, VALUE_ARRAY);
  EXPECT_EQ(g_pGlobalObject->FindOwnVariable(v)->pArr->m_length, 2);
  EXPECT_FALSE(Variable_GetGlobal(v, 5, &out, false, false));
}

void Doubler(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_AssignReal(result, argc > 0 ? RValue_ToReal(&args[0]) * 2 : -1);
}

TEST_F(VariableAccessTest, AnUnsetGlobalNamedLikeABuiltinReadsAsAMethodOfIt) {
  Function_Add("double_it", Doubler, 1);
  int32_t v = Variable_FindOrAdd("double_it");
  Value out;
  EXPECT_TRUE(Variable_GetGlobal(v, ARRAY_NO_INDEX, &out, false, false));
  ASSERT_EQ(out->kind, VALUE_OBJECT);
  ASSERT_EQ(out->pObj->m_kind, OBJECT_KIND_METHOD);
  Value result;
  RValue arg = Real(21);
  RValue* args[1] = {&arg};
  FunctionValue_Call(nullptr, nullptr, &result, 1, &out, args);
  EXPECT_EQ(RValue_ToReal(&result), 42.0);
  // The global itself stays unset; a set global is read as it is.
  EXPECT_EQ(g_pGlobalObject->FindOwnVariable(v)->kind, VALUE_UNSET);
  RValue five = Real(5);
  Variable_SetGlobal(v, ARRAY_NO_INDEX, &five);
  EXPECT_TRUE(Variable_GetGlobal(v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 5.0);
  // Other unset globals stay unset.
  EXPECT_TRUE(Variable_GetGlobal(Variable_FindOrAdd("not_a_builtin"), ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->kind, VALUE_UNSET);
  Method_ForgetCache();
  Function_Free();
}

CCode* g_pRunning = nullptr;
CCode* RunningCode() { return g_pRunning; }

TEST_F(VariableAccessTest, AnObjectWithoutPrototypeReadsTheRunningCodesStaticStruct) {
  int32_t v = Variable_FindOrAdd("counter");
  XevObjectBase* statics = NewStruct();
  statics->AddMemberReal(v, 3);
  CCode code(0);
  code.m_pStatic = statics;
  g_pRunning = &code;
  g_VMCallBridge.m_pRunningCode = RunningCode;
  XevObjectBase* s = NewStruct();
  s->m_pPrototype = nullptr;
  Value out;
  EXPECT_TRUE(s->GetVariableValue(v, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->val, 3.0);
  g_VMCallBridge.m_pRunningCode = nullptr;
  EXPECT_FALSE(s->GetVariableValue(v, ARRAY_NO_INDEX, &out, false, false));
  code.m_pStatic = nullptr;
  g_pRunning = nullptr;
}

class GlobalsSaveTest : public VariableAccessTest {
 protected:
  void SetUp() override {
    VariableAccessTest::SetUp();
    Variable_GlobalFlags_Init();
    number = Variable_FindOrAdd("g_number");
    text = Variable_FindOrAdd("g_text");
    list = Variable_FindOrAdd("g_list");
    strukt = Variable_FindOrAdd("g_struct");
    Variable_SetGlobalFlag(number, true);
    Variable_SetGlobalFlag(text, true);
    RValue n = Real(12.5);
    Variable_SetGlobal(number, ARRAY_NO_INDEX, &n);
    Value t;
    RValue_SetString(&t, "hello");
    Variable_SetGlobal(text, ARRAY_NO_INDEX, &t);
    RValue e = Real(7);
    Variable_SetGlobal(list, 1, &e);
    s = NewStruct();
    g_pGlobalObject->AddMemberObject(strukt, s);
  }

  RValue* Global(int32_t id) { return g_pGlobalObject->FindOwnVariable(id); }

  int32_t number, text, list, strukt;
  XevObjectBase* s;
};

TEST_F(GlobalsSaveTest, SaveAndLoadRestoreValuesAndFlags) {
  IBuffer buffer(64, eBuffer_Grow, 1);
  Globals_Save(&buffer);

  RValue zero = Real(0);
  Variable_SetGlobal(number, ARRAY_NO_INDEX, &zero);
  Variable_SetGlobal(text, ARRAY_NO_INDEX, &zero);
  Variable_SetGlobal(list, ARRAY_NO_INDEX, &zero);
  Variable_GlobalFlags_Resize(0);

  buffer.Seek(eSeek_Start, 0);
  EXPECT_TRUE(Globals_Load(&buffer, false));
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Global(number)->val, 12.5);
  EXPECT_STREQ(RValue_GetString(Global(text)), "hello");
  ASSERT_EQ(Global(list)->kind, VALUE_ARRAY);
  EXPECT_EQ(Global(list)->pArr->m_length, 2);
  EXPECT_EQ(Global(list)->pArr->m_pItems[1].val, 7.0);
  // The struct is kept: the saved form holds no object.
  EXPECT_EQ(Global(strukt)->pObj, s);
  EXPECT_EQ(Variable_GlobalFlags_Count(), GLOBAL_FLAGS_START_COUNT);
  EXPECT_TRUE(Variable_IsGlobal(number));
  EXPECT_TRUE(Variable_IsGlobal(text));
  EXPECT_FALSE(Variable_IsGlobal(list));

  // Forced, an object without its object is still not stored.
  buffer.Seek(eSeek_Start, 0);
  EXPECT_TRUE(Globals_Load(&buffer, true));
  EXPECT_EQ(Global(strukt)->pObj, s);
}

TEST_F(GlobalsSaveTest, AnotherVersionIsRefusedAndAnotherCountIsReported) {
  IBuffer old(64, eBuffer_Grow, 1);
  RValue version = Real(SAVE_FORMAT_VERSION - 1);
  old.Write(eBuffer_S32, &version);
  EXPECT_FALSE(Globals_Load(&old, false));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Save game format has changed");
  EXPECT_EQ(Global(number)->val, 12.5);

  IBuffer buffer(64, eBuffer_Grow, 1);
  Globals_Save(&buffer);
  RValue changed = Real(1);
  Variable_SetGlobal(number, ARRAY_NO_INDEX, &changed);
  Variable_SetGlobal(Variable_FindOrAdd("g_later"), ARRAY_NO_INDEX, &changed);
  buffer.Seek(eSeek_Start, 0);
  Reports().clear();
  EXPECT_TRUE(Globals_Load(&buffer, false));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Save game format has changed");
  EXPECT_EQ(Global(number)->val, 12.5);
}

TEST_F(GlobalsSaveTest, AFlagCountBeyondTheDataIsCut) {
  IBuffer buffer(64, eBuffer_Grow, 1);
  RValue version = Real(SAVE_FORMAT_VERSION);
  RValue huge = Real(0x7fffffff);
  RValue one = Real(1);
  buffer.Write(eBuffer_S32, &version);
  buffer.Write(eBuffer_S32, &huge);
  buffer.Write(eBuffer_S32, &one);
  buffer.Write(eBuffer_S32, &one);
  buffer.Seek(eSeek_Start, 0);
  EXPECT_TRUE(Globals_Load(&buffer, false));
  EXPECT_LE(Variable_GlobalFlags_Count(), 16);
  EXPECT_TRUE(Variable_IsGlobal(VARIABLE_USER_BASE));
}

}  // namespace
