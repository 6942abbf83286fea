// External functions: the test library and the joystick library loaded by
// file name from the game folder, exports bound by name and called with
// every argument pattern through the external_* builtins.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Extension/Extension_Builtins.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Library.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/support/SandboxBuiltins.h"
#include "tests/support/VirtualJoystick.h"

namespace {

using testvalues::Real;

const std::string kTestLibrary = std::string(DRU_TEST_LIB_DIR) + "/dru_testext.so";

class ExternalTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    Extension_AddBuiltins();
  }
  void TearDown() override {
    DLL_FreeAll();
    DLL_SetLoader(nullptr);
    g_fExtensionCallsOff = false;
    g_fWallpaper = false;
    SandboxBuiltinTest::TearDown();
  }
  static void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    ASSERT_TRUE(in) << from;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
  }
  // The test library in the game folder under a name.
  void Install(const std::string& name = "dru_testext.so") { CopyFile(kTestLibrary, Game() + "/" + name); }

  // external_define(library, name, 0, result type, count, types...).
  static double Define(const char* library, const std::string& name, bool textResult, const std::string& types) {
    std::vector<RValue> args = {Str(library), Str(name), Real(0), Real(textResult ? 1 : 0),
                                Real(static_cast<double>(types.size()))};
    for (char t : types) args.push_back(Real(t == 't' ? 1 : 0));
    return Number("external_define", std::move(args));
  }
  static RValue Call(double id, std::vector<RValue> args) {
    args.insert(args.begin(), Real(id));
    return RunBuiltin("external_call", std::move(args));
  }
  static double Number(const char* builtin, std::vector<RValue> args) {
    RValue r = RunBuiltin(builtin, std::move(args));
    const double d = RValue_Kind(&r) == VALUE_REAL ? r.val : -12345;
    RValue_Destroy(&r);
    return d;
  }
  static double CallNumber(double id, std::vector<RValue> args) {
    RValue r = Call(id, std::move(args));
    const double d = RValue_Kind(&r) == VALUE_REAL ? r.val : -12345;
    RValue_Destroy(&r);
    return d;
  }
  static std::string CallText(double id, std::vector<RValue> args) {
    RValue r = Call(id, std::move(args));
    std::string s = RValue_Kind(&r) == VALUE_STRING ? r.pStr->m_pText : "<not a string>";
    RValue_Destroy(&r);
    return s;
  }
  static double Calls() { return CallNumber(Define("dru_testext.dll", "ext_calls", false, ""), {}); }
};

// Every argument pattern: up to four numbers or texts in any order, five to
// sixteen numbers, each with both result kinds.
TEST_F(ExternalTest, EveryArgumentPatternCrossesAsDeclared) {
  Install();
  std::vector<std::string> patterns;
  for (int n = 0; n <= 4; ++n)
    for (int bits = 0; bits < (1 << n); ++bits) {
      std::string p;
      for (int i = 0; i < n; ++i) p += (bits >> i) & 1 ? 't' : 'n';
      patterns.push_back(p);
    }
  for (int n = 5; n <= 16; ++n) patterns.push_back(std::string(n, 'n'));
  ASSERT_EQ(patterns.size(), 43u);
  for (const std::string& p : patterns) {
    const std::string base = p.size() > 4 ? "ext_n" + std::to_string(p.size()) : "ext_" + p;
    std::vector<RValue> args;
    std::string text;
    double number = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      if (i) text += ",";
      if (p[i] == 'n') {
        const double v = static_cast<double>(i) + 1.5;
        args.push_back(Real(v));
        char b[32];
        snprintf(b, sizeof b, "%g", v);
        text += b;
        number += static_cast<double>(i + 1) * v;
      } else {
        const std::string s = "s" + std::string(i, 'x');
        args.push_back(Str(s));
        text += "'" + s + "'";
        number += static_cast<double>(i + 1) * (1000.0 + static_cast<double>(s.size()));
      }
    }
    const double numberId = Define("dru_testext.dll", base + "_n", false, p);
    const double textId = Define("dru_testext.dll", base + "_t", true, p);
    ASSERT_GE(numberId, 0) << p;
    ASSERT_GE(textId, 0) << p;
    std::vector<RValue> copy;
    for (const RValue& a : args) {
      RValue c = testvalues::Undef();
      RValue_Assign(&c, &a);
      copy.push_back(c);
    }
    EXPECT_DOUBLE_EQ(CallNumber(numberId, std::move(args)), number) << p;
    EXPECT_EQ(CallText(textId, std::move(copy)), text) << p;
  }
  EXPECT_TRUE(Reports().empty());
  // A number where a text is declared arrives as null, a text where a
  // number is declared as 0; an int32, a bool and a 64-bit integer are
  // numbers.
  EXPECT_EQ(CallText(Define("dru_testext.dll", "ext_tn_t", true, "tn"), {Real(7), Str("x")}), "null,0");
  EXPECT_EQ(CallText(Define("dru_testext.dll", "ext_nnn_t", true, "nnn"),
                     {testvalues::Int32(3), testvalues::Bool(true), testvalues::Int64(5)}),
            "3,1,5");
  // A null text result is the empty string.
  EXPECT_EQ(CallText(Define("dru_testext.dll", "ext_null_text", true, ""), {}), "");
}

