#include "VU_Raveru/Files/IO/IniFile.h"

#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

// The value of section/key, or "<none>".
std::string Get(IniFile& ini, const char* section, const char* key) {
  IniKey* k = ini.FindKey(section, key);
  return k ? k->m_pValue : "<none>";
}

std::string SaveText(IniFile& ini) {
  char* text = ini.Save();
  std::string s = text;
  MemFree(text);
  return s;
}

TEST(IniParseTest, GrammarCases) {
  MemoryManager::Init();
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"[s]\nx=  hello   ;note\n", "s", "x", "hello"},
      {"[s]\nx=\" a ; b \" words after\n", "s", "x", " a ; b "},
      {"[s]\nx='single \"q\"'\n", "s", "x", "single \"q\""},
      {"[s]\nx=\"unclosed value\ny=2\n", "s", "x", "unclosed value"},
      {"[s]\nx=\"unclosed value\ny=2\n", "s", "y", "2"},
      {"[s]\nx=\ny=2\n", "s", "x", "<none>"},      // '=' ends the line: dropped
      {"[s]\nx=\ny=2\n", "s", "y", "2"},
      {"[s]\nx= ;comment\n", "s", "x", "<none>"},  // a comment follows '='
      {"[s]\nx=", "s", "x", ""},                    // '=' is the last byte
      {"[s]\n  key one \t= v\n", "s", "key one", "v"},
      {"[s]\n=empty key\n", "s", "", "empty key"},
      {"x=lost\n[s]\ny=1\n", "s", "x", "<none>"},  // before the first header
      {"# c1\n; c2\n[s] ; c3\n# c4\nx=1 # c5\n", "s", "x", "1"},
      {"\xEF\xBB\xBF[s]\nx=1\n", "s", "x", "1"},
      {"[s]\nx=1\n[t]\nx=2\n", "t", "x", "2"},
      {"[s]\nx=1\nx=2\n", "s", "x", "1"},          // first key wins
      {"[sp ace]\nk=v", "sp ace", "k", "v"},
      {"[s]\nx=v\xC3\xA9\n", "s", "x", "v\xC3\xA9"},
  };
  for (const Case& c : cases) {
    IniFile ini;
    ini.ParseText(c.text);
    EXPECT_EQ(Get(ini, c.section, c.key), c.value) << c.text;
  }
}

TEST(IniParseTest, DuplicateSectionsAndCaseAndLineEnds) {
  MemoryManager::Init();
  IniFile dup;
  dup.ParseText("[a]\r\nx=1\r\n[a]\r\ny=2\r\n");
  EXPECT_EQ(Get(dup, "a", "y"), "<none>");
  EXPECT_EQ(SaveText(dup), "[a]\r\nx=\"1\"\r\n");

  IniFile cases;
  cases.ParseText("[A]\nk=upper\n[a]\nk=lower\nK=big\n");
  EXPECT_EQ(Get(cases, "A", "k"), "upper");
  EXPECT_EQ(Get(cases, "a", "k"), "lower");
  EXPECT_EQ(Get(cases, "a", "K"), "big");
  EXPECT_EQ(cases.FindSection("b"), nullptr);

  const char* lf = "[one]\nx = 1\n; c\ny=\"two words\"\n[two]\nz=3\n";
  const char* crlf = "[one]\r\nx = 1\r\n; c\r\ny=\"two words\"\r\n[two]\r\nz=3\r\n";
  IniFile a, b;
  a.ParseText(lf);
  b.ParseText(crlf);
  EXPECT_EQ(SaveText(a), SaveText(b));
  EXPECT_EQ(Get(b, "one", "y"), "two words");
}

