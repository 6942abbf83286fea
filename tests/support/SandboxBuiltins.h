// Builtin tests in a private folder tree: the main thread marked, error
// reports collected, the builtin table emptied for the family under test,
// and builtins run straight through their entries by name.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

class SandboxBuiltinTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Run_MarkMainThread();
    Reports().clear();
    Error_SetReportHook([](const char* m) { Reports().emplace_back(m); });
    Function_Free();
  }
  void TearDown() override {
    Error_SetReportHook(nullptr);
    FileSandbox::TearDown();
  }

  // Every Error_Report message since the test began.
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }
  static RValue Str(const std::string& s) {
    RValue v = testvalues::Undef();
    RValue_SetString(&v, s.c_str());
    return v;
  }
  // Runs a builtin by name; the arguments are released, the result is the
  // caller's to release (undefined when there is no such builtin).
  static RValue RunBuiltin(const char* name, std::vector<RValue> args) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = testvalues::Undef();
    if (index >= 0)
      g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, (int)args.size(), args.data());
    for (RValue& a : args) RValue_Destroy(&a);
    return result;
  }
};
