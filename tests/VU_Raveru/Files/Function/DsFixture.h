// Shared set-up for the data-structure tests: the ds builtins registered and
// every structure destroyed afterwards.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"

class DsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Runner_AddBuiltinFamily("DS..");
  }
  void TearDown() override {
    DsTables_FreeAll();
    g_DsPrecision = 1e-08;
    BuiltinTest::TearDown();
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
