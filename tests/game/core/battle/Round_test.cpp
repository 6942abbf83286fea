// The rules' questions about the round and the stop of a finished battle;
// the framing of the battle room.
#include "game/core/Rooms.h"
#include "support/MatchStart.h"
#include "tests/game/core/battle/BattleFixture.h"

namespace {

struct Seen {
  std::vector<double> sprites;
  std::vector<std::vector<double>> resolution;
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

class RoundTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Saw() = Seen();
    qtx::SetStubStandIn("bmbr_set_sprite", [] {
      Saw().sprites.push_back(qtx::arg(0).Num());
      SetField(qtx::self(), "spr", qtx::arg(0));
      return V();
    });
    qtx::SetStubStandIn("switch_internal_resolution", [] {
      Saw().resolution.push_back({qtx::arg(0).Num(), qtx::arg(1).Num()});
      return V();
    });
    SetGlobal("game_rule", ScriptIndexOf("rule_battle_survival"));
  }
  static V Bomber(std::initializer_list<std::pair<const char*, V>> fields) {
    const V b = NewInstance(obj_bomber);
    for (const auto& [name, value] : fields) SetField(b, name, value);
    return b;
  }
  static V Controller(bool clock, double seconds, double hurry) {
    const V c = NewInstance(obj_control);
    SetField(c, "time_countdown", V(clock));
    SetField(c, "time_countdown_seconds", V(seconds));
    SetField(c, "time_countdown_hurry_start", V(hurry));
    return c;
  }
  // A view variable of view 0 of the current room.
  static double View(const char* name) {
    RValue out;
    Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find(name), 0, &out);
    return RValue_ToReal(&out);
  }
  static bool Query(const char* name, std::initializer_list<V> args = {}) {
    return static_cast<bool>(Script(name, args));
  }
};

TEST_F(RoundTest, BombersMoveUntilAllAreInTheEmptyStateAndNoRespawnIsPending) {
  const V filler = ScriptIndexOf("bmbr_state_filler");
  Bomber({{"state", filler}});
  const V walking = Bomber({{"state", ScriptIndexOf("null_script")}});
  EXPECT_TRUE(Query("game_are_blastrons_moving"));
  SetField(walking, "state", filler);
  EXPECT_FALSE(Query("game_are_blastrons_moving"));
  NewInstance(obj_respawn_anticipation);
  EXPECT_TRUE(Query("game_are_blastrons_moving"));
}

TEST_F(RoundTest, PlayersAreOnBoardWhileAHumansBomberLives) {
  Bomber({{"hp", V(1.0)}, {"input", V(-1.0)}});
  const V human = Bomber({{"hp", V(0.0)}, {"input", V(0.0)}});
  EXPECT_EQ(Script("game_are_players_on_board").Kind(), static_cast<uint32_t>(VALUE_INT32));
  EXPECT_EQ(Script("game_are_players_on_board").Num(), 0);
  SetField(human, "hp", V(2.0));
  EXPECT_EQ(Script("game_are_players_on_board").Num(), 1);
}

TEST_F(RoundTest, TheBattleStopFreezesFusesBombersAndTheRoulette) {
  // The arena and the match state that new bombs read.
  MakeArena(15, 13);
  matchstart::BombGlobals();
  const double fuses[][2] = {{200, 90050}, {150, 90000}, {3.5, 90003.5}};
  std::vector<V> bombs;
  for (const auto& f : fuses) {
    bombs.push_back(NewInstance(obj_bomb));
    SetField(bombs.back(), "countdown", V(f[0]));
  }
  const V walker = Bomber({{"spr", V(2.0)}});
  const V carrier = Bomber({{"spr", V(18.0)}});
  const V changer = Bomber({{"spr", V(37.0)}});
  const V other = Bomber({{"spr", V(9.0)}});
  NewInstance(obj_random_item_display);
  NewInstance(obj_online_ready_warning);
  Script("game_battle_over_stop");
  for (size_t i = 0; i < bombs.size(); ++i) EXPECT_EQ(Field(bombs[i], "countdown").Num(), fuses[i][1]);
  EXPECT_EQ(Field(walker, "spr").Num(), 1);
  EXPECT_EQ(Field(carrier, "spr").Num(), 17);
  EXPECT_EQ(Field(changer, "spr").Num(), 38);
  EXPECT_EQ(Field(other, "spr").Num(), 9);
  EXPECT_EQ(Field(other, "control_lock").Num(), -1);
  EXPECT_EQ(Field(other, "invincible").Num(), -1);
  EXPECT_EQ(Field(other, "invisible").Num(), 0);
  EXPECT_EQ(Instance_Number(obj_random_item_display) + Instance_Number(obj_online_ready_warning), 0);
}

