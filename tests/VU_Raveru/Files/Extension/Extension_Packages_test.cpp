// Extension packages read from the data file's EXTN chunk: binding, the
// runner interface, initialisation and finalisation, options and lookups.
#include "VU_Raveru/Files/Extension/Extension_Packages.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Extension/Extension_Builtins.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Library.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "platform/linux/NativeLibrary.h"
#include "support/CompiledGame.h"
#include "support/Values.h"
#include "tools/datafile/ExtensionChunk.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

using datafile::ExtensionFileDesc;
using datafile::ExtensionFunctionDesc;
using datafile::ExtensionOptionDesc;
using datafile::ExtensionPackageDesc;

// Library names of the packages load the test library.
const NativeLoader kTestLoader = {
    [](const char* path) -> void* {
      if (std::string(path) != "dru_testext.so") return nullptr;
      return NativeLibrary_Open((std::string(DRU_TEST_LIB_DIR) + "/dru_testext.so").c_str());
    },
    NativeLibrary_Symbol,
    NativeLibrary_Close,
    NativeLibrary_LastError,
};

std::string Base64(const std::string& text) {
  char out[256];
  Base64_EncodeToBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), out,
                        sizeof out);
  return out;
}

int g_ScriptRuns = 0;
std::string g_ScriptArguments;
RValue& StartScript(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  ++g_ScriptRuns;
  g_ScriptArguments = std::to_string(argc) + ":";
  for (int i = 0; i < argc; ++i) g_ScriptArguments += std::to_string(static_cast<int>(RValue_ToReal(args[i])));
  EXPECT_NE(self, nullptr);
  return result;
}

