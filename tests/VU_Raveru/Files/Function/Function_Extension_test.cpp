// The extension builtins: native-library calls into the C and maths
// libraries of the system, their refusals, and the package queries.
#include <cstdlib>
#include <string>

#include "BuiltinFixture.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Extension/Extension_DLL.h"
#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Function/Function_Extension.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

using namespace testvalues;

namespace {

class ExtensionBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    External_AddBuiltins();
    Extension_AddBuiltins();
    Console().clear();
    g_pConsoleTextCallback = [](const char* t) { Console() += t; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    g_fWallpaper = false;
    DLL_FreeAll();
    Extension_FreePackages();
    BuiltinTest::TearDown();
  }
  static std::string& Console() {
    static std::string text;
    return text;
  }
  static RValue S(const char* s) {
    RValue v = Undef();
    RValue_SetString(&v, s);
    return v;
  }
  // Calls a builtin; the arguments are released afterwards.
  static void Run(Value& result, const char* name, std::vector<RValue> args) {
    CallBuiltin(&result.v, name, args);
    for (RValue& a : args) RValue_Destroy(&a);
  }
  // external_define with the trailing argument types.
  static double Define(const char* library, const char* function, int resultType, std::vector<int> types) {
    std::vector<RValue> args = {S(library), S(function), Real(0), Real(resultType),
                                Real(static_cast<double>(types.size()))};
    for (int t : types) args.push_back(Real(t));
    Value r;
    Run(r, "external_define", args);
    return r->val;
  }
};

TEST_F(ExtensionBuiltinTest, NativeFunctionsAreCalledWithNumbersAndTexts) {
  double power = Define("libm.so.6", "pow", 0, {0, 0});
  ASSERT_GE(power, 0);
  EXPECT_EQ(CallReal("external_call", {Real(power), Real(2), Real(10)}), 1024);
  double atof = Define("libc.so.6", "atof", 0, {1});
  ASSERT_GE(atof, 0);
  Value r;
  Run(r, "external_call", {Real(atof), S("2.5")});
  EXPECT_EQ(r->val, 2.5);
  setenv("DRU_EXTENSION_TEST", "from the environment", 1);
  double getenvIndex = Define("libc.so.6", "getenv", 1, {1});
  Run(r, "external_call", {Real(getenvIndex), S("DRU_EXTENSION_TEST")});
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_STRING);
  EXPECT_STREQ(RValue_GetString(&r.v), "from the environment");

  // A wrong argument count gives 0; a negative index -1.
  EXPECT_EQ(CallReal("external_call", {Real(power), Real(2)}), 0);
  EXPECT_EQ(CallReal("external_call", {Real(-1)}), -1);
  EXPECT_EQ(CallReal("external_call", {Real(99)}), 0);
  // A freed library's functions stay defined but are not called.
  Run(r, "external_free", {S("libm.so.6")});
  EXPECT_EQ(CallReal("external_call", {Real(power), Real(2), Real(10)}), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ExtensionBuiltinTest, DefinitionsAreRefusedWithTheirMessages) {
  EXPECT_EQ(Define("libm.so.6", "nope", 0, {0}), -1);
  EXPECT_NE(Console().find("Could not find function \"nope\" in \"libm.so.6\" with argument types [double].\n"),
            std::string::npos);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error defining an external function."});
  Reports().clear();
  EXPECT_EQ(Define("libm.so.6", "fmax", 0, {0, 0, 0, 0, 1}), -1);
  EXPECT_EQ(Define("libm.so.6", "fmax", 0, std::vector<int>(17, 0)), -1);
  Value r;
  Run(r, "external_define", {S("libm.so.6"), S("fmax"), Real(0), Real(0), Real(2), Real(0)});
  EXPECT_EQ(r->val, -1);
  Run(r, "external_define", {S("libm.so.6"), S("fmax"), Real(0), Real(0)});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"DLL functions with more than 4 arguments cannot have string arguments",
                                                 "DLL functions can have at most 16 arguments",
                                                 "Wrong number of arguments to external_define()",
                                                 "Wrong number of arguments to external_define()"}));
  g_fWallpaper = true;
  Define("libm.so.6", "fmax", 0, {0, 0});
  EXPECT_NE(Console().find("Error :: external_define invalid in a Live Wallpaper\n"), std::string::npos);
}

TEST_F(ExtensionBuiltinTest, PackagesAnswerTheirQueries) {
  Value r;
  Run(r, "extension_exists", {S("Steamy")});
  EXPECT_EQ(r->val, 0);
  Run(r, "extension_get_version", {S("Steamy")});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  int32_t package = Extension_AddPackage("Steamy", "1.2.3");
  Extension_AddOption(package, "enabled", EXTENSION_OPTION_BOOL, "VHJ1ZQ==");
  Extension_AddOption(package, "rate", EXTENSION_OPTION_NUMBER, "MS41");
  Extension_AddOption(package, "title", EXTENSION_OPTION_STRING, "YWJj");
  Run(r, "extension_exists", {S("Steamy")});
  EXPECT_EQ(r->val, 1);
  Run(r, "extension_get_version", {S("Steamy")});
  EXPECT_STREQ(RValue_GetString(&r.v), "1.2.3");
  Run(r, "extension_get_option_count", {S("Steamy")});
  EXPECT_EQ(r->val, 3);
  Run(r, "extension_get_option_names", {S("Steamy")});
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
  EXPECT_EQ(r->pArr->m_length, 3);
  EXPECT_STREQ(RValue_GetString(&r->pArr->m_pItems[2]), "title");
  Run(r, "extension_get_option_value", {S("Steamy"), S("enabled")});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_BOOL);
  EXPECT_EQ(r->val, 1.0);
  Run(r, "extension_get_option_value", {S("Steamy"), S("rate")});
  EXPECT_EQ(r->val, 1.5);
  Run(r, "extension_get_option_value", {S("Steamy"), S("missing")});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  Run(r, "extension_get_options", {S("Steamy")});
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_OBJECT);
  RValue* title = r->pObj->FindMember("title");
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(RValue_GetString(title), "abc");

  EXPECT_STREQ(Extension_GetVersionText("Steamy"), "1.2.3");
  EXPECT_STREQ(Extension_GetVersionText("Other"), "undefined");
  EXPECT_EQ(Extension_GetOptionReal("Steamy", "rate"), 1.5);
  EXPECT_EQ(Extension_GetOptionReal("Steamy", "enabled"), 1.0);
  EXPECT_EQ(Extension_GetOptionReal("Steamy", "title"), 0.0);
  EXPECT_STREQ(Extension_GetOptionText("Steamy", "title"), "abc");
  EXPECT_STREQ(Extension_GetOptionText("Steamy", "missing"), "undefined");
  EXPECT_TRUE(Reports().empty());

  Run(r, "extension_get_option_value", {S("Steamy")});
  Run(r, "extension_exists", {});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"extension_get_option_value() - requires two arguments to be passed in",
                                                 "extension_exists() - requires one argument to be passed in"}));
}

TEST(ExtensionRegistrationTest, WithheldNativeCallsAreNotRegistered) {
  MemoryManager::Init();
  g_fNativeCallsWithheld = true;
  External_AddBuiltins();
  g_fNativeCallsWithheld = false;
  EXPECT_LT(Function_FindBuiltin("external_define"), 0);
  External_AddBuiltins();
  EXPECT_GE(Function_FindBuiltin("external_call"), 0);
  Function_Free();
}

}  // namespace
