// Shared set-up for the array builtin tests: the array, random and method
// builtins registered, arrays of reals built and read back, and the debug
// console's text.
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Array.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Random.h"
#include "VU_Raveru/Files/Function/Function_Language.h"

class ArrayTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Language_AddBuiltins();
    m_savedEpsilon = g_MathEpsilon;
    Console().clear();
    g_pConsoleTextCallback = [](const char* text) { Console() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    g_MathEpsilon = m_savedEpsilon;
    g_pCurrentSelf = nullptr;
    Method_ForgetCache();
    BuiltinTest::TearDown();
  }

  static std::string& Console() {
    static std::string text;
    return text;
  }

  // Makes v an array of the given reals.
  static void MakeReals(Value& v, std::initializer_list<double> reals) {
    RValue_MakeArray(&v.v, 0);
    int32_t i = 0;
    for (double d : reals) {
      RValue r = testvalues::Real(d);
      RValue_ArrayStore(&v.v, &r, nullptr, i++);
    }
  }
  // The elements of an array read as reals (NaN for other kinds).
  static std::vector<double> Reals(const RValue& v) {
    std::vector<double> out;
    if (RValue_Kind(&v) != VALUE_ARRAY || v.pArr == nullptr) return out;
    for (int32_t i = 0; i < v.pArr->m_length; ++i) {
      const RValue& e = v.pArr->m_pItems[i];
      out.push_back(RValue_Kind(&e) == VALUE_REAL ? e.val : std::nan(""));
    }
    return out;
  }
  static std::vector<double> Reals(const Value& v) { return Reals(v.v); }

  double m_savedEpsilon = 0;
};