TEST_F(ExternalTest, TheJoystickLibraryIsBoundAsTheGameBindsIt) {
  CopyFile(DRU_GRIPWIRE_LIBRARY, Game() + "/libgripwire.so");
  SdlJoysticks sdl;
  VirtualJoystickDesc desc;
  desc.name = "Bound Stick";
  ASSERT_GE(SdlJoysticks::Attach(desc), 0);
  const double init = Define("gripwire.dll", "joy_init", false, "");
  ASSERT_GE(init, 0);
  // The record keeps the path of the name asked for.
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(init))->m_path, "gripwire.so");
  EXPECT_EQ(CallNumber(init, {}), 1);
  EXPECT_EQ(CallText(Define("gripwire.dll", "joy_hi", true, ""), {}), "Welcome to gripwire for Corvane!");
  const double count = CallNumber(Define("gripwire.dll", "joy_count", false, ""), {});
  ASSERT_GE(count, 1);
  EXPECT_EQ(CallText(Define("gripwire.dll", "joy_name", true, "n"), {Real(count - 1)}), "Bound Stick");
  EXPECT_EQ(CallNumber(Define("gripwire.dll", "joy_update", false, ""), {}), 0);
  EXPECT_EQ(CallNumber(Define("gripwire.dll", "joy_close", false, ""), {}), 1);
  EXPECT_TRUE(Reports().empty());
}

// Whether a library lies in the game folder: its own name or a variant;
// one in the save area only does not count, nor a name with a folder.
TEST_F(ExternalTest, ALibraryExistsOnlyInTheGameFolder) {
  EXPECT_EQ(Number("dll_exists", {Str("gripwire.dll")}), 0);
  CopyFile(DRU_GRIPWIRE_LIBRARY, Save() + "libgripwire.so");
  EXPECT_EQ(Number("dll_exists", {Str("gripwire.dll")}), 0);
  CopyFile(DRU_GRIPWIRE_LIBRARY, Game() + "/libgripwire.so");
  EXPECT_EQ(Number("dll_exists", {Str("gripwire.dll")}), 1);
  EXPECT_EQ(Number("dll_exists", {Str("Gripwire.dll")}), 0);  // names are exact
  Install("plugin.so");
  EXPECT_EQ(Number("dll_exists", {Str("plugin.dll")}), 1);
  EXPECT_EQ(Number("dll_exists", {Str("../game/plugin.dll")}), 0);
  EXPECT_TRUE(g_Extensions.m_functions.empty());  // nothing was loaded
}

TEST_F(ExternalTest, NameVariantsFindALibraryAndKeepThePathAskedFor) {
  Install("libplugin_x64.so");
  const double id = Define("plugin.dll", "ext_n_n", false, "n");
  ASSERT_GE(id, 0);
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(id))->m_path, "plugin.so");
  EXPECT_EQ(CallNumber(id, {Real(2)}), 2);
  // The same export again: the same id, with the newer declaration.
  EXPECT_EQ(Define("plugin.dll", "ext_n_n", true, "t"), id);
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(id))->m_textFlags[0], 1);
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(id))->m_textResult, 1);
}

