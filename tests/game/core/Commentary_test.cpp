// The announcer: voice folders loaded into one list per event by the
// sound object, lines played at random pitches on events, lists freed.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Objects.h"
#include "support/GameFolders.h"

namespace {

const char* const kFolders[] = {"die", "powerup", "powered", "powerdown", "traffic", "win", "draw", "hurry"};
const char* const kEvents[] = {"commentary_death",     "commentary_powerup", "commentary_powered",
                               "commentary_powerdown", "commentary_traffic", "commentary_win",
                               "commentary_draw",      "commentary_hurry"};

class CommentaryTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    Added().clear();
    Played().clear();
    // A sound handle is an array holding its path; a file named "broken"
    // does not load (-1).
    qtx::SetStubStandIn("sfx_add", [] {
      const std::string path = Text(qtx::arg(0));
      if (path.find("broken") != std::string::npos) return V(-1.0);
      V handle;
      handle[0] = qtx::arg(0);
      return handle;
    });
    qtx::SetStubStandIn("sfx_set_group", [] {
      Added().emplace_back(qtx::arg(0).Kind() == VALUE_ARRAY ? Text(qtx::arg(0)[0]) : "?", qtx::arg(1).Num());
      return V();
    });
    qtx::SetStubStandIn("sfx_play_pitch", [] {
      EXPECT_EQ(qtx::arg(0).Kind(), VALUE_ARRAY) << "not a sound";
      Played().emplace_back(Text(qtx::arg(0)[0]), qtx::arg(1).Num());
      return V();
    });
    SetGlobal("vc_type", V(1.0));
    SetGlobal("sound_mode", V(1.0));
    SetGlobal("seed", V(777.0));
    m_sound = NewInstance(obj_fmod);
  }
  void Voice(const char* folder, const char* file) { Write(Game() + "/sound/commentary/" + folder + "/" + file, "RIFF"); }
  void Load() { Script("commentary_load", {}, qtx::Raw(m_sound)->pObj); }
  V List(int event) { return Field(m_sound, "cm")[event]; }
  double Size(int event) { return Builtin("ds_list_size", {List(event)}).Num(); }

  static std::vector<std::pair<std::string, double>>& Added() {
    static std::vector<std::pair<std::string, double>> added;
    return added;
  }
  static std::vector<std::pair<std::string, double>>& Played() {
    static std::vector<std::pair<std::string, double>> played;
    return played;
  }
  V m_sound;
};

TEST_F(CommentaryTest, EachEventFolderLoadsItsWaveFilesIntoItsList) {
  Voice("die", "a.wav");
  Voice("die", "b.wav");
  Voice("die", "notes.txt");
  Write(Game() + "/sound/commentary/die/folder.wav/inside.wav", "RIFF");
  Voice("unknown", "x.wav");
  Voice("win", "w.wav");
  Load();
  EXPECT_EQ(Field(m_sound, "cml").Num(), 8);
  const double sizes[] = {2, 0, 0, 0, 0, 1, 0, 0};
  for (int e = 0; e < 8; ++e) EXPECT_EQ(Size(e), sizes[e]) << kFolders[e];
  std::vector<std::pair<std::string, double>> added = Added();
  std::sort(added.begin(), added.end());
  EXPECT_EQ(added, (std::vector<std::pair<std::string, double>>{{"sound/commentary/die/a.wav", 4},
                                                                  {"sound/commentary/die/b.wav", 4},
                                                                  {"sound/commentary/win/w.wav", 4}}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CommentaryTest, LinesPlayAtRandomPitchesAndOneCallInEightSaysNothing) {
  Voice("die", "a.wav");
  Voice("die", "b.wav");
  Load();
  const int calls = 4000;
  for (int i = 0; i < calls; ++i) Script("commentary_death");
  const double silent = calls - static_cast<double>(Played().size());
  EXPECT_GT(silent, calls / 8.0 * 0.75);
  EXPECT_LT(silent, calls / 8.0 * 1.25);
  int first = 0;
  for (const auto& [path, pitch] : Played()) {
    EXPECT_GE(pitch, 0.98);
    EXPECT_LT(pitch, 1.02);
    first += path == "sound/commentary/die/a.wav";
  }
  EXPECT_GT(first, 0);
  EXPECT_LT(first, static_cast<int>(Played().size()));

  SetGlobal("vc_type", V(2.0));
  Played().clear();
  double low = 2, high = 0;
  for (int i = 0; i < 400; ++i) Script("commentary_death");
  for (const auto& [path, pitch] : Played()) low = std::min(low, pitch), high = std::max(high, pitch);
  EXPECT_GE(low, 0.25);
  EXPECT_LT(high, 2);
  EXPECT_LT(low, 0.5);
  EXPECT_GT(high, 1.5);
  // Presentation only: the shared generator is untouched.
  EXPECT_EQ(Global("seed").Num(), 777);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CommentaryTest, NothingPlaysWithTheAnnouncerOrSoundOffOrAnEmptyFolder) {
  for (const char* folder : kFolders) Voice(folder, "line.wav");
  Load();
  const std::pair<double, double> settings[] = {{0, 1}, {-1, 1}, {1, 0}, {2, 0}};
  for (const auto& [vc, sound] : settings) {
    SetGlobal("vc_type", V(vc));
    SetGlobal("sound_mode", V(sound));
    for (int i = 0; i < 50; ++i)
      for (const char* event : kEvents) Script(event);
  }
  EXPECT_TRUE(Played().empty());

  SetGlobal("vc_type", V(1.0));
  SetGlobal("sound_mode", V(1.0));
  Builtin("ds_list_clear", {List(7)});
  for (int i = 0; i < 50; ++i) Script("commentary_hurry");
  EXPECT_TRUE(Played().empty());
}

TEST_F(CommentaryTest, EachEventFunctionPlaysALineOfItsOwnFolder) {
  for (const char* folder : kFolders) Voice(folder, (std::string(folder) + ".wav").c_str());
  Load();
  for (int e = 0; e < 8; ++e) {
    Played().clear();
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(Script(kEvents[e]).IsUndefined());
    ASSERT_FALSE(Played().empty()) << kEvents[e];
    for (const auto& [path, pitch] : Played())
      EXPECT_EQ(path, std::string("sound/commentary/") + kFolders[e] + "/" + kFolders[e] + ".wav");
  }
}

TEST_F(CommentaryTest, ALineThatDidNotLoadStaysSilentAndTheGameGoesOn) {
  Voice("die", "broken.wav");
  Load();
  EXPECT_EQ(Size(0), 1);
  for (int i = 0; i < 100; ++i) Script("commentary_death");
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CommentaryTest, FreeDestroysTheLists) {
  Voice("die", "a.wav");
  Load();
  std::vector<V> lists;
  for (int e = 0; e < 8; ++e) lists.push_back(List(e));
  for (const V& list : lists) ASSERT_TRUE(static_cast<bool>(Builtin("ds_exists", {list, V(2)})));
  Script("commentary_free", {}, qtx::Raw(m_sound)->pObj);
  for (const V& list : lists) EXPECT_FALSE(static_cast<bool>(Builtin("ds_exists", {list, V(2)})));
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