TEST_F(RoundTest, HurryUpFollowsTheClockButNeverInRoyale) {
  EXPECT_FALSE(Query("game_is_in_hurry_up"));
  const V c = Controller(true, 65, 60);
  EXPECT_FALSE(Query("game_is_in_hurry_up"));
  EXPECT_TRUE(Query("game_is_almost_in_hurry_up", {V(5)}));
  SetField(c, "time_countdown_seconds", V(60.0));
  EXPECT_TRUE(Query("game_is_in_hurry_up"));
  SetGlobal("game_rule", ScriptIndexOf("rule_battle_royale"));
  EXPECT_FALSE(Query("game_is_in_hurry_up"));
  EXPECT_TRUE(Query("game_is_almost_in_hurry_up", {V(0)}));
  SetField(c, "time_countdown", V(false));
  EXPECT_FALSE(Query("game_is_almost_in_hurry_up", {V(100)}));
}

// --- view setup ----------------------------------------------------------------------

struct Framing {
  bool wide;
  int marker;  // object that exists, or -1
  double markerY;
  double port[2];
  double camera[2];
};

TEST_F(RoundTest, EachFramingSetsItsPortCameraRestPositionAndResolution) {
  // The room in these tests is 384 x 224.
  const Framing framings[] = {
      {true, -1, 0, {640, 360}, {-128, -92}},
      {true, obj_field_height_marker, 400, {640, 360}, {-128, -4}},
      {false, obj_onlinepc_marker, 0, {320, 256}, {32, 30}},
      {false, -1, 0, {320, 224}, {32, 30}},
  };
  for (const Framing& f : framings) {
    Saw() = Seen();
    Builtin("instance_destroy", {V(obj_field_height_marker)});
    Builtin("instance_destroy", {V(obj_onlinepc_marker)});
    if (f.marker >= 0) {
      const V m = NewInstance(f.marker);
      Builtin("variable_instance_set", {m, V("y"), V(f.markerY)});
    }
    SetGlobal("wide_arena", V(f.wide));
    Script("game_set_standard_viewsetup", {}, Caller());
    EXPECT_EQ(View("view_wport"), f.port[0]);
    EXPECT_EQ(View("view_hport"), f.port[1]);
    EXPECT_EQ(View("view_xport"), 0);
    EXPECT_EQ(View("view_visible"), 1);
    EXPECT_EQ(View("view_enabled"), 1);
    const V cam = Builtin("view_get_camera", {V(0)});
    EXPECT_EQ(Builtin("camera_get_view_x", {cam}).Num(), f.camera[0]);
    EXPECT_EQ(Builtin("camera_get_view_y", {cam}).Num(), f.camera[1]);
    EXPECT_EQ(Builtin("camera_get_view_width", {cam}).Num(), f.port[0]);
    EXPECT_EQ(Builtin("camera_get_view_height", {cam}).Num(), f.port[1]);
    EXPECT_EQ(Global("camera_cling_x").Num(), f.camera[0]);
    EXPECT_EQ(Global("camera_cling_y").Num(), f.camera[1]);
    EXPECT_EQ(Saw().resolution, (std::vector<std::vector<double>>{{f.port[0], f.port[1]}}));
  }
}

}  // namespace