TEST_F(ExternalTest, LimitsAreRefusedByTheBuiltinAndByBinding) {
  Install();
  const struct {
    std::vector<RValue> args;
    const char* report;
  } refused[] = {
      {{Str("dru_testext.dll"), Str("ext__n"), Real(0), Real(0)}, "Wrong number of arguments to external_define()"},
      {{Str("dru_testext.dll"), Str("ext_n_n"), Real(0), Real(0), Real(2), Real(0)},
       "Wrong number of arguments to external_define()"},
      {{Str("dru_testext.dll"), Str("ext_n5_n"), Real(0), Real(0), Real(5), Real(0), Real(0), Real(1), Real(0), Real(0)},
       "DLL functions with more than 4 arguments cannot have string arguments"},
  };
  for (const auto& r : refused) {
    Reports().clear();
    EXPECT_EQ(Number("external_define", r.args), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{r.report}));
  }
  Reports().clear();
  EXPECT_EQ(Define("dru_testext.dll", "ext_n16_n", false, std::string(17, 'n')), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"DLL functions can have at most 16 arguments"}));

  // Binding checks the same limits itself.
  char path[1024];
  void* module = DLL_Load("dru_testext.dll", path, sizeof path);
  ASSERT_NE(module, nullptr);
  const int32_t fiveWithText[5] = {0, 0, 1, 0, 0};
  Texts().clear();
  EXPECT_EQ(DLL_BindFunction(module, path, "ext_n5_n", 1, 5, fiveWithText, 0), -1);
  EXPECT_EQ(Texts(), "ERROR :: Extension function ext_n5_n has more than 4 parameters and they are not all numbers\n");
  const int32_t numbers[17] = {};
  EXPECT_GE(DLL_BindFunction(module, path, "ext_n16_n", 1, 16, numbers, 0), 0);
  Texts().clear();
  EXPECT_EQ(DLL_BindFunction(module, path, "ext_n16_t", 1, 17, numbers, 0), -1);
  EXPECT_EQ(Texts(), "ERROR :: Extension function ext_n16_t has too many parameters (limit 16) - has 17\n");
}

TEST_F(ExternalTest, WrongCallsAreReportedAndCallNothing) {
  Install();
  const double id = Define("dru_testext.dll", "ext_nt_n", false, "nt");
  const double before = Calls();
  Reports().clear();
  EXPECT_EQ(CallNumber(id, {Real(1)}), 0);
  EXPECT_EQ(CallNumber(999, {}), 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"External function ext_nt_n takes 2 arguments, 1 given",
                                                 "External function 999 is not defined"}));
  EXPECT_EQ(Calls(), before);
  // A negative id answers -1 without a call or a report.
  Reports().clear();
  EXPECT_EQ(CallNumber(-1, {Real(1), Str("x")}), -1);
  EXPECT_TRUE(Reports().empty());
  // With -ext nothing is called.
  g_fExtensionCallsOff = true;
  EXPECT_EQ(CallNumber(id, {Real(1), Str("x")}), 0);
  g_fExtensionCallsOff = false;
  EXPECT_EQ(Calls(), before);
  // After external_free every function of the library is refused; a new
  // definition binds it again.
  EXPECT_GT(CallNumber(id, {Real(1), Str("x")}), 0);
  RunBuiltin("external_free", {Str("dru_testext.dll")});
  Reports().clear();
  EXPECT_EQ(CallNumber(id, {Real(1), Str("x")}), 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"External function ext_nt_n cannot be called: \"" + Game() +
                                                 "/dru_testext.so\" is not loaded"}));
  EXPECT_EQ(Define("dru_testext.dll", "ext_nt_n", false, "nt"), id);
  EXPECT_EQ(CallNumber(id, {Real(1), Str("x")}), 1 + 2 * 1001);
}

