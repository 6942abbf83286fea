// Shared set-up for the data-structure tests: the ds builtins registered,
// calls by name, and every structure destroyed afterwards.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "support/Runtime.h"
#include "support/Values.h"

class DsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    DataStructures_RegisterFunctions();
  }
  void TearDown() override {
    DsTables_FreeAll();
    g_DsPrecision = 1e-08;
    Function_Free();
    RuntimeTest::TearDown();
  }

  // Calls a builtin by name; the result is owned by the caller's Value.
  static void Call(Value& result, const char* name, std::initializer_list<RValue> args) {
    int32_t index = Function_FindBuiltin(name);
    ASSERT_GE(index, 0) << name;
    std::vector<RValue> values(args);
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    Builtin_CallByIndex(nullptr, nullptr, &result.v, static_cast<int>(pointers.size()), index, pointers.data());
  }
  // The same when the result is a plain number.
  static double CallReal(const char* name, std::initializer_list<RValue> args) {
    Value r;
    Call(r, name, args);
    EXPECT_TRUE((r->kind & KIND_MASK) == VALUE_REAL || (r->kind & KIND_MASK) == VALUE_BOOL) << name;
    return r->val;
  }
  static RValue Handle(uint32_t type, int32_t index) { return testvalues::Ref(type, index); }
  static RValue NewList() {
    Value r;
    Call(r, "ds_list_create", {});
    return r.v;
  }
  static RValue NewMap() {
    Value r;
    Call(r, "ds_map_create", {});
    return r.v;
  }
  static int32_t IndexOf(const RValue& handle) { return static_cast<int32_t>(static_cast<uint32_t>(handle.v64)); }

  // A string value that releases itself.
  struct Str : Value {
    explicit Str(const char* text) { RValue_SetString(&v, text); }
  };
  static std::string Text(const RValue* v) {
    return (v->kind & KIND_MASK) == VALUE_STRING && v->pStr && v->pStr->m_pText ? v->pStr->m_pText : "<not text>";
  }
};
