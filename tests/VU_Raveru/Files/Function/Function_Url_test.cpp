// Opening addresses: argument checks, file names, refused protocols, and
// the argument vector handed to the launcher (a fake one: no browser starts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Function/Function_Url.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/linux/Launch.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

namespace {

std::vector<std::vector<std::string>>& Launches() {
  static std::vector<std::vector<std::string>> launches;
  return launches;
}
bool g_fLaunchSucceeds = true;

bool FakeLauncher(const char* const* argv) {
  std::vector<std::string> words;
  for (const char* const* p = argv; *p; ++p) words.emplace_back(*p);
  Launches().push_back(words);
  return g_fLaunchSucceeds;
}

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

class UrlTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Function_Free();
    Url_AddBuiltins();
    Launch_SetLauncher(FakeLauncher);
    Launches().clear();
    Reports().clear();
    g_fLaunchSucceeds = true;
    g_fWallpaper = false;
    Error_SetReportHook([](const char* m) { Reports().emplace_back(m); });
  }
  void TearDown() override {
    Error_SetReportHook(nullptr);
    Launch_SetLauncher(nullptr);
    FileSandbox::TearDown();
  }
  static double Call(const char* name, int argc, RValue* args) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = testvalues::Undef();
    if (index >= 0) g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, argc, args);
    EXPECT_EQ(RValue_Kind(&result), static_cast<uint32_t>(VALUE_REAL)) << name;
    return result.val;
  }
  static double Open(const std::string& address, const char* name = "url_open") {
    RValue args[3] = {testvalues::Undef(), testvalues::Real(1), testvalues::Real(2)};
    RValue_SetString(&args[0], address.c_str());
    double r = Call(name, 1, args);
    RValue_Destroy(&args[0]);
    return r;
  }
  static std::vector<std::string> Browser(const std::string& address) {
    return {"xdg-open", address};
  }
};

TEST_F(UrlTest, AddressIsOneArgumentWhateverItHolds) {
  const char* addresses[] = {
      "http://example.com/a b",
      "https://example.com/?q=\"x\" ; rm -rf ~",
      "mailto:me@example.com;$(reboot)`id`",
      "http://example.com/it's'\\\"",
  };
  for (const char* address : addresses) {
    Launches().clear();
    EXPECT_EQ(Open(address), 0) << address;
    std::string expected = address;
    // Backslashes become slashes.
    for (char& c : expected)
      if (c == '\\') c = '/';
    ASSERT_EQ(Launches().size(), 1u) << address;
    EXPECT_EQ(Launches()[0], Browser(expected));
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(UrlTest, SlashRunsCollapseExceptAfterColon) {
  const struct { const char* in; const char* out; } cases[] = {
      {"http://a.b//c///d", "http://a.b/c/d"},
      {"//server/x", "/server/x"},
      {"http:\\\\a\\\\b", "http://a/b"},
      {"x:///y", "x://y"},
  };
  for (const auto& c : cases) {
    Launches().clear();
    EXPECT_EQ(OpenURL(c.in), 0) << c.in;
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0], Browser(c.out)) << c.in;
  }
}

TEST_F(UrlTest, LaunchFailureReturnsOne) {
  g_fLaunchSucceeds = false;
  EXPECT_EQ(Open("http://example.com"), 1);
  EXPECT_NE(Texts().find("OpenURL: ShellExecute failed\n"), std::string::npos);
}

TEST_F(UrlTest, RefusalsAndArgumentErrorsStartNothing) {
  const char* refused[] = {"file:/etc/passwd", "FiLe:///x", "JavaScript:alert(1)", "javascript:"};
  for (const char* address : refused) {
    Reports().clear();
    EXPECT_EQ(Open(address), 0) << address;
    ASSERT_EQ(Reports().size(), 1u) << address;
    EXPECT_EQ(Reports()[0], "Requested URI protocol is not supported.");
  }
  Reports().clear();
  EXPECT_EQ(Open("missing.html"), 0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0],
            "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
            "file.");

  Reports().clear();
  RValue number = testvalues::Real(5);
  EXPECT_EQ(Call("url_open", 1, &number), 0);
  EXPECT_EQ(Call("url_open", 0, &number), 0);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "Illegal argument type");
  EXPECT_EQ(Reports()[1], "Illegal argument count");
  EXPECT_TRUE(Launches().empty());
}

TEST_F(UrlTest, SavedFileOpensAsFileAddress) {
  ASSERT_TRUE(LoadSave_WriteSaveFile("page.html", "<html/>", 7));
  Launches().clear();
  EXPECT_EQ(Open("page.html"), 0);
  ASSERT_EQ(Launches().size(), 1u);
  ASSERT_EQ(Launches()[0].size(), 2u);
  const std::string& address = Launches()[0][1];
  EXPECT_EQ(address.rfind("file:/", 0), 0u) << address;
  // The path's leading slash is the one after "file:".
  EXPECT_EQ(address, "file:" + Save() + "page.html") << address;
  EXPECT_EQ(address.find("//"), std::string::npos) << address;
}

TEST_F(UrlTest, VariantsUseOnlyTheAddress) {
  for (const char* name : {"url_open_ext", "url_open_full"}) {
    Launches().clear();
    EXPECT_EQ(Open("http://example.com/v", name), 0) << name;
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0], Browser("http://example.com/v"));
  }
  g_fWallpaper = true;
  Reports().clear();
  Open("http://example.com/", "url_open_ext");
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "Error :: url_open_ext invalid in a Live Wallpaper\n");
  EXPECT_EQ(Reports()[1], "Error :: url_open invalid in a Live Wallpaper\n");
}

TEST_F(UrlTest, DomainIsLocalhost) {
  int32_t index = Function_FindBuiltin("url_get_domain");
  ASSERT_GE(index, 0);
  RValue arg = testvalues::Real(9);
  RValue result = testvalues::Undef();
  g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, 1, &arg);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&result), "localhost");
  RValue_Destroy(&result);
}

}  // namespace