TEST_F(ExternalTest, MissingLibrariesAndExportsAreReported) {
  Reports().clear();
  EXPECT_EQ(Define("nowhere.dll", "f", false, ""), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Error defining an external function."}));
  EXPECT_NE(Texts().find("dlopen(\"nowhere.so\") failed with error code 126 (\""), std::string::npos) << Texts();
  EXPECT_NE(Texts().find(". File doesn't exist.\n"), std::string::npos) << Texts();

  std::string windows(100, '\0');
  windows[0] = 'M';
  windows[1] = 'Z';
  WriteText(Game() + "/broken.so", windows);
  Texts().clear();
  EXPECT_EQ(Define("broken.dll", "f", false, ""), -1);
  EXPECT_NE(Texts().find("dlopen(\"" + Game() + "/broken.so\") failed with error code 193"), std::string::npos);
  EXPECT_NE(Texts().find("(expected the ELF signature 0x464c457f, got 0x00005a4d). Looks like a Windows binary (DLL).\n"),
            std::string::npos)
      << Texts();

  Install();
  Texts().clear();
  EXPECT_EQ(Define("dru_testext.dll", "no_export", false, "tn"), -1);
  EXPECT_EQ(Texts(), "Could not find function \"no_export\" in \"" + Game() +
                         "/dru_testext.so\" with argument types [1, 0].\n");
}

// Data never points the loader elsewhere: names with a folder part are
// refused, and a library in the save area is not taken.
TEST_F(ExternalTest, LibrariesComeOnlyFromTheGameFolderOrTheLibraryPath) {
  Install();
  ASSERT_TRUE(Directory_Create(Save().c_str()));
  CopyFile(kTestLibrary, Save() + "saved.so");
  CopyFile(kTestLibrary, Elsewhere() + "/other.so");
  const std::vector<std::string> names = {"../game/dru_testext.dll", "sub/dru_testext.dll", Elsewhere() + "/other.so",
                                         "..\\dru_testext.dll", ".."};
  for (const std::string& name : names) {
    Texts().clear();
    EXPECT_EQ(Define(name.c_str(), "ext__n", false, ""), -1) << name;
    EXPECT_EQ(Texts().rfind("Unable to load DLL \"" + name + "\": a library is named by a plain file name\n", 0), 0u)
        << Texts();
  }
  EXPECT_EQ(Define("saved.dll", "ext__n", false, ""), -1);
  EXPECT_GE(Define("dru_testext.dll", "ext__n", false, ""), 0);
  g_fWallpaper = true;
  Reports().clear();
  EXPECT_EQ(Define("dru_testext.dll", "ext__n", false, ""), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Error :: external_define invalid in a Live Wallpaper\n"}));
  char path[1024];
  Texts().clear();
  EXPECT_EQ(DLL_Load("dru_testext.dll", path, sizeof path), nullptr);
  EXPECT_EQ(Texts(), "Unable to load DLL dru_testext.dll in Live Wallpaper\n");
}

TEST_F(ExternalTest, RegisterCallbacksExportsReceiveFourEngineFunctions) {
  Install();
  ASSERT_GE(Define("dru_testext.dll", "ext_RegisterCallbacks", false, "nnnn"), 0);
  const double pointer = Define("dru_testext.dll", "ext_callback_pointer", true, "n");
  const void* expected[4] = {reinterpret_cast<void*>(QueueAsyncEventMap),
                             reinterpret_cast<void*>(DsMap_CreateWithEntries),
                             reinterpret_cast<void*>(DsMap_AddReal), reinterpret_cast<void*>(DsMap_AddString)};
  for (int i = 0; i < 4; ++i) {
    char b[32];
    snprintf(b, sizeof b, "%p", expected[i]);
    EXPECT_EQ(CallText(pointer, {Real(i)}), b) << i;
  }
  const int32_t map = static_cast<int32_t>(CallNumber(Define("dru_testext.dll", "ext_callbacks_map", false, ""), {}));
  ASSERT_GE(map, 0);
  EXPECT_EQ(DsMap_GetByIndex(map)->Size(), 4);
  DsMap_DestroyIndex(map);
}

TEST_F(ExternalTest, BuiltinShapedExportsAreCalledAsBuiltins) {
  Install();
  const double id = Define("dru_testext.dll", "ext_shaped", false, "");
  ASSERT_GE(id, 0);
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(id))->m_nameForm, DLL_NAME_BUILTIN);
  EXPECT_EQ(CallNumber(id, {Real(7), Real(8)}), 207);  // no count check
}

// "-ext" on the command line withholds every call into a library until a
// start-up without it: numbers and texts, builtin-shaped exports, and the
// RegisterCallbacks call at binding.
TEST_F(ExternalTest, TheExtSwitchWithholdsEveryCallIntoALibrary) {
  Install();
  CommandLine_Parse("dru -ext -headless");
  ASSERT_TRUE(g_fExtensionCallsOff);
  const double before = Calls();
  const double numbers = Define("dru_testext.dll", "ext_nt_n", false, "nt");
  const double shaped = Define("dru_testext.dll", "ext_shaped", false, "");
  ASSERT_GE(Define("dru_testext.dll", "ext_RegisterCallbacks", false, "nnnn"), 0);
  const double pointer = Define("dru_testext.dll", "ext_callback_pointer", true, "n");
  EXPECT_EQ(CallNumber(numbers, {Real(1), Str("x")}), 0);
  EXPECT_EQ(CallNumber(shaped, {Real(7), Real(8)}), 0);
  EXPECT_EQ(CallNumber(pointer, {Real(1)}), 0);

  CommandLine_Parse("dru -headless");
  EXPECT_FALSE(g_fExtensionCallsOff);
  EXPECT_EQ(Calls(), before);
  EXPECT_EQ(CallNumber(shaped, {Real(7), Real(8)}), 207);
  // The callbacks were never handed over.
  EXPECT_EQ(CallText(pointer, {Real(1)}), "(nil)");
}

