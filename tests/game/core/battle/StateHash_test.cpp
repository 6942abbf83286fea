// The state hash of a battle: a headless run from recorded inputs through
// the real frame loop (the root object polls the keys, the match
// controller runs one simulation step a frame), hashing every simulation
// object's variables in instance order after each step. The sequence is
// compared with the one a fresh process of this program computes, so it
// must not depend on addresses, time or anything but the game itself.
// Simulation objects of later subsystems join the list below.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "tests/game/core/battle/BattleFixture.h"

extern char** environ;

namespace {

constexpr const char* kHashOut = "DRU_STATE_HASH_OUT";
constexpr int kSteps = 180;

// The simulation objects whose variables make the state.
const int kSimulated[] = {obj_control, obj_bomber, obj_revenge_cart, obj_remote_bomber, par_simulated_object,
                          par_global_update_object};

// Recorded input: at a frame a key goes down or up.
struct KeyEvent {
  int frame, key;
  bool down;
};
const KeyEvent kInputs[] = {{5, 37, true}, {20, 37, false}, {21, 40, true}, {60, 90, true},
                            {61, 90, false}, {62, 40, false}, {100, 39, true}, {150, 39, false}};

uint64_t Fnv(uint64_t h, const std::string& text) {
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return (h ^ 0xff) * 1099511628211ull;
}

class StateHashTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    MakeArena(24, 14);
    SetGlobal("active_map_w", V(15.0));
    SetGlobal("active_map_h", V(13.0));
    SetGlobal("active_map_w_minus_1", V(14.0));
    SetGlobal("active_map_h_minus_1", V(12.0));
    // Hard ring and pillars, soft blocks everywhere else but the corners.
    for (int gx = 0; gx < 15; ++gx)
      for (int gy = 0; gy < 13; ++gy) {
        const bool hard = gx == 0 || gy == 0 || gx == 14 || gy == 12 || (gx % 2 == 0 && gy % 2 == 0);
        const bool corner = (gx < 3 || gx > 11) && (gy < 3 || gy > 9);
        SetTile("tile_map_kind1", gx, gy, hard ? 1 : corner ? 0 : 2);
      }
    // The grid queries of other subsystems over this arena.
    qtx::SetStubStandIn("accessible_bomber_spawn", [] { return V(Kind1() == 0); });
    qtx::SetStubStandIn("accessible_bomber", [] { return V(Kind1() == 0); });
    qtx::SetStubStandIn("is_soft_on_spot", [] { return V(Kind1() == 2 || Kind1() == 3); });
    qtx::SetStubStandIn("tilesy_set_layer1", [] {
      SetTile("tile_map_kind1", qtx::arg(0).Int(), qtx::arg(1).Int(), qtx::arg(2).Num());
      return V();
    });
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
  static double Kind1() { return Tile("tile_map_kind1", qtx::arg(0).Int(), qtx::arg(1).Int()); }

  // The round as the rule's room start prepares it, from a fixed engine
  // seed; the bombers' fields their Create event would give them.
  void PrepareRound() {
    Builtin("random_set_seed", {V(1234)});
    SetGlobal("seed", V(0.0));
    m_control = NewInstance(obj_control);
    SetField(m_control, "time_countdown", V(true));
    SetField(m_control, "time_countdown_seconds", V(90.0));
    Script("game_prepare_bomber_spawns", {}, qtx::Raw(m_control)->pObj);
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
    Script("set_up_bomber_start_sprites", {V(false)}, qtx::Raw(m_control)->pObj);
    Script("game_prepare_soft", {}, qtx::Raw(m_control)->pObj);
    Member("a", {2, -1, 4});
    Member("b", {2, 7, -1});
    SetGlobal("game_active", V(true));
    V root;
    RValue_InitObject(qtx::Raw(root), Instance_FindFirst(obj_global));
    SetField(root, "loading_done", V(2.0));
  }

  static std::string ValueText(const std::string& name, const V& value) {
    const uint32_t kind = value.Kind();
    if (kind == VALUE_OBJECT || kind == VALUE_REF || kind == VALUE_PTR) return "<ref>";
    // Key stamps are clock times: pressed or not.
    if (name == "keyb") {
      std::string held;
      for (int k = 0; k < 11; ++k) held += At(value, k) > 0 ? '1' : '0';
      return held;
    }
    return Text(Builtin("string", {value}));
  }

  static uint64_t StateHash() {
    uint64_t h = 14695981039346656037ull;
    for (const char* global : {"current_frame", "seed", "cocoa_zizir_aid", "tile_map_kind1", "tile_map_param1"})
      h = Fnv(h, Text(Builtin("string", {Global(global)})));
    for (int object : kSimulated) {
      const int32_t n = Instance_Number(object);
      h = Fnv(h, std::to_string(object) + ":" + std::to_string(n));
      for (int32_t i = 0; i < n; ++i) {
        const V inst = Inst(Builtin("instance_find", {V(object), V(i)}));
        const V names = Builtin("variable_instance_get_names", {inst});
        std::vector<std::string> sorted;
        for (int32_t k = 0; k < Builtin("array_length", {names}).Int(); ++k) sorted.push_back(Text(names[k]));
        std::sort(sorted.begin(), sorted.end());
        for (const char* builtin : {"x", "y", "depth", "object_index"}) sorted.emplace_back(builtin);
        for (const std::string& name : sorted)
          h = Fnv(h, name + "=" + ValueText(name, Builtin("variable_instance_get", {inst, V(name.c_str())})));
      }
    }
    return h;
  }

  std::vector<uint64_t> Run() {
    PrepareRound();
    std::vector<uint64_t> hashes;
    size_t next = 0;
    for (int frame = 0; frame < kSteps; ++frame) {
      for (; next < std::size(kInputs) && kInputs[next].frame == frame; ++next)
        g_IO.m_keyHeld[kInputs[next].key] = kInputs[next].down ? 1 : 0;
      if (RunFrames(1) != 1) break;
      hashes.push_back(StateHash());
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
  int hidden = 0;
  for (int gx = 0; gx < 15; ++gx)
    for (int gy = 0; gy < 13; ++gy) hidden += Tile("tile_map_param1", gx, gy) != 0;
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
