// Replays of recorded input: the game booted headless on a recording gives
// the same state hash after every frame each time, the same as the run
// that recorded it, and a recording with one key press more parts from it
// exactly at that frame.
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"
#include "support/BattleRoomStart.h"
#include "support/BombCreation.h"
#include "support/MatchStart.h"
#include "support/Replay.h"

namespace {

using V = qtx::V;

constexpr int kFrames = 300;
// The root object has loaded by then; the battle begins.
constexpr int kBattleFrame = 60;

// A key going down (or up) before a frame, as the window reports it.
struct KeyEvent {
  int frame;
  int32_t key;
  bool down;
};
// Player 1's keys of the default controls: arrows and A.
const std::vector<KeyEvent> kPlayed = {
    {20, 39, true},   {24, 39, false},                     // while the root loads
    {80, 39, true},   {110, 39, false},  {120, 65, true},  {122, 65, false},
    {150, 40, true},  {170, 40, false},  {200, 37, true},  {230, 37, false},
    {260, 38, true},  {262, 38, false},
};
constexpr int kExtraPressFrame = 250;

std::vector<KeyEvent> WithExtraPress() {
  std::vector<KeyEvent> keys = kPlayed;
  keys.push_back({kExtraPressFrame, 65, true});
  keys.push_back({kExtraPressFrame + 1, 65, false});
  return keys;
}

void SetIfUnset(CInstance* inst, const char* name, const V& value) {
  RValue* slot = inst->GetVariableForWrite(Variable_FindOrAdd(name));
  if (RValue_Kind(slot) == VALUE_UNDEFINED || RValue_Kind(slot) == VALUE_UNSET) RValue_Assign(slot, qtx::Raw(value));
}

// A bomber of an input slot, with the fields the root's input polling
// reads where its object's creation gave it none.
void NewBomber(double slot, float x, float y) {
  CInstance* b = Instance_CreateDepth(obj_bomber, x, y, 0, nullptr, nullptr);
  SetIfUnset(b, "input", V(slot));
  SetIfUnset(b, "freeze", V(0.0));
  SetIfUnset(b, "dir", V(1.0));
  SetIfUnset(b, "keyb_consumed", V(true));
  V keyb, disease;
  for (int k = 0; k < 11; ++k) {
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(keyb), k), -100.0);
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(disease), k), 0.0);
  }
  SetIfUnset(b, "keyb", keyb);
  SetIfUnset(b, "disease", disease);
}

// The battle as far as the game goes: the battle room with its tile room
// start, the match controller and two keyboard bombers.
void EnterBattle() {
  battleroom::Start({});
  matchstart::BombGlobals();
  // The sounds a placed and a bursting bomb play (the sound table is not
  // built yet).
  for (const char* sound : {"snd_bomb", "snd_nes_bomb", "snd_nes_explosion", "snd_explosionlight", "snd_explosionelec",
                            "snd_explosionsalt", "snd_explosion"})
    GameFoldersTest::SetGlobal(sound, V(1.0));
  Instance_CreateDepth(obj_control, 0, 0, 0, nullptr, nullptr);
  NewBomber(0, 48, 48);
  NewBomber(1, 320, 160);
}

// A bomb's sprites have four frames (the engine does not count frames yet).
void SpriteFrames(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 4); }

// The stand-ins, the frame count and the bomber's bomb kinds (the kind
// reset is not built yet).
void StandIns() {
  standins::Install();
  standins::Enter("sprite_get_number", SpriteFrames, 1, true);
  bomb_creation::Enter();
  qtx::SetStubStandIn("bmbr_reset_bomb_type", bomb_creation::ResetBombKinds);
}

replay::Options Scenario(std::vector<KeyEvent> keys = {}) {
  replay::Options o;
  o.standIns = StandIns;
  o.frames = kFrames;
  o.beforeFrame = [keys = std::move(keys)](int f) {
    if (f == kBattleFrame) EnterBattle();
    for (const KeyEvent& k : keys) {
      if (k.frame != f) continue;
      if (k.down)
        IO_OnKeyDown(k.key, false);
      else
        IO_OnKeyUp(k.key);
    }
  };
  return o;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dru-replay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    for (const std::string& f : m_files) unlink(f.c_str());
    rmdir(m_folder.c_str());
  }

  // Records the keys into a frame dump; the recording run's hashes.
  std::vector<uint64_t> Record(const std::string& name, const std::vector<KeyEvent>& keys, std::string* file) {
    *file = m_folder + "/" + name;
    m_files.push_back(*file);
    replay::Options o = Scenario(keys);
    o.record = *file;
    return Run(o);
  }
  std::vector<uint64_t> Play(const std::string& file) {
    replay::Options o = Scenario();
    o.playback = file;
    return Run(o);
  }
  static std::vector<uint64_t> Run(const replay::Options& o) {
    int status = -1;
    std::vector<uint64_t> hashes = replay::Run(o, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(hashes.size(), static_cast<size_t>(o.frames));
    return hashes;
  }

  std::string m_folder;
  std::vector<std::string> m_files;
};

TEST_F(ReplayTest, ARecordingReplaysBitForBitFrameByFrame) {
  std::string file;
  const std::vector<uint64_t> recorded = Record("played.rec", kPlayed, &file);
  const std::vector<uint64_t> first = Play(file), second = Play(file);
  ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
  EXPECT_EQ(replay::FirstDifference(first, second), -1);
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(replay::FirstDifference(first, recorded), -1);
  // The state moves: the battle's clock and the held keys show in it.
  EXPECT_NE(first[kBattleFrame + 10], first[kBattleFrame + 11]);
  EXPECT_NE(first[kBattleFrame - 1], first[kBattleFrame]);
}

TEST_F(ReplayTest, OneKeyPressMoreShowsInTheHashFromItsFrame) {
  std::string plain, extra;
  Record("played.rec", kPlayed, &plain);
  Record("extra.rec", WithExtraPress(), &extra);
  const std::vector<uint64_t> a = Play(plain), b = Play(extra);
  ASSERT_EQ(a.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(replay::FirstDifference(a, b), kExtraPressFrame);
}

}  // namespace