class PackagesTest : public CompiledGameTest {
 protected:
  void SetUp() override {
    CompiledGameTest::SetUp();
    DLL_SetLoader(&kTestLoader);
    g_ScriptRuns = 0;
    g_ScriptArguments.clear();
    Texts().clear();
    g_pConsoleTextCallback = [](const char* text) { Texts() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    Extension_FreePackages();
    DLL_FreeAll();
    DLL_SetLoader(nullptr);
    CompiledGameTest::TearDown();
  }
  // Reads a data file with these packages (and a script "pkg_start").
  static bool Load(std::vector<std::optional<ExtensionPackageDesc>> packages) {
    datafile::DataFileWriter w;
    const int32_t script = AddFunction(w, "qtx_Script_pkg_start", StartScript);
    w.AddScript("qtx_Script_pkg_start", script);
    datafile::AddExtensions(w, std::move(packages));
    const bool started = StartFromData(w.Build());
    Reports().clear();
    return started;
  }
  // Starts a game of one room with this package.
  static bool StartWith(const ExtensionPackageDesc& package) {
    datafile::DataFileWriter w;
    datafile::AddExtensions(w, {package});
    datafile::AddRooms(w, {datafile::RoomDesc{"rm"}});
    w.General().roomOrder = {0};
    return StartFromData(w.Build());
  }
  static ExtensionFunctionDesc Fn(const char* name, uint32_t id, const char* external, std::vector<uint32_t> types,
                                  uint32_t result = 2) {
    return ExtensionFunctionDesc{name, id, external, std::move(types), result};
  }
  static ExtensionFileDesc TestFile(std::vector<ExtensionFunctionDesc> functions) {
    ExtensionFileDesc f{"dru_testext.dll"};
    f.functions = std::move(functions);
    return f;
  }
  static RValue CallId(int32_t id, std::vector<RValue> args) {
    RValue result = testvalues::Undef();
    EXPECT_TRUE(Extension_CallFunction(nullptr, nullptr, id, static_cast<int>(args.size()), args.data(), &result));
    for (RValue& a : args) RValue_Destroy(&a);
    return result;
  }
  static std::string& Texts() {
    static std::string texts;
    return texts;
  }
  static RValue Str(const char* text) {
    RValue v = testvalues::Undef();
    RValue_SetString(&v, text);
    return v;
  }
};

TEST_F(PackagesTest, LibraryFunctionsAreBoundByIdAndFoundByName) {
  ExtensionPackageDesc pads{"Pads"};
  pads.files.push_back(TestFile({Fn("pad_sum", 0, "ext_nn_n", {2, 2}), Fn("pad_text", 3, "ext_t_t", {1}, 1),
                                 Fn("pad_size", 4, "ext_interface_size", {}),
                                 Fn("pad_use", 5, "ext_interface_use", {1}, 1)}));
  ASSERT_TRUE(Load({pads}));
  EXPECT_EQ(Extension_FindFunction("pad_sum"), 0);
  EXPECT_EQ(Extension_FindFunction("ext_t_t"), 3);  // the external name too
  EXPECT_EQ(Extension_FindFunction("missing"), -1);
  EXPECT_STREQ(Extension_GetFunctionName(3), "pad_text");
  EXPECT_EQ(Extension_GetFunctionName(1), nullptr);
  int32_t index = -1;
  ASSERT_TRUE(Function_Find("pad_text", &index));
  EXPECT_EQ(index, FUNCTION_INDEX_EXTENSION + 3);

  RValue r = CallId(0, {testvalues::Real(2), testvalues::Real(3)});
  EXPECT_EQ(r.val, 2 + 2 * 3);
  RValue text = Str("abc");
  RValue* argv[1] = {&text};
  RValue s = testvalues::Undef();
  Extension_CallByIndex(nullptr, nullptr, &s, 1, FUNCTION_INDEX_EXTENSION + 3, argv);
  ASSERT_EQ(RValue_Kind(&s), VALUE_STRING);
  EXPECT_STREQ(s.pStr->m_pText, "'abc'");
  RValue_Destroy(&s);
  RValue_Destroy(&text);
  // Ids outside the tables, or without a binding, are no calls.
  RValue none = testvalues::Undef();
  EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, 9, 0, nullptr, &none));
  EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, 1, 0, nullptr, &none));
  EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, -1, 0, nullptr, &none));

  // The library received the runner interface once it was bound.
  EXPECT_EQ(CallId(4, {}).val, 800);
  Texts().clear();
  RValue used = CallId(5, {Str("hi")});
  ASSERT_EQ(RValue_Kind(&used), VALUE_STRING);
  const std::string answer = used.pStr->m_pText;
  RValue_Destroy(&used);
  const int32_t map = std::stoi(answer.substr(answer.rfind(',') + 1));
  EXPECT_EQ(answer, "hi,string,1,-1,3,refused,YWJj,-1,found,words," + std::to_string(map));
  EXPECT_EQ(DsMap_GetByIndex(map)->Size(), 2);
  EXPECT_NE(Texts().find("debug 7;"), std::string::npos);
  EXPECT_NE(Texts().find("release hi;"), std::string::npos);
}

TEST_F(PackagesTest, InitialisationAndFinalisationRunLibraryFunctionsAndScripts) {
  ExtensionPackageDesc lib{"Lib"};
  ExtensionFileDesc file = TestFile({Fn("lib_init", 0, "ext_init", {}), Fn("lib_final", 1, "ext_final", {}),
                                     Fn("lib_inits", 2, "ext_init_count", {}), Fn("lib_finals", 3, "ext_final_count", {})});
  file.initName = "lib_init";
  file.finalName = "ext_final";
  lib.files.push_back(file);
  ExtensionPackageDesc scripted{"Scripted", "Maker"};
  ExtensionFileDesc scriptFile{"scripts.qtx"};
  scriptFile.initName = "pkg_start";
  scripted.files.push_back(scriptFile);
  scripted.files.push_back(std::nullopt);
  ASSERT_TRUE(Load({lib, std::nullopt, scripted}));
  ASSERT_TRUE(Extension_Initialize());
  EXPECT_EQ(CallId(2, {}).val, 1);
  EXPECT_EQ(g_ScriptRuns, 1);
  EXPECT_EQ(g_ScriptArguments, "16:0000000000000000");
  EXPECT_EQ(CallId(3, {}).val, 0);
  ASSERT_TRUE(Extension_Finalize());
  EXPECT_EQ(CallId(3, {}).val, 1);
}

