// The state hash of a battle: a headless run from recorded inputs through
// the real frame loop (the root object polls the keys, the match
// controller runs one simulation step a frame), hashing the simulation
// state (support/StateHash.h, its one table) after each step. The sequence
// is compared with the one a fresh process of this program computes, so it
// must not depend on addresses, time or anything but the game itself: the
// clocks are stand-ins that move one frame period a frame.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "game/core/TileKinds.h"
#include "support/BattleRoomStart.h"
#include "support/StateHash.h"
#include "support/Values.h"
#include "tests/game/core/battle/BattleFixture.h"

extern char** environ;

namespace {

constexpr const char* kHashOut = "DRU_STATE_HASH_OUT";
constexpr int kSteps = 180;
constexpr int kW = 15, kH = 13;

// Recorded input: at a frame a key goes down or up.
struct KeyEvent {
  int frame, key;
  bool down;
};
const KeyEvent kInputs[] = {{5, 37, true}, {20, 37, false}, {21, 40, true}, {60, 90, true},
                            {61, 90, false}, {62, 40, false}, {100, 39, true}, {150, 39, false}};

// The stand-in timer, in microseconds.
int64_t& Now() {
  static int64_t now = 0;
  return now;
}

class StateHashTest : public BattleTest {
 protected:
  void SetUp() override {
    Now() = 0;
    g_ClockSources = {[] { return Now(); }, [] { return int64_t{1767225600}; }};
    BattleTest::SetUp();
    SetGlobal("is_online_mode", V(false));
    SetGlobal("team_battle", V(false));
    SetGlobal("wide_arena", V(false));
    SetGlobal("battle_shuffle", V(3.0));
    SetGlobal("treasury_mode", V(false));
    SetGlobal("map_soft_number", V(40.0));
    SetGlobal("item_spawn_setting", Zeros(128));
    for (int item : {1, 2, 3, 64}) Builtin("array_set", {Global("item_spawn_setting"), V(item), V(4.0)});
    SetGlobal("item_zizir_in_egg", Zeros(32));
    SetGlobal("item_zizir_min", V(0.0));
    SetGlobal("item_zizir_max", V(0.0));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("db_sheet2dirstart", Builtin("ds_map_create", {}));
    SetGlobal("db_sheet2noidlestart", Builtin("ds_map_create", {}));
    SetGlobal("bomber_active", Zeros(32));
    for (int p : {0, 1, 2, 3}) Builtin("array_set", {Global("bomber_active"), V(p), V(true)});
    for (const char* slots : {"bomber_character", "bomber_palette", "bomber_cpu", "bomber_team"})
      SetGlobal(slots, Zeros(32));
    qtx::SetStubStandIn("chara_get", [] { return Values({Array({10}), V(12)}); });
  }
  void TearDown() override {
    BattleTest::TearDown();
    g_ClockSources = {};
  }

