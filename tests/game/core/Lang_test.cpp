// Language files and text lookup: loading a language of the language list,
// ids clamped and rounded, argument tags, button tags, line breaks and
// optional sections.
#include <string>

#include "support/GameFolders.h"

namespace {

class LangTest : public GameFoldersTest {
 protected:
  // language_index: one entry [name, code, regional flag] per language.
  void Languages(std::initializer_list<std::pair<const char*, bool>> codes) {
    V list = Builtin("ds_list_create", {});
    for (const auto& [code, regional] : codes) {
      V entry;
      entry[0] = V("name");
      entry[1] = V(code);
      entry[2] = V(regional);
      Builtin("ds_list_add", {list, entry});
    }
    SetGlobal("language_index", list);
  }
  void Installed(const std::string& code, const std::string& text) {
    Write(Game() + "/language/lang_" + code + ".txt", text);
  }
  static std::string Lang(const char* script, std::initializer_list<V> args) { return Text(Script(script, args)); }
  static std::string Id(double id) { return Lang("lang", {V(id)}); }
};

TEST_F(LangTest, TheLinesOfTheFileBecomeTheTextsOfTheirIds) {
  // Before any load a lookup gives the empty text and the game goes on.
  EXPECT_EQ(Id(2), "");
  Languages({{"en", false}});
  Installed("en", "a\nb\r\nc");
  EXPECT_TRUE(Script("load_language", {V(0.0)}));
  EXPECT_EQ(Builtin("array_length", {Global("lang_string")}).Num(), 5061);
  const std::pair<double, const char*> cases[] = {
      {1, ""}, {2, "b"}, {3, "c"}, {4, ""}, {-5, ""}, {0, ""}, {99999, ""}, {2.5, "b"}, {3.5, ""}, {2.6, "c"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(Id(id), text) << id;
  EXPECT_EQ(Global("asia_swap").Num(), 0);
  EXPECT_EQ(Global("used_logo_spr").Num(), 1672);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LangTest, LinesAreCutAt1023CharactersAndReadUpToId5060) {
  Languages({{"long", false}, {"short", true}});
  std::string text = "first\n" + std::string(1500, 'x') + "\n" + std::string(1023, 'y') + "\n";
  for (int line = 4; line <= 6000; ++line) text += "line" + std::to_string(line) + "\n";
  Installed("long", text);
  ASSERT_TRUE(Script("load_language", {V(0.0)}));
  EXPECT_EQ(Id(2), std::string(1023, 'x'));
  EXPECT_EQ(Id(3), std::string(1023, 'y'));
  EXPECT_EQ(Id(5060), "line5060");
  EXPECT_EQ(Id(6000), "line5060");  // clamped to the last id

  // A second language replaces every text of the first.
  Installed("short", "x\nonly\n");
  ASSERT_TRUE(Script("load_language", {V(1.0)}));
  EXPECT_EQ(Id(2), "only");
  EXPECT_EQ(Id(3), "");
  EXPECT_EQ(Id(5060), "");
  EXPECT_EQ(Global("asia_swap").Num(), 1);
  EXPECT_EQ(Global("used_logo_spr").Num(), 1673);
}

TEST_F(LangTest, FailedLoadsKeepTheTextsAndOnlyTheInstalledFileCounts) {
  Languages({{"en", false}, {"jp", true}, {"fr", false}});
  Installed("en", "x\nhello\n");
  ASSERT_TRUE(Script("load_language", {V(0.0)}));
  // A file of the same name in the save folder is never read: with one
  // there the load fails and the texts stay; alone it is no language file.
  Write(Save() + "language/lang_en.txt", "x\nreplaced\n");
  Write(Save() + "language/lang_fr.txt", "x\nbonjour\n");
  EXPECT_FALSE(Script("load_language", {V(0.0)}));
  EXPECT_EQ(Id(2), "hello");
  EXPECT_FALSE(Script("load_language", {V(2.0)}));
  EXPECT_EQ(Id(2), "hello");
  EXPECT_NE(ConsoleText().find("language/lang_fr.txt in the save folder is not used"), std::string::npos);
  ASSERT_EQ(remove((Save() + "language/lang_en.txt").c_str()), 0);

  // Outside the list: nothing changes.
  for (double index : {-1.0, 3.0, 3.4, -0.6}) {
    EXPECT_FALSE(Script("load_language", {V(index)})) << index;
    EXPECT_EQ(Global("asia_swap").Num(), 0);
  }
  // A missing file: false, but the entry's flag is taken.
  EXPECT_FALSE(Script("load_language", {V(1.0)}));
  EXPECT_EQ(Global("asia_swap").Num(), 1);
  EXPECT_EQ(Global("used_logo_spr").Num(), 1673);
  EXPECT_EQ(Id(2), "hello");
  // 0.5 rounds to 0.
  EXPECT_TRUE(Script("load_language", {V(0.5)}));
  EXPECT_EQ(Global("asia_swap").Num(), 0);
}

TEST_F(LangTest, VariantsFillTagsButtonsBreaksAndSections) {
  Languages({{"en", false}});
  Installed("en",
            "x\n"
            "Hi [T1], [T2]!\n"
            "one\\ntwo\n"
            "Press [BA]\n"
            "[Bv][B>][B^][B<][BS][BA][BB][BC][BD][BL][BR]\n"
            "Go<<T0>> now<</T0>>!\n"
            "A<<T0>>b<</T0>>C<<T1>>d<</T1>>E\n"
            "[BB] [T1]\\n\n");
  ASSERT_TRUE(Script("load_language", {V(0.0)}));

  EXPECT_EQ(Lang("lang1", {V(2.0), V("A")}), "Hi A, [T2]!");
  EXPECT_EQ(Lang("lang2", {V(2.0), V("A"), V("B")}), "Hi A, B!");
  EXPECT_EQ(Lang("lang2", {V(2.0), V("[T2]"), V("B")}), "Hi B, B!");
  EXPECT_EQ(Lang("lang2", {V(2.0), V(1.0), V(2.5)}), "Hi 1, 2.50!");
  EXPECT_EQ(Lang("lang", {V(3.0)}), "one\\ntwo");
  EXPECT_EQ(Lang("langn", {V(3.0)}), "one\ntwo");
  EXPECT_EQ(Lang("lang2n", {V(2.0), V("a\\nb"), V("c")}), "Hi a\nb, c!");
  EXPECT_EQ(Lang("langb", {V(4.0)}), "Press \x1c");
  EXPECT_EQ(Lang("langb", {V(5.0)}), "\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x16\x15");
  // Button tags first: a tag brought in by an argument stays.
  EXPECT_EQ(Lang("lang2b", {V(8.0), V("[BA]\\n"), V("")}), "\x1d [BA]\n\n");

  V yes, no, empty;
  yes[0] = V(true);
  no[0] = V(false);
  EXPECT_EQ(Lang("langt", {V(6.0), yes}), "Go!");
  EXPECT_EQ(Lang("langt", {V(6.0), no}), "Go now!");
  EXPECT_EQ(Lang("langt", {V(6.0), Builtin("array_create", {V(0)})}), "Go<<T0>> now<</T0>>!");
  EXPECT_EQ(Lang("langt", {V(6.0), V(0.0)}), "Go<<T0>> now<</T0>>!");
  V mixed;
  mixed[0] = V(false);
  mixed[1] = V(true);
  EXPECT_EQ(Lang("langt", {V(7.0), mixed}), "AbCE");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LangTest, StringDeleteSafeLeavesShortStringsAlone) {
  EXPECT_EQ(Lang("string_delete_safe", {V("abc"), V(4), V(2)}), "abc");
  EXPECT_EQ(Lang("string_delete_safe", {V("abcd"), V(4), V(2)}), "abc");
  EXPECT_EQ(Lang("string_delete_safe", {V("abcdef"), V(2), V(3)}), "aef");
}

}  // namespace
