// Shared set-up for the string builtin tests: arguments written as texts or
// numbers, results read back as text, and the UTF-8 character-type locale
// the runtime selects at start-up.
#pragma once
#include <clocale>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "ArrayFixture.h"

class StringBuiltinTest : public ArrayTest {
 protected:
  void SetUp() override {
    ArrayTest::SetUp();
    m_savedLocale = setlocale(LC_CTYPE, nullptr);
    setlocale(LC_CTYPE, "C.UTF-8");
  }
  void TearDown() override {
    setlocale(LC_CTYPE, m_savedLocale.c_str());
    m_keep.clear();
    ArrayTest::TearDown();
  }

  // An argument: a text (a new string value) or a number.
 public:
  using Arg = std::variant<const char*, double>;

 protected:
  RValue Text(const char* text) {
    m_keep.emplace_back();
    RValue_SetString(&m_keep.back().v, text);
    return m_keep.back().v;
  }
  RValue ToValue(const Arg& a) {
    if (const char* const* t = std::get_if<const char*>(&a)) return Text(*t);
    return testvalues::Real(std::get<double>(a));
  }
  std::vector<RValue> Values(const std::vector<Arg>& args) {
    std::vector<RValue> out;
    for (const Arg& a : args) out.push_back(ToValue(a));
    return out;
  }
  // Calls name and gives its result as text ("<kind n>" for other kinds).
  std::string TextOf(const char* name, const std::vector<Arg>& args) {
    Value r;
    CallBuiltin(&r.v, name, Values(args));
    return Show(r.v);
  }
  static std::string Show(const RValue& v) {
    if (RValue_Kind(&v) == VALUE_STRING) return RValue_GetStringOrEmpty(&v);
    return "<kind " + std::to_string(RValue_Kind(&v)) + ">";
  }
  // The elements of an array result as texts.
  static std::vector<std::string> Texts(const RValue& v) {
    std::vector<std::string> out;
    if (RValue_Kind(&v) != VALUE_ARRAY || v.pArr == nullptr) return out;
    for (int32_t i = 0; i < v.pArr->m_length; ++i) out.push_back(Show(v.pArr->m_pItems[i]));
    return out;
  }
  void MakeTexts(Value& v, const std::vector<const char*>& texts) {
    RValue_MakeArray(&v.v, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      RValue t = Text(texts[i]);
      RValue_ArrayStore(&v.v, &t, nullptr, static_cast<int32_t>(i));
    }
  }

  std::deque<Value> m_keep;
  std::string m_savedLocale;
};
