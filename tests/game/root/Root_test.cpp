// The root object's start: its flags and switches, the one-instance rule,
// the joystick library check, the fixed pseudo-random table, the input
// tables, "config.ini" with its player sections, the structures and
// loading state it leaves, the command-line words; its game end.
#include <dirent.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "tests/game/root/RootFixture.h"

namespace {

// --- the first steps -------------------------------------------------------------

TEST_F(RootTest, TheRootObjectStartsWithItsFlagsSwitchesAndLoadingState) {
  ASSERT_EQ(Instance_Number(obj_global), 1);
  EXPECT_TRUE(static_cast<bool>(RootVar("initialized")));
  EXPECT_FALSE(static_cast<bool>(RootVar("fullscreenable")));
  for (const char* name :
       {"debugging", "online_debugging", "online_multi_debug", "online_multi_debug_id", "controls_quick_setup",
        "demo_sequence", "credits_time", "diagnosis_mode", "netdebug", "layer_c_iterator", "is_online_mode"}) {
    EXPECT_EQ(Global(name).Num(), 0) << name;
  }
  EXPECT_EQ(RValue_Kind(qtx::Raw(Global("debugging"))), VALUE_REAL);
  EXPECT_EQ(Num("custom_status_bar"), -1);
  EXPECT_EQ(Num("custom_border"), -1);
  EXPECT_EQ(Num("used_logo_spr"), 1672);
  EXPECT_EQ(RootVar("loading_done").Num(), 0);
  EXPECT_EQ(RootVar("loading_progress").Num(), 0);
  EXPECT_EQ(RootVar("loading_timer").Num(), 16);
  EXPECT_EQ(RootVar("loading_inbetween").Num(), 4);
  EXPECT_EQ(InstanceOf(Root())->GetAlarm(0), 2);
  EXPECT_EQ(RootVar("surface_aid").Num(), -1);
  EXPECT_EQ(RootVar("char_init").Num(), 1);
  EXPECT_EQ(RootVar("var_resolution_x").Num(), 320);
  EXPECT_EQ(RootVar("var_resolution_y").Num(), 224);
  // The run-time structures exist, empty, the update queues three of them.
  const V queues = Global("update_queue");
  ASSERT_EQ(Builtin("array_length", {queues}).Num(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Builtin("ds_priority_size", {queues[i]}).Num(), 0);
  EXPECT_EQ(Builtin("ds_priority_size", {Global("col_queue")}).Num(), 0);
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  EXPECT_EQ(Builtin("ds_list_size", {Global("bomber_list")}).Num(), 0);
  EXPECT_EQ(Builtin("ds_list_size", {Global("ai_stage_specific_norm")}).Num(), 0);
  EXPECT_TRUE(static_cast<bool>(Builtin("ds_queue_empty", {Global("temp_queue")})));
  EXPECT_TRUE(static_cast<bool>(Builtin("ds_queue_empty", {RootVar("tex_init")})));
  // The style lists the settings are bounded by.
  EXPECT_EQ(Builtin("array_length", {Global("item_aesthetic_list")}).Num(), 4);
  EXPECT_EQ(At(Global("sfx_aesthetic_list"), 1), 2);
}

TEST_F(RootTest, ASecondRootObjectShowsItsPlaceAndGoesWithoutTouchingTheFirst) {
  const V first = Root();
  SetGlobal("debugging", V(0.0));
  V second = NewInstance(obj_global);
  EXPECT_NE(ConsoleText().find("global created\n0\n0\n0"), std::string::npos);
  EXPECT_EQ(Instance_Number(obj_global), 1);
  EXPECT_EQ(InstanceOf(Root()), InstanceOf(first));
  EXPECT_FALSE(static_cast<bool>(Field(second, "initialized")));
  EXPECT_EQ(ConsoleText().find("FATAL ERROR"), std::string::npos);
  EXPECT_EQ(ConsoleText().find("###game_end###"), std::string::npos);
  EXPECT_EQ(RootVar("loading_timer").Num(), 16);
}

// Destroying the root object ends the game, its settings saved first.
TEST_F(RootTest, DestroyingTheRootObjectSavesTheSettingsAndEndsTheGame) {
  SetGlobal("bgm_volume", V(0.25));
  Builtin("instance_destroy", {Root()});
  EXPECT_NE(ConsoleText().find("FATAL ERROR: obj_global was destroyed"), std::string::npos);
  EXPECT_NE(ConsoleText().find("###game_end###"), std::string::npos);
  EXPECT_NE(Read(Save() + "config.ini").find("bgm_volume=\"0.25\""), std::string::npos);
}

// --- the joystick library ----------------------------------------------------------

struct LibraryPlace {
  bool inGameFolder, inSaveFolder, enabled;
};
class RootLibraryTest : public RootTest, public ::testing::WithParamInterface<LibraryPlace> {
 protected:
  void BeforeStart() override {
    RootTest::BeforeStart();
    if (GetParam().inGameFolder) Copy(DRU_GRIPWIRE_LIBRARY, Game() + "/libgripwire.so");
    if (GetParam().inSaveFolder) Copy(DRU_GRIPWIRE_LIBRARY, Save() + "libgripwire.so");
  }
  static void Copy(const std::string& from, const std::string& to) { Write(to, Read(from)); }
};

TEST_P(RootLibraryTest, TheLibraryIsUsedOnlyFromTheGameFolder) {
  EXPECT_EQ(static_cast<bool>(Global("gripwire_enabled")), GetParam().enabled);
  EXPECT_EQ(RValue_Kind(qtx::Raw(Global("gripwire_enabled"))), VALUE_BOOL);
}
INSTANTIATE_TEST_SUITE_P(Places, RootLibraryTest,
                         ::testing::Values(LibraryPlace{true, false, true}, LibraryPlace{false, true, false},
                                           LibraryPlace{false, false, false}));

// --- the fixed pseudo-random table ------------------------------------------------

TEST_F(RootTest, ThePseudoRandomTableHas64DistinctNumbersARowAndTheGivenCorners) {
  const V table = Global("pseudoran");
  ASSERT_EQ(Builtin("array_length", {table}).Num(), 64);
  for (int r = 0; r < 64; ++r) {
    const V row = table[r];
    ASSERT_EQ(Builtin("array_length", {row}).Num(), 64) << r;
    std::vector<bool> seen(2049, false);
    for (int c = 0; c < 64; ++c) {
      const V e = row[c];
      ASSERT_EQ(e.Kind(), static_cast<uint32_t>(VALUE_REAL));
      const int n = static_cast<int>(e.Num());
      ASSERT_TRUE(n >= 1 && n <= 2048 && n == e.Num()) << r << "," << c;
      EXPECT_FALSE(seen[n]) << "row " << r << " repeats " << n;
      seen[n] = true;
    }
  }
  EXPECT_EQ(At(table[0], 0), 650);
  EXPECT_EQ(At(table[0], 63), 918);
  EXPECT_EQ(At(table[63], 0), 1037);
  EXPECT_EQ(At(table[63], 7), 567);
  EXPECT_EQ(At(table[63], 63), 40);
  // Nothing had seeded the generator: the seed in force is still 0.
  EXPECT_EQ(Builtin("random_get_seed", {}).Num(), 0);
}

// --- the input tables ---------------------------------------------------------------

TEST_F(RootTest, WithoutSettingsOnlySlotZeroPlaysOnTheKeyboard) {
  EXPECT_EQ(At(Global("in_type"), 0), 1);
  for (int p = 1; p < 16; ++p) EXPECT_EQ(At(Global("in_type"), p), 0) << p;
  const int keys[11] = {40, 39, 38, 37, 13, 65, 83, 68, 81, 81, 69};  // the fallback's button 8
  for (int b = 0; b < 11; ++b) {
    EXPECT_EQ(Bindings(0, b), 1) << b;
    EXPECT_EQ(Binding(0, b, 0), keys[b]) << b;
  }
  for (int p = 1; p < 16; ++p) EXPECT_EQ(Binding(p, 4, 0), 0);
  EXPECT_EQ(At(Global("in_sensitivity"), 5), 0.3);
  EXPECT_EQ(At(Global("in_held")[15], 10), 0);
  EXPECT_EQ(Builtin("array_length", {Global("ig_combo")}).Num(), 11);
  EXPECT_EQ(Num("in_version"), 0);
  // Every binding is an array of its own.
  const V buttons = Global("in_button");
  EXPECT_NE(qtx::Raw(buttons[3][2])->pArr, qtx::Raw(buttons[3][1])->pArr);
  EXPECT_NE(qtx::Raw(buttons[3][2])->pArr, qtx::Raw(buttons[4][2])->pArr);
}

// --- "config.ini" ----------------------------------------------------------------------

struct Expect {
  const char* global;
  double value;
};
struct ConfigCase {
  const char* name;
  const char* locale;
  const char* text;  // null: no file
  std::vector<Expect> expected;
  double sleepMargin;
};

const ConfigCase kConfigCases[] = {
    {"NoFile",
     "en_US.UTF-8",
     nullptr,
     {{"pad_sprite", 1}, {"status_bar_toggle", 1}, {"revenge_reload_display_toggle", 1}, {"easy_cornering", 1},
      {"scaling_type", 3}, {"frameskip", 0}, {"vsync", 0}, {"fullscreen", 0}, {"window_size", 2},
      {"fxquality", 1}, {"border_type", 1}, {"gfx_aesthetic", 0}, {"item_aesthetic", 2}, {"sfx_aesthetic", 0},
      {"bomb_flash", 1}, {"sfx_volume", 0.5}, {"vc_volume", 0.5}, {"vc_type", 0}, {"bgm_volume", 0.3},
      {"bgm_fadeout", 1}, {"bgm_show_title", 1}, {"in_version", 0}},
     4},
    {"HighValuesAreBounded",
     "en_GB.UTF-8",
     "[MISC]\r\npad_sprite=\"7\"\r\nstatus_bar=\"0.5\"\r\n[VIDEO]\r\nwindowsize=\"12\"\r\nsleepmargin=\"5.5\"\r\n"
     "frameskip=\"-3\"\r\nscaling=\"9\"\r\n[GAMEFX]\r\ngfxstyle=\"5\"\r\nsfxstyle=\"2\"\r\nbombflash=\"3\"\r\n"
     "[AUDIO]\r\nvc_type=\"2.5\"\r\nbgm_fadeout=\"0.6\"\r\nsfx_volume=\"0.333\"\r\n"
     "[INPUT]\r\nnew_input=\"2\"\r\n[PLAYER1]\r\ntype=\"1\"\r\n",
     {{"pad_sprite", 2}, {"status_bar_toggle", 0.5}, {"window_size", 8}, {"frameskip", -1}, {"scaling_type", 4},
      {"gfx_aesthetic", 1}, {"sfx_aesthetic", 2}, {"bomb_flash", 2}, {"vc_type", 2}, {"bgm_fadeout", 1},
      {"sfx_volume", 0.333}, {"in_version", 0}},
     6},
    {"LowValuesAndTextsAreBounded",
     "fr_CA.UTF-8",
     "[MISC]\r\npad_sprite=\"-1\"\r\n[VIDEO]\r\nwindowsize=\"3.5\"\r\nsleepmargin=abc\r\n[AUDIO]\r\nvc_type=-1\r\n"
     "bgm_fadeout=\"0.5\"\r\n[INPUT]\r\nnew_input=\"0.6\"\r\n[misc]\r\nstatus_bar=\"0\"\r\n[PLAYER2]\r\ntype=2\r\n",
     {{"pad_sprite", 0}, {"window_size", 3.5}, {"vc_type", 0}, {"bgm_fadeout", 0}, {"in_version", 1},
      {"status_bar_toggle", 1}, {"item_aesthetic", 2}},
     1},
    {"TheRegionDecidesThePadPictures", "es_MX.UTF-8", "[VIDEO]\r\nsleepmargin=\"4.5\"\r\n", {{"pad_sprite", 1}}, 4},
    {"ThreeLetterRegionsCount", "en_USA", "", {{"pad_sprite", 1}}, 4},
    {"OtherRegionsGetTheFirstPictures", "en_GB.UTF-8", "", {{"pad_sprite", 0}}, 4},
    {"AStoredPictureSetWinsOverTheRegion", "en_US.UTF-8", "[MISC]\r\npad_sprite=\"0\"\r\n", {{"pad_sprite", 0}}, 4},
};

class RootConfigTest : public RootTest, public ::testing::WithParamInterface<ConfigCase> {
 protected:
  void BeforeStart() override {
    m_locale = GetParam().locale;
    if (GetParam().text) m_config = GetParam().text[0] ? GetParam().text : "\r\n";
    RootTest::BeforeStart();
  }
};

TEST_P(RootConfigTest, EveryKeyHasItsDefaultAndItsBound) {
  for (const Expect& e : GetParam().expected) EXPECT_DOUBLE_EQ(Num(e.global), e.value) << e.global;
  EXPECT_EQ(g_SleepMargin, GetParam().sleepMargin);
}
INSTANTIATE_TEST_SUITE_P(Files, RootConfigTest, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// --- the player sections -------------------------------------------------------------

class RootPlayersTest : public RootTest {
 protected:
  void BeforeStart() override {
    m_config =
        "[PLAYER1]\r\ntype=\"5\"\r\n"
        "[PLAYER2]\r\ntype=\"2.5\"\r\ntype2=\"100\"\r\nsensitivity=\"2\"\r\nkey3_0=\"65\"\r\nkey3_5=\"66\"\r\n"
        "key3_9=\"67\"\r\nkey3_32=\"1\"\r\nkey11_0=\"1\"\r\nkey4_31=\"65.5\"\r\nkey5_0=\"66.5\"\r\nkey6_0=\"-1\"\r\n"
        "[PLAYER3]\r\ntype=\"3.5\"\r\ntype2=\"-100\"\r\nsensitivity=\"0\"\r\n"
        "[PLAYER4]\r\ntype=\"1.4\"\r\ntype2=\"1.5\"\r\nsensitivity=\"0.333\"\r\n"
        "[PLAYER5]\r\ntype=\"x\"\r\nsensitivity=\"x\"\r\n"
        "[INPUT]\r\nnew_input=\"1\"\r\n";
    RootTest::BeforeStart();
  }
};

TEST_F(RootPlayersTest, EachPlayerSectionGivesTheDeviceThresholdAndPackedBindings) {
  const V type = Global("in_type"), type2 = Global("in_type2"), sens = Global("in_sensitivity");
  const double types[5] = {0, 2, 0, 1, 0};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(At(type, p), types[p]) << p;
  EXPECT_EQ(At(type2, 1), 63);
  EXPECT_EQ(At(type2, 2), -63);
  EXPECT_EQ(At(type2, 3), 2);
  EXPECT_EQ(At(sens, 0), 0.3);
  EXPECT_EQ(At(sens, 1), 0.95);
  EXPECT_EQ(At(sens, 2), 0.05);
  EXPECT_EQ(At(sens, 3), 0.333);
  EXPECT_EQ(At(sens, 4), 0.05);
  ASSERT_EQ(Bindings(1, 3), 3);
  EXPECT_EQ(Binding(1, 3, 0), 65);
  EXPECT_EQ(Binding(1, 3, 1), 66);
  EXPECT_EQ(Binding(1, 3, 2), 67);
  EXPECT_EQ(Bindings(1, 4), 1);
  EXPECT_EQ(Binding(1, 4, 0), 66);
  EXPECT_EQ(Binding(1, 5, 0), 66);
  EXPECT_EQ(Binding(1, 6, 0), -1);
  EXPECT_EQ(Binding(1, 0, 0), 0);  // no binding keys: the start array
  // A device in slot 1: no fallback, slot 0 keeps its start keys.
  EXPECT_EQ(Binding(0, 8, 0), 87);
  EXPECT_EQ(Num("in_version"), 1);
}

class RootFallbackTest : public RootTest {
 protected:
  void BeforeStart() override {
    m_config = "[INPUT]\r\nnew_input=\"1\"\r\n[PLAYER1]\r\ntype2=\"3\"\r\nkey9_0=\"70\"\r\nkey2_0=\"50\"\r\n";
    RootTest::BeforeStart();
  }
};

TEST_F(RootFallbackTest, WithNoDeviceAnywherePlayerOneGetsTheKeyboardAndTheFirstRunVersion) {
  EXPECT_EQ(At(Global("in_type"), 0), 1);
  EXPECT_EQ(At(Global("in_type2"), 0), 3);
  EXPECT_EQ(Binding(0, 9, 0), 70);
  EXPECT_EQ(Binding(0, 2, 0), 38);
  EXPECT_EQ(Binding(0, 8, 0), 81);
  EXPECT_EQ(Binding(0, 10, 0), 69);
  EXPECT_EQ(Num("in_version"), 0);
}

// --- game end -------------------------------------------------------------------------

class RootGameEndTest : public RootTest {
 protected:
  void BeforeStart() override {
    m_config = "[MISC]\r\nbattlepreview=\"1.2\"\r\nmine=\"kept\"\r\n[PLAYER1]\r\ntype=\"1\"\r\n";
    RootTest::BeforeStart();
  }
};

TEST_F(RootGameEndTest, TheFiveSectionsAreWrittenInTheirNumberFormsBesideTheOtherSections) {
  SetGlobal("sfx_volume", V(0.8));
  SetGlobal("vc_volume", V(1.0 / 3.0));
  SetGlobal("bgm_volume", V(1.0));
  SetGlobal("frameskip", V(-1.0));
  SetGlobal("fxquality", V(false));
  GameEnd();
  const std::string text = Read(Save() + "config.ini");
  EXPECT_EQ(text,
            "[MISC]\r\nbattlepreview=\"1.2\"\r\nmine=\"kept\"\r\npad_sprite=\"1\"\r\nstatus_bar=\"1\"\r\n"
            "revenge_reload_display=\"1\"\r\neasy_cornering=\"1\"\r\n"
            "[PLAYER1]\r\ntype=\"1\"\r\n"
            "[VIDEO]\r\nscaling=\"3\"\r\nframeskip=\"-1\"\r\nvsync=\"0\"\r\nwindowsize=\"2\"\r\nfullscreen=\"0\"\r\n"
            "fxquality=\"0\"\r\nbordertype=\"1\"\r\nsleepmargin=\"4\"\r\n"
            "[GAMEFX]\r\ngfxstyle=\"0\"\r\nitemstyle=\"2\"\r\nsfxstyle=\"0\"\r\nbombflash=\"1\"\r\n"
            "[AUDIO]\r\nsfx_volume=\"0.80\"\r\nvc_volume=\"0.33\"\r\nvc_type=\"0\"\r\nbgm_volume=\"1\"\r\n"
            "bgm_fadeout=\"1\"\r\nbgm_show_title=\"1\"\r\n"
            "[INPUT]\r\nnew_input=\"0\"\r\n");
  // Replaced whole: no temporary file stays beside it.
  int files = 0;
  if (DIR* d = opendir(Save().c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind("config.ini", 0) == 0) ++files;
    closedir(d);
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RootTest, AFreshSaveFolderGetsEveryKeyAndTheMultiInstanceTestKeepsTheMargin) {
  SetGlobal("online_multi_debug", V(1.0));
  GameEnd();
  const std::string text = Read(Save() + "config.ini");
  EXPECT_NE(text.find("new_input=\"0\""), std::string::npos);
  EXPECT_NE(text.find("bgm_volume=\"0.30\""), std::string::npos);
  EXPECT_EQ(text.find("sleepmargin"), std::string::npos);
}

// --- command-line words ------------------------------------------------------------------

struct WordsCase {
  const char* name;
  std::vector<const char*> words;
  bool diagnose, netdebug;
};
class RootWordsTest : public RootTest, public ::testing::WithParamInterface<WordsCase> {
 protected:
  void BeforeStart() override {
    m_words = GetParam().words;
    RootTest::BeforeStart();
  }
};

TEST_P(RootWordsTest, OnlyTheSingleExactWordSwitchesItsModeOn) {
  EXPECT_EQ(static_cast<bool>(Global("diagnosis_mode")), GetParam().diagnose);
  EXPECT_EQ(static_cast<bool>(Global("netdebug")), GetParam().netdebug);
  EXPECT_EQ(ConsoleText().find("Diagnosis mode activated.") != std::string::npos, GetParam().diagnose);
  EXPECT_EQ(ConsoleText().find("Netdebug mode activated.") != std::string::npos, GetParam().netdebug);
}
INSTANTIATE_TEST_SUITE_P(
    Words, RootWordsTest,
    ::testing::Values(WordsCase{"Diagnose", {"dru", "diagnose"}, true, false},
                      WordsCase{"Netdebug", {"dru", "netdebug"}, false, true},
                      WordsCase{"Capitals", {"dru", "Diagnose"}, false, false},
                      WordsCase{"TwoWords", {"dru", "diagnose", "netdebug"}, false, false},
                      WordsCase{"None", {"dru"}, false, false}),
    [](const ::testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

}  // namespace
