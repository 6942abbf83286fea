// Shared set-up for the builtin family tests: calls by name into a Value of
// the caller's or into a result the fixture keeps, and the builtin table
// freed afterwards.
#pragma once
#include <initializer_list>
#include <vector>

#include "support/Runtime.h"
#include "support/Values.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

class BuiltinTest : public RuntimeTest {
 protected:
  void TearDown() override {
    RValue_Destroy(&m_result);
    Function_Free();
    RuntimeTest::TearDown();
  }

  // Calls a builtin by name; the result goes to result (released first).
  static void Call(Value& result, const char* name, std::initializer_list<RValue> args) {
    CallBuiltin(&result.v, name, std::vector<RValue>(args));
  }
  // The number a call returns (a real or a bool).
  static double CallReal(const char* name, std::initializer_list<RValue> args) {
    Value r;
    Call(r, name, args);
    uint32_t kind = RValue_Kind(&r.v);
    EXPECT_TRUE(kind == VALUE_REAL || kind == VALUE_BOOL) << name;
    return r->val;
  }

  // Calls a builtin by name; the result stays in m_result.
  RValue& Call(const char* name, std::initializer_list<RValue> args) {
    CallBuiltin(&m_result, name, std::vector<RValue>(args));
    return m_result;
  }
  // The real result of a call kept in m_result; fails when it is not a real.
  double RealResult(const char* name, std::initializer_list<RValue> args) {
    RValue& r = Call(name, args);
    EXPECT_EQ(RValue_Kind(&r), VALUE_REAL) << name;
    return r.val;
  }

  RValue m_result = testvalues::Undef();
};