TEST_F(PackagesTest, AnInitialisationFunctionThatIsNowhereStopsTheStart) {
  ExtensionPackageDesc lib{"Lib"};
  ExtensionFileDesc file = TestFile({Fn("lib_init", 0, "ext_init", {})});
  file.initName = "nothing_here";
  lib.files.push_back(file);
  ASSERT_TRUE(Load({lib}));
  EXPECT_FALSE(Extension_Initialize());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Could not locate initialization function nothing_here"}));
  EXPECT_TRUE(Extension_Finalize());
}

TEST_F(PackagesTest, TheGameStartRunsTheInitialisationAndStopsWhenItFails) {
  Extension_InstallHooks();
  ExtensionPackageDesc lib{"Lib"};
  ExtensionFileDesc file = TestFile({Fn("lib_init", 0, "ext_init", {}), Fn("lib_inits", 1, "ext_init_count", {})});
  file.initName = "lib_init";
  lib.files.push_back(file);
  ASSERT_TRUE(StartWith(lib));
  EXPECT_TRUE(g_fGameRunning);
  EXPECT_EQ(CallId(1, {}).val, 1);
  EXPECT_NE(Find("StartRoom"), -1);
}

TEST_F(PackagesTest, AFailedInitialisationStopsTheStart) {
  Extension_InstallHooks();
  ExtensionPackageDesc lib{"Lib"};
  ExtensionFileDesc file = TestFile({});
  file.initName = "nothing_here";
  lib.files.push_back(file);
  StartWith(lib);
  EXPECT_FALSE(g_fGameRunning);
  EXPECT_EQ(Find("StartRoom"), -1);
}

// The engine's own packages bind no library; their initialisation runs as a
// script, or not at all.
TEST_F(PackagesTest, EnginePackagesBindNothing) {
  ExtensionPackageDesc own{"Own", "PlimsaGames"};
  ExtensionFileDesc file = TestFile({Fn("own_init", 0, "ext_init", {})});
  file.initName = "own_init";
  own.files.push_back(file);
  ExtensionFileDesc scripted{"own.qtx"};
  scripted.initName = "pkg_start";
  own.files.push_back(scripted);
  ASSERT_TRUE(Load({own}));
  EXPECT_TRUE(g_Extensions.m_functions.empty());
  EXPECT_TRUE(Extension_Initialize());
  EXPECT_EQ(g_ScriptRuns, 1);
  RValue none = testvalues::Undef();
  EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, 0, 0, nullptr, &none));
}

TEST_F(PackagesTest, EarlierPackagesWinLookupsByName) {
  ExtensionPackageDesc first{"First"};
  first.files.push_back(TestFile({Fn("shared", 7, "ext_n_n", {2})}));
  ExtensionPackageDesc second{"Second"};
  second.files.push_back(TestFile({Fn("shared", 2, "ext_n_n", {2})}));
  ASSERT_TRUE(Load({first, second}));
  EXPECT_EQ(Extension_FindFunction("shared"), 7);
  EXPECT_EQ(Extension_FindFunction("ext_n_n"), 7);
  EXPECT_EQ(Extension_FindPackage("Second"), 1);
  EXPECT_EQ(Extension_FindPackage("second"), -1);
}