// A loader that has one export under its stdcall-decorated name.
double Decorated(double a, const char* b) { return a * 10 + (b ? b[0] : 0); }
const NativeLoader kDecoratedLoader = {
    [](const char* path) -> void* { return std::string(path) == "fake.so" ? const_cast<char*>("module") : nullptr; },
    [](void*, const char* name) -> void* {
      return std::string(name) == "_dec@12" ? reinterpret_cast<void*>(Decorated) : nullptr;
    },
    [](void*) {},
    []() { return ""; },
};

TEST_F(ExternalTest, AnExportUnderItsDecoratedNameIsFound) {
  DLL_SetLoader(&kDecoratedLoader);
  const double id = Define("fake.dll", "dec", false, "nt");
  ASSERT_GE(id, 0);
  EXPECT_EQ(DLL_GetFunction(static_cast<int32_t>(id))->m_nameForm, DLL_NAME_DECORATED);
  EXPECT_EQ(CallNumber(id, {Real(4), Str("A")}), 40 + 'A');
}

TEST_F(ExternalTest, TheOptionsFileCallTakesTheFirstLibraryOfTheGameFolder) {
  Install("pregfx.so");
  ASSERT_TRUE(Directory_Create(Save().c_str()));
  CopyFile(kTestLibrary, Save() + "saved.so");
  DLL_CallPreGraphicsInit("saved.dll|missing.dll", "PreGraphicsInitialisation", "ignored");
  EXPECT_EQ(Texts().find("Failed to initialized extension, tried files: saved.dll|missing.dll.\n") != std::string::npos,
            true)
      << Texts();
  DLL_CallPreGraphicsInit("missing.dll||pregfx.dll", "PreGraphicsInitialisation", "hello");
  EXPECT_EQ(CallText(Define("pregfx.dll", "ext_pregraphics_argument", true, ""), {}), "hello");
  Texts().clear();
  DLL_CallPreGraphicsInit("pregfx.dll", "NoSuchExport", "x");
  EXPECT_EQ(Texts(), "Could not find function \"NoSuchExport\" in \"" + Game() +
                         "/pregfx.so\" with argument types [1].\n");
}

TEST_F(ExternalTest, InspectionTellsWhyAFileIsNoLibrary) {
  auto bytes = [](std::vector<uint8_t> head, size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < head.size(); ++i) s[i] = static_cast<char>(head[i]);
    return s;
  };
  // This program's machine, read from its own ELF header.
  std::ifstream self("/proc/self/exe", std::ios::binary);
  char header[20];
  self.read(header, sizeof header);
  const int own = static_cast<uint8_t>(header[18]) | static_cast<uint8_t>(header[19]) << 8;
  const std::string ownText = std::to_string(own) + " (" + DLL_MachineTypeName(own) + ")";
  mkdir((Game() + "/folder").c_str(), 0755);
  WriteText(Game() + "/empty", "");
  WriteText(Game() + "/small", bytes({0x7f, 'E', 'L', 'F'}, 64));
  WriteText(Game() + "/x86", bytes({0x7f, 'E', 'L', 'F', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0}, 100));
  WriteText(Game() + "/odd", bytes({0x7f, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0x99, 0}, 100));
  WriteText(Game() + "/mac", bytes({0xcf, 0xfa, 0xed, 0xfe}, 100));
  WriteText(Game() + "/native", bytes({0x7f, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0,
                                       static_cast<uint8_t>(own), static_cast<uint8_t>(own >> 8)},
                                      100));
  const struct {
    const char* file;
    std::string diagnosis;
  } cases[] = {
      {"missing", "File doesn't exist."},
      {"folder", "Path points to a directory, not a file."},
      {"empty", "The file is empty."},
      {"small", "The file is too small to be a valid library."},
      {"x86", "Machine type mismatch - library is type 3 (x86/I386), game is type " + ownText + "."},
      {"odd", "Possible machine type mismatch - library is type 153 (Unknown), game is type " + ownText + "."},
      {"mac", "The file is not a valid library (expected the ELF signature 0x464c457f, got 0xfeedfacf). Looks like a "
              "Mac binary (DyLib)."},
      {"native", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DLL_InspectFile((Game() + "/" + c.file).c_str()), c.diagnosis) << c.file;
}

}  // namespace