  // The stage: a room of kW x kH tiles.
  static void Stage() {
    for (auto [name, value] : {std::pair{"room_width", kW * 16}, {"room_height", kH * 16}}) {
      RValue v = testvalues::Real(value);
      Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, &v);
    }
    SetGlobal("stage_width", V(kW - 1.0));
    SetGlobal("stage_height", V(kH - 1.0));
  }
  // Hard ring and pillars, soft blocks everywhere else but the corners.
  static void Layout() {
    for (int gx = 0; gx < kW; ++gx)
      for (int gy = 0; gy < kH; ++gy) {
        const bool hard = gx == 0 || gy == 0 || gx == kW - 1 || gy == kH - 1 || (gx % 2 == 0 && gy % 2 == 0);
        const bool corner = (gx < 3 || gx > 11) && (gy < 3 || gy > 9);
        if (!hard && corner) continue;
        Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(hard ? TILE_HARD : TILE_SOFT), V(-1), V(-1), V(-4)});
      }
  }

  // The round as the rule's room start prepares it (the match controller
  // as self), from a fixed engine seed; the bombers' fields their Create
  // event would give them.
  void PrepareRound() {
    XevObjectBase* control = nullptr;
    battleroom::Start({[&] {
                         Stage();
                         SetGlobal("seed", V(0.0));
                         m_control = NewInstance(obj_control);
                         control = qtx::Raw(m_control)->pObj;
                         SetField(m_control, "time_countdown", V(true));
                         SetField(m_control, "time_countdown_seconds", V(90.0));
                       },
                       [] { Layout(); },
                       [&] {
                         Builtin("random_set_seed", {V(1234)});
                         Script("game_prepare_bomber_spawns", {}, control);
                         for (int32_t i = 0; i < Instance_Number(obj_bomber); ++i) {
                           const V b = Inst(Builtin("instance_find", {V(obj_bomber), V(i)}));
                           SetField(b, "freeze", V(0.0));
                           SetField(b, "steed", V(0.0));
                           SetField(b, "keyb_consumed", V(true));
                           SetField(b, "disease", Zeros(16));
                           SetField(b, "dir", V(0.0));
                           V keys = Zeros(11);
                           for (int k = 0; k < 11; ++k) Builtin("array_set", {keys, V(k), V(-100.0)});
                           SetField(b, "keyb", keys);
                         }
                         Script("set_up_bomber_start_sprites", {V(false)}, control);
                       },
                       [&] { Script("game_prepare_soft", {}, control); }});
    Member("a", {2, -1, 4});
    Member("b", {2, 7, -1});
    SetGlobal("game_active", V(true));
    V root;
    RValue_InitObject(qtx::Raw(root), Instance_FindFirst(obj_global));
    SetField(root, "loading_done", V(2.0));
  }

  std::vector<uint64_t> Run() {
    PrepareRound();
    std::vector<uint64_t> hashes;
    size_t next = 0;
    for (int frame = 0; frame < kSteps; ++frame) {
      for (; next < std::size(kInputs) && kInputs[next].frame == frame; ++next)
        g_IO.m_keyHeld[kInputs[next].key] = kInputs[next].down ? 1 : 0;
      Now() += 16667;
      if (RunFrames(1) != 1) break;
      hashes.push_back(statehash::Hash());
    }
    return hashes;
  }

  V m_control;
};

// The same run in a fresh process of this program.
std::vector<uint64_t> RunInAnotherProcess(const std::string& file) {
  const std::string variable = std::string(kHashOut) + "=" + file;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  std::string filter = "--gtest_filter=StateHashTest.TheHashesOfABattleRepeatRunAfterRun";
  char self[] = "/proc/self/exe";
  char* argv[] = {self, filter.data(), nullptr};
  pid_t pid = 0;
  std::vector<uint64_t> hashes;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0) return hashes;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(file);
  for (uint64_t h; in >> h;) hashes.push_back(h);
  return hashes;
}

TEST_F(StateHashTest, TheHashesOfABattleRepeatRunAfterRun) {
  const std::vector<uint64_t> hashes = Run();
  ASSERT_EQ(hashes.size(), static_cast<size_t>(kSteps));
  if (const char* out = getenv(kHashOut)) {
    std::ofstream file(out);
    for (uint64_t h : hashes) file << h << "\n";
    return;
  }
  // One bomber per player; items hidden; the state moves step by step.
  EXPECT_EQ(Instance_Number(obj_bomber), 4);
  // (A block without an item holds -1.)
  int hidden = 0;
  for (int gx = 0; gx < kW; ++gx)
    for (int gy = 0; gy < kH; ++gy) hidden += Tile("tile_map_param1", gx, gy) > 0;
  EXPECT_EQ(hidden, 16);
  EXPECT_NE(hashes.front(), hashes.back());
  char file[] = "/tmp/dru_state_hashes_XXXXXX";
  const int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::vector<uint64_t> again = RunInAnotherProcess(file);
  unlink(file);
  EXPECT_EQ(again, hashes);
}

}  // namespace