TEST_F(PackagesTest, OptionsAreReadByKindThroughTheBuiltins) {
  ExtensionPackageDesc p{"Opts"};
  p.version = "2.1.0";
  p.options = {ExtensionOptionDesc{"flag", Base64("True"), 0},  ExtensionOptionDesc{"lower", Base64("true"), 0},
               ExtensionOptionDesc{"speed", Base64("2.5"), 1},  ExtensionOptionDesc{"title", Base64("hello"), 2},
               ExtensionOptionDesc{"odd", Base64("x"), 7},      ExtensionOptionDesc{"title", Base64("second"), 2}};
  p.options.insert(p.options.begin() + 1, std::nullopt);
  ASSERT_TRUE(Load({p}));
  auto run = [](const char* name, std::vector<RValue> args) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = testvalues::Undef();
    g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    for (RValue& a : args) RValue_Destroy(&a);
    return result;
  };
  EXPECT_EQ(run("extension_exists", {Str("Opts")}).val, 1);
  EXPECT_EQ(run("extension_exists", {Str("Nope")}).val, 0);
  RValue version = run("extension_get_version", {Str("Opts")});
  EXPECT_STREQ(version.pStr->m_pText, "2.1.0");
  RValue_Destroy(&version);
  EXPECT_EQ(run("extension_get_option_count", {Str("Opts")}).val, 6);
  RValue flag = run("extension_get_option_value", {Str("Opts"), Str("flag")});
  EXPECT_EQ(RValue_Kind(&flag), VALUE_BOOL);
  EXPECT_EQ(flag.val, 1);
  EXPECT_EQ(run("extension_get_option_value", {Str("Opts"), Str("lower")}).val, 0);
  EXPECT_EQ(run("extension_get_option_value", {Str("Opts"), Str("speed")}).val, 2.5);
  RValue title = run("extension_get_option_value", {Str("Opts"), Str("title")});
  EXPECT_STREQ(title.pStr->m_pText, "hello");
  RValue_Destroy(&title);
  EXPECT_EQ(RValue_Kind(&(title = run("extension_get_option_value", {Str("Opts"), Str("odd")}))), VALUE_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&(title = run("extension_get_option_value", {Str("Opts"), Str("missing")}))), VALUE_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&(title = run("extension_get_version", {Str("Nope")}))), VALUE_UNDEFINED);
  RValue names = run("extension_get_option_names", {Str("Opts")});
  ASSERT_EQ(RValue_Kind(&names), VALUE_ARRAY);
  EXPECT_EQ(names.pArr->m_length, 6);
  EXPECT_STREQ(names.pArr->m_pItems[2].pStr->m_pText, "speed");
  RValue_Destroy(&names);
  RValue options = run("extension_get_options", {Str("Opts")});
  ASSERT_EQ(RValue_Kind(&options), VALUE_OBJECT);
  RValue* member = options.pObj->FindMember("title");
  ASSERT_NE(member, nullptr);
  EXPECT_STREQ(member->pStr->m_pText, "hello");  // the first of two options of one name
  EXPECT_EQ(options.pObj->FindMember("speed")->val, 2.5);
  RValue_Destroy(&options);
  Reports().clear();
  run("extension_get_option_value", {Str("Opts")});
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"extension_get_option_value() - requires two arguments to be passed in"}));
}

// Outside bytes: offsets that leave the file stop the reading.
TEST_F(PackagesTest, ACorruptChunkIsRefusedWithoutReadingOutsideTheFile) {
  struct Case {
    std::vector<uint32_t> words;
    bool ok;
    size_t packages;
  };
  // Word 0 is the package count; offsets count from the start of the words.
  const Case cases[] = {
      {{0}, true, 0},
      {{1, 0}, true, 1},                  // an empty slot
      {{5, 8}, false, 0},                 // more packages than the chunk holds
      {{1, 400}, false, 0},               // a package past the end
      {{1, 8, 0, 0, 0, 0, 1000, 0}, false, 0},  // a file list past the end
      {{1, 8, 0, 0, 0, 0, 32, 32, 1, 0}, true, 1},  // one empty file, the option list holds one null entry
      {{1, 8, 0, 0, 0, 0, 32, 44, 1, 48, 0, 0, 0, 0, 0, 1, 0x7fffffff}, false, 0},  // a file whose function count overflows
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.words.size() * 4);
    for (size_t i = 0; i < c.words.size(); ++i) memcpy(&bytes[i * 4], &c.words[i], 4);
    EXPECT_EQ(Extension_LoadChunk(bytes.data(), static_cast<uint32_t>(bytes.size()), bytes.data()), c.ok)
        << c.words.size();
    EXPECT_EQ(g_Extensions.m_packages.size(), c.packages) << c.words.size();
  }
}

}  // namespace
