// Variable and struct builtins: members by name and by hash, the "@@" and
// empty-name rules, set_pre and set_post, names, counts and removal,
// struct_foreach, globals, statics, instances and variable_clone.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Function/Function_Variable.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "tests/VU_Raveru/Files/Object/RoomFixture.h"

namespace {

using namespace testvalues;

RValue Obj(XevObjectBase* o) {
  RValue v;
  RValue_InitObject(&v, o);
  v.flags = 0;
  return v;
}

std::string TextOf(const RValue& v) {
  return RValue_Kind(&v) == VALUE_STRING && v.pStr && v.pStr->m_pText ? v.pStr->m_pText : "<not text>";
}

class VariableBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Variable_BuiltIn_Init();
    Variable_AddBuiltins();
  }
  void TearDown() override {
    Variable_BuiltIn_Clear();
    BuiltinTest::TearDown();
  }
  struct Str : Value {
    explicit Str(const char* text) { RValue_SetString(&v, text); }
  };
  // A struct kept alive by the global object.
  static XevObjectBase* Kept(const char* name) {
    XevObjectBase* s = NewStruct();
    g_pGlobalObject->AddMemberObject(name, s);
    return s;
  }
  std::vector<std::string> Names(XevObjectBase* s) {
    RValue& r = Call("struct_get_names", {Obj(s)});
    std::vector<std::string> names;
    for (int32_t i = 0; RValue_Kind(&r) == VALUE_ARRAY && i < r.pArr->m_length; ++i)
      names.push_back(TextOf(r.pArr->m_pItems[i]));
    return names;
  }
};