TEST(IniParseTest, ChangesKeepCreationOrder) {
  MemoryManager::Init();
  IniFile ini;
  ini.ParseText("[z]\nb=1\na=2\n[y]\nc=3\n");
  EXPECT_TRUE(ini.SetValue("x", "new", "4"));
  EXPECT_TRUE(ini.SetValue("z", "b", "changed"));
  EXPECT_TRUE(ini.SetValue("z", "c", nullptr));
  EXPECT_FALSE(ini.SetValue(nullptr, "k", "v"));
  EXPECT_TRUE(ini.DeleteKey("z", "a"));
  EXPECT_FALSE(ini.DeleteKey("z", "a"));
  EXPECT_TRUE(ini.DeleteSection("y"));
  EXPECT_FALSE(ini.DeleteSection("y"));
  EXPECT_EQ(SaveText(ini), "[z]\r\nb=\"changed\"\r\nc=\"\"\r\n[x]\r\nnew=\"4\"\r\n");
}

class IniFileTest : public FileSandbox {};

TEST_F(IniFileTest, RoundTripThroughTheSaveArea) {
  {
    IniFile ini("config.ini", false, false);
    EXPECT_FALSE(ini.IsDirty());
    ini.SetValue("video", "scale", "2.000000");
    ini.SetValue("player", "name", "Zoë the \"great\"");
    ini.SetValue("player", "bio", "line1\r\nline2");
    MemFree(ini.Save());
    EXPECT_FALSE(ini.IsDirty());
  }
  EXPECT_EQ(ReadText(Save() + "config.ini"),
            "[video]\r\nscale=\"2.000000\"\r\n[player]\r\nname=\"Zoë the \"great\"\"\r\nbio=\"line1\r\nline2\"\r\n");
  IniFile back("config.ini", false, false);
  EXPECT_EQ(Get(back, "video", "scale"), "2.000000");
  EXPECT_EQ(Get(back, "player", "name"), "Zoë the ");  // cut at the quote
  EXPECT_EQ(Get(back, "player", "bio"), "line1");     // cut at the break
}

TEST_F(IniFileTest, SaveAreaIsReadFirstUnlessGameFolderOnly) {
  WriteText(Game() + "/settings.ini", "[s]\nfrom=game\n");
  ASSERT_TRUE(LoadSave_WriteSaveFile("settings.ini", "[s]\nfrom=save\n", 14));
  IniFile saved("settings.ini", false, false);
  EXPECT_EQ(Get(saved, "s", "from"), "save");
  IniFile loaded("settings.ini", true, false);
  EXPECT_EQ(Get(loaded, "s", "from"), "save");
  IniFile game("settings.ini", true, true);
  EXPECT_EQ(Get(game, "s", "from"), "game");
  ASSERT_TRUE(LoadSave_DeleteSaveFile("settings.ini"));
  IniFile fallback("settings.ini", false, false);
  EXPECT_EQ(Get(fallback, "s", "from"), "game");
}

TEST_F(IniFileTest, FlushCommandAndUnchangedFiles) {
  IniFile missing("new.ini", false, false);
  EXPECT_FALSE(missing.Parse());
  MemFree(missing.Save());  // never changed: not written
  EXPECT_FALSE(LoadSave_SaveFileExists("new.ini"));

  missing.SetValue("a", "k", "v");
  EXPECT_TRUE(missing.SetValue("SYSTEM_COMMAND", "INI_FILE_FLUSH", "now"));
  EXPECT_FALSE(LoadSave_SaveFileExists("new.ini"));
  EXPECT_TRUE(missing.SetValue("SYSTEM_COMMAND", "OTHER", "NOW"));
  EXPECT_FALSE(LoadSave_SaveFileExists("new.ini"));
  EXPECT_TRUE(missing.SetValue("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
  EXPECT_EQ(ReadText(Save() + "new.ini"), "[a]\r\nk=\"v\"\r\n");
  EXPECT_EQ(missing.FindSection("SYSTEM_COMMAND"), nullptr);

  // A text object has no name and is never written.
  IniFile text;
  text.ParseText("[a]\nk=v\n");
  text.SetValue("a", "k", "w");
  MemFree(text.Save());
  EXPECT_EQ(ReadText(Save() + "new.ini"), "[a]\r\nk=\"v\"\r\n");
}

}  // namespace