TEST_F(VariableBuiltinTest, MembersByNameAndHash) {
  XevObjectBase* s = Kept("vars_s");
  Str hp("hp"), none("none");
  Call("struct_set", {Obj(s), hp.v, Real(5)});
  EXPECT_EQ(RealResult("struct_get", {Obj(s), hp.v}), 5);
  EXPECT_EQ(CallReal("struct_exists", {Obj(s), hp.v}), 1);
  EXPECT_EQ(CallReal("variable_struct_exists", {Obj(s), none.v}), 0);
  EXPECT_EQ(RValue_Kind(&Call("struct_get", {Obj(s), none.v})), VALUE_UNDEFINED);

  const double hash = RealResult("variable_get_hash", {hp.v});
  EXPECT_GE(hash, VARIABLE_USER_BASE);
  EXPECT_EQ(RealResult("struct_get_from_hash", {Obj(s), Real(hash)}), 5);
  Call("struct_set_from_hash", {Obj(s), Real(hash), Real(6)});
  EXPECT_EQ(RealResult("variable_struct_get", {Obj(s), hp.v}), 6);
  EXPECT_EQ(CallReal("struct_exists_from_hash", {Obj(s), Real(hash)}), 1);
  EXPECT_EQ(CallReal("struct_exists_from_hash", {Obj(s), Real(-1)}), 0);
  EXPECT_EQ(RealResult("variable_get_hash", {Str("@@Dispose@@").v}), -1);

  // A name asked for only by hash is added, but that sets nothing.
  Str fresh("vars_fresh_name");
  EXPECT_GE(RealResult("variable_get_hash", {fresh.v}), VARIABLE_USER_BASE);
  EXPECT_EQ(CallReal("variable_global_exists", {fresh.v}), 0);

  EXPECT_EQ(Names(s), std::vector<std::string>{"hp"});
  EXPECT_EQ(RealResult("struct_names_count", {Obj(s)}), 1);
  Call("struct_remove", {Obj(s), none.v});
  Call("struct_remove_from_hash", {Obj(s), Real(-3)});
  EXPECT_EQ(RealResult("struct_names_count", {Obj(s)}), 1);
  Call("variable_struct_remove", {Obj(s), hp.v});
  EXPECT_EQ(RealResult("variable_struct_names_count", {Obj(s)}), 0);
  EXPECT_EQ(CallReal("struct_exists", {Obj(s), hp.v}), 0);
  Call("struct_set", {Obj(s), hp.v, Real(7)});  // the map takes it again
  EXPECT_EQ(RealResult("struct_get", {Obj(s), hp.v}), 7);
  Call("struct_remove_from_hash", {Obj(s), Real(hash)});
  EXPECT_TRUE(Names(s).empty());
  // No target: an id that names nothing.
  EXPECT_EQ(RealResult("struct_names_count", {Real(123456)}), -1);
  EXPECT_EQ(RValue_Kind(&Call("struct_get_names", {Real(123456)})), VALUE_ARRAY);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(VariableBuiltinTest, InternalAndEmptyNamesAreRefused) {
  XevObjectBase* s = Kept("vars_names");
  struct Case {
    const char* builtin;
    const char* name;
    const char* report;  // null: stored
  } cases[] = {
      {"struct_set", "@@hidden", "illegal to use internal names (names that start with @@)"},
      {"variable_struct_set_pre", "@@hidden", "illegal to use internal names (names that start with @@)"},
      {"variable_struct_set_post", "@@hidden", "illegal to use internal names (names that start with @@)"},
      {"variable_struct_set", "", "variable_struct_set: illegal to use empty names"},
      {"variable_struct_set_pre", "", "illegal to use empty names"},
      {"variable_struct_set_post", "", "variable_struct_set: illegal to use empty names"},
      {"struct_set", "@single", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.builtin);
    Reports().clear();
    Call(c.builtin, {Obj(s), Str(c.name).v, Real(1)});
    if (c.report) {
      ASSERT_EQ(Reports().size(), 1u);
      EXPECT_EQ(Reports()[0], c.report);
    } else {
      EXPECT_TRUE(Reports().empty());
    }
  }
  EXPECT_EQ(Names(s), std::vector<std::string>{"@single"});
}

TEST_F(VariableBuiltinTest, SetPreAndSetPost) {
  XevObjectBase* s = Kept("vars_prepost");
  Str k("vars_k");
  Value r;
  Call(r, "variable_struct_set_post", {Obj(s), k.v, Real(1)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNSET);  // a new member was unset before
  Call(r, "variable_struct_set_post", {Obj(s), k.v, Real(2)});
  EXPECT_EQ(r->val, 1);
  Call(r, "variable_struct_set_pre", {Obj(s), k.v, Real(3)});
  EXPECT_EQ(r->val, 3);
  EXPECT_EQ(RealResult("struct_get", {Obj(s), k.v}), 3);
}

std::string g_seen;
void CollectMember(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc == 2) g_seen += TextOf(args[0]) + "=" + std::to_string(static_cast<int>(RValue_ToReal(&args[1]))) + ";";
}

TEST_F(VariableBuiltinTest, ForeachVisitsOwnMembers) {
  XevObjectBase* s = Kept("vars_each");
  XevObjectBase* statics = Kept("vars_each_static");
  statics->AddMemberReal("inherited", 9);
  s->m_pPrototype = statics;
  s->AddMemberReal("a", 1);
  s->AddMemberReal("b", 2);
  Value f;
  RValue_InitMethod(&f.v, CollectMember, nullptr);
  g_seen.clear();
  Call("struct_foreach", {Obj(s), f.v});
  EXPECT_TRUE(g_seen == "a=1;b=2;" || g_seen == "b=2;a=1;") << g_seen;
  Call("struct_foreach", {Real(3), f.v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "struct_foreach :: argument 0 should be of type struct");
  // The prototype's member is seen by exists and get, not by the names.
  Str inherited("inherited");
  EXPECT_EQ(CallReal("struct_exists", {Obj(s), inherited.v}), 1);
  EXPECT_EQ(RealResult("struct_get", {Obj(s), inherited.v}), 9);
  EXPECT_EQ(RealResult("struct_names_count", {Obj(s)}), 2);
}

TEST_F(VariableBuiltinTest, StaticsGetAndSet) {
  XevObjectBase* s = Kept("vars_st");
  XevObjectBase* s2 = Kept("vars_st2");
  Call("static_set", {Obj(s), Obj(s2)});
  EXPECT_EQ(s->m_pPrototype, s2);
  RValue& got = Call("static_get", {Obj(s)});
  ASSERT_EQ(RValue_Kind(&got), VALUE_OBJECT);
  EXPECT_EQ(got.pObj, s2);
  // s2 taking s as its static would make a loop.
  XevObjectBase* before = s2->m_pPrototype;
  Call("static_set", {Obj(s2), Obj(s)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "static_set :: infinite loop detected, unable to set");
  EXPECT_EQ(s2->m_pPrototype, before);
  Reports().clear();
  Call("static_set", {Obj(s), Real(1)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "static_set argument 2 incorrect type (number) needs to be a struct");
  EXPECT_EQ(RValue_Kind(&Call("static_get", {Real(5)})), VALUE_UNDEFINED);  // a builtin has no static
}

TEST_F(VariableBuiltinTest, GlobalsByName) {
  Str name("vars_global"), x("x"), score("score");
  Call("variable_global_set", {name.v, Real(3)});
  EXPECT_EQ(RealResult("variable_global_get", {name.v}), 3);
  EXPECT_EQ(CallReal("variable_global_exists", {name.v}), 1);
  EXPECT_EQ(CallReal("variable_global_exists", {Str("vars_unknown_global").v}), 0);
  EXPECT_EQ(Variable_FindUser("vars_unknown_global"), -1);  // nothing added
  // Instance builtins are not globals: ignored and undefined.
  Call("variable_global_set", {x.v, Real(4)});
  EXPECT_EQ(RValue_Kind(&Call("variable_global_get", {x.v})), VALUE_UNDEFINED);
  // A global builtin goes through its own getter and setter.
  Call("variable_global_set", {score.v, Real(250)});
  EXPECT_EQ(RealResult("variable_global_get", {score.v}), 250);
  Call("variable_global_set", {score.v, Real(0)});
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

std::string g_methodSelf;
void WhoAmI(RValue*, CInstance* self, CInstance*, int, RValue*) {
  g_methodSelf = self ? "bound" : "none";
}

TEST_F(VariableBuiltinTest, CloneCopiesToTheDepthAndKeepsSharingAndCycles) {
  XevObjectBase* s = Kept("vars_clone");
  RValue self = Obj(s);
  s->AddMember("me", &self);
  Value inner, outer;
  RValue_MakeArray(&inner.v, 0);
  RValue one = Real(1);
  RValue_ArraySet(&inner.v, &one, nullptr, 0);
  RValue_MakeArray(&outer.v, 0);
  RValue_ArraySet(&outer.v, &inner.v, nullptr, 0);
  RValue_ArraySet(&outer.v, &inner.v, nullptr, 1);
  s->AddMember("arrays", &outer.v);
  Value method;
  RValue_InitMethod(&method.v, WhoAmI, s);
  s->AddMember("who", &method.v);
  XevObjectBase* statics = Kept("vars_clone_static");
  s->m_pPrototype = statics;

  Value copy;
  Call(copy, "variable_clone", {self});
  ASSERT_EQ(RValue_Kind(&copy.v), VALUE_OBJECT);
  XevObjectBase* c = copy->pObj;
  EXPECT_NE(c, s);
  EXPECT_EQ(c->m_pPrototype, statics);  // statics are shared
  EXPECT_EQ(c->FindMember("me")->pObj, c);  // the cycle leads to the copy
  RValue* arrays = c->FindMember("arrays");
  EXPECT_NE(arrays->pArr, outer->pArr);
  EXPECT_NE(arrays->pArr->m_pItems[0].pArr, inner->pArr);
  EXPECT_EQ(arrays->pArr->m_pItems[0].pArr, arrays->pArr->m_pItems[1].pArr);  // still shared
  RValue* who = c->FindMember("who");
  ASSERT_EQ(who->pObj->m_kind, OBJECT_KIND_METHOD);
  EXPECT_EQ(static_cast<CScriptRef*>(who->pObj)->m_boundSelf.pObj, c);

  // Depth 0: the top array is new, what it holds is shared.
  Value shallow;
  Call(shallow, "variable_clone", {outer.v, Real(0)});
  EXPECT_NE(shallow->pArr, outer->pArr);
  EXPECT_EQ(shallow->pArr->m_pItems[0].pArr, inner->pArr);
  Value plain;
  Call(plain, "variable_clone", {Str("text").v});
  EXPECT_EQ(TextOf(plain.v), "text");
}

class VariableInstanceTest : public HandRoomTest {
 protected:
  void SetUp() override {
    HandRoomTest::SetUp();
    Variable_BuiltIn_Init();
    Variable_AddBuiltins();
    Object_Add(0, "obj", 0, -1);
  }
  void TearDown() override {
    RValue_Destroy(&m_result);
    Function_Free();
    Variable_BuiltIn_Clear();
    HandRoomTest::TearDown();
  }
  CInstance* Make(int32_t id) {
    CInstance* inst = Enter(new CInstance(3.0f, 4.0f, id, 0, true));
    inst->m_instFlags |= INSTFLAG_CREATE_STARTED;
    return inst;
  }
  RValue& Call(const char* name, std::initializer_list<RValue> args) {
    CallBuiltin(&m_result, name, std::vector<RValue>(args));
    return m_result;
  }
  RValue m_result = Undef();
};

TEST_F(VariableInstanceTest, InstancesByIdAndTheAllKeyword) {
  CInstance* a = Make(100001);
  CInstance* b = Make(100002);
  RValue name = Undef();
  RValue_SetString(&name, "vars_hp");
  RValue x = Undef();
  RValue_SetString(&x, "x");
  Call("variable_instance_set", {Real(100002), name, Real(8)});
  EXPECT_EQ(Call("variable_instance_get", {Real(100002), name}).val, 8);
  EXPECT_EQ(Call("variable_instance_get", {Real(100001), x}).val, 3);  // a builtin, through its getter
  EXPECT_EQ(Call("variable_instance_exists", {Real(-3), name}).val, 1);
  EXPECT_EQ(Call("variable_instance_exists", {Real(100001), name}).val, 0);
  // Only user variables are named.
  RValue& names = Call("variable_instance_get_names", {Obj(b)});
  ASSERT_EQ(names.pArr->m_length, 1);
  EXPECT_EQ(TextOf(names.pArr->m_pItems[0]), "vars_hp");
  // A destroyed instance is not looked at.
  b->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  EXPECT_EQ(Call("variable_instance_exists", {Real(-3), name}).val, 0);
  EXPECT_EQ(Call("static_get", {Obj(a)}).kind, VALUE_UNDEFINED);
  RValue_Destroy(&name);
  RValue_Destroy(&x);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

}  // namespace
