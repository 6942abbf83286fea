// Threat marks on the grid with their times, directions, owners and
// keep-alives, chained bombs told when a blast reaches them; flames setting
// off the gimmicks of tiles, and the direction and amount of damage.
#include "TilesFixture.h"

namespace {

class ThreatTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    Arena(480, 224);  // 30 x 14 tiles
    SetGlobal("bomb_chain_fuse", V(10.0));
  }

 public:
  // Marks (gx, gy) with script, as instance self.
  static void Mark(const char* script, const V& self, double gx, double gy, double time, double dir) {
    Script(script, {V(gx), V(gy), V(time), V(dir)}, Self(self));
  }
  // danger, dir, object, update of a tile.
  static std::vector<double> Threat(int gx, int gy) {
    std::vector<double> out;
    for (const char* a : {"tile_map_danger", "tile_map_danger_dir", "tile_map_danger_object", "tile_map_danger_update"})
      out.push_back(Cell(a, gx, gy).Num());
    return out;
  }
  static V Bomb(int gx, int gy, double countdown, double timer) {
    const V bomb = NewAt(obj_bomb, gx * 16, gy * 16);
    SetField(bomb, "reduce_countdown", V(countdown));
    SetField(bomb, "reduce_countdown_timer", V(timer));
    Script("tilesy_set_layer2_ex", {V(gx), V(gy), V(TILE_BOMB), V(0), V(0), bomb});
    return bomb;
  }
  static std::pair<double, double> Expectation(const V& bomb) {
    return {Field(bomb, "reduce_countdown").Num(), Field(bomb, "reduce_countdown_timer").Num()};
  }
};

TEST_F(ThreatTest, TheSoonerThreatStaysAndATieGoesToTheLaterCaller) {
  const V a = NewAt(obj_item, 0, 0), b = NewAt(obj_item, 0, 0);
  const double ia = Id(a), ib = Id(b);
  // A fresh mark takes a keep-alive of 6, or keeps a longer one.
  Mark("tilesy_set_threat", a, 5, 5, 30, 1);
  EXPECT_EQ(Threat(5, 5), (std::vector<double>{30, 1, ia, 6}));
  SetCell("tile_map_danger_update", 6, 5, V(11.0));
  Mark("tilesy_set_threat", a, 6, 5, 3, 2);
  EXPECT_EQ(Threat(6, 5), (std::vector<double>{3, 2, ia, 11}));
  // Later loses; sooner wins; a tie goes to the later call.
  Mark("tilesy_set_threat", a, 7, 5, 10, 0);
  Mark("tilesy_set_threat", b, 7, 5, 20, 3);
  EXPECT_EQ(Threat(7, 5), (std::vector<double>{10, 0, ia, 6}));
  Mark("tilesy_set_threat", b, 7, 5, 10, 3);
  EXPECT_EQ(Threat(7, 5), (std::vector<double>{10, 3, ib, 6}));
  Mark("tilesy_set_threat_unsafe", a, 7, 5, 4, 1);
  EXPECT_EQ(Threat(7, 5), (std::vector<double>{4, 1, ia, 6}));
  // The lite writer replaces the caller's own mark, later or not, but not another's.
  Mark("tilesy_set_threat_lite", a, 8, 5, 10, 0);
  Mark("tilesy_set_threat_lite", a, 8, 5, 20, 1);
  EXPECT_EQ(Threat(8, 5), (std::vector<double>{20, 1, ia, 6}));
  Mark("tilesy_set_threat_lite", b, 8, 5, 30, 2);
  EXPECT_EQ(Threat(8, 5), (std::vector<double>{20, 1, ia, 6}));
  // A lasting mark lives as long as the tile's threat, also when it lost.
  Mark("tilesy_set_threat", a, 9, 5, 8, 0);
  Mark("tilesy_set_threat_lasting", b, 9, 5, 40, 2);
  EXPECT_EQ(Threat(9, 5), (std::vector<double>{8, 0, ia, 8}));
  Mark("tilesy_set_threat_lasting", b, 10, 5, 40, 2);
  EXPECT_EQ(Threat(10, 5), (std::vector<double>{40, 2, ib, 40}));
}

TEST_F(ThreatTest, TheClampingWritersMarkTheNearestTileOfTheArena) {
  const V a = NewAt(obj_item, 0, 0);
  for (const char* script : {"tilesy_set_threat", "tilesy_set_threat_lasting", "tilesy_set_threat_lite"}) {
    Mark(script, a, 3.6, 99, 12, 0);
    EXPECT_EQ(Cell("tile_map_danger", 4, 13).Num(), 12) << script;
    SetCell("tile_map_danger", 4, 13, V(0.0));
    Mark(script, a, -5, 2.5, 12, 0);
    EXPECT_EQ(Cell("tile_map_danger", 0, 2).Num(), 12) << script;
    SetCell("tile_map_danger", 0, 2, V(0.0));
  }
}

TEST_F(ThreatTest, ABombOnTheTileLearnsWhenTheChainSetsItOff) {
  const V flame = NewAt(obj_item, 0, 0);
  struct Case {
    const char* script;
    double countdown, timer, time;
    std::pair<double, double> expected;
  } cases[] = {
      {"tilesy_set_threat", 150, 0, 200, {210, 4}},         // no live expectation: taken even if later
      {"tilesy_set_threat", 30, 2, 25, {30, 2}},            // 35 against a live 30: kept with its timer
      {"tilesy_set_threat", 30, 2, 15, {25, 4}},            // 25 against 30: taken, timer renewed
      {"tilesy_set_threat_lasting", 30, 2, 15, {25, 4}},
      {"tilesy_set_threat_unsafe", 30, 2, 15, {25, 5}},
      {"tilesy_set_threat_unsafe", 150, -1, 60, {70, 5}},
      {"tilesy_set_threat_lite", 150, 0, 5, {150, 0}},      // the lite writers tell no bomb
  };
  int gx = 3;
  for (const Case& c : cases) {
    const V bomb = Bomb(gx, 6, c.countdown, c.timer);
    // A sooner threat of 1 stands, so the call's own mark loses; the
    // notice is given all the same.
    Mark("tilesy_set_threat_lite", NewAt(obj_item, 0, 0), gx, 6, 1, 0);
    Mark(c.script, flame, gx, 6, c.time, 1);
    EXPECT_EQ(Expectation(bomb), c.expected) << c.script << " at " << gx;
    EXPECT_EQ(Cell("tile_map_danger", gx, 6).Num(), 1);
    ++gx;
  }
  // A bomb marking its own tile is not told.
  const V bomb = Bomb(15, 6, 150, 0);
  Mark("tilesy_set_threat", bomb, 15, 6, 50, -1);
  Mark("tilesy_set_threat_unsafe", bomb, 15, 6, 50, -1);
  EXPECT_EQ(Expectation(bomb), (std::pair<double, double>{150, 0}));
  EXPECT_EQ(Cell("tile_map_danger", 15, 6).Num(), 50);
}

TEST_F(ThreatTest, TheUnsafeWriterTellsOnlyALiveBombObject) {
  const V flame = NewAt(obj_item, 0, 0);
  const V notABomb = NewAt(obj_item, 48, 96);
  SetField(notABomb, "reduce_countdown", V(150.0));
  SetField(notABomb, "reduce_countdown_timer", V(0.0));
  Script("tilesy_set_layer2_ex", {V(3), V(6), V(TILE_BOMB), V(0), V(0), notABomb});
  Mark("tilesy_set_threat_unsafe", flame, 3, 6, 20, 1);
  EXPECT_EQ(Field(notABomb, "reduce_countdown_timer").Num(), 0);
  EXPECT_EQ(Cell("tile_map_danger", 3, 6).Num(), 20);
  // A bomb that is gone: no notice and no error, the threat is written.
  const V gone = Bomb(4, 6, 150, 0);
  Builtin("instance_destroy", {gone});
  Mark("tilesy_set_threat_unsafe", flame, 4, 6, 20, 1);
  Mark("tilesy_set_threat", flame, 4, 6, 10, 1);
  EXPECT_EQ(Cell("tile_map_danger", 4, 6).Num(), 10);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ThreatTest, ATileTakesOverTheSoonerThreatOfTheTileItIsTiedTo) {
  const V warp = NewAt(obj_item, 0, 0), other = NewAt(obj_item, 0, 0);
  struct Case {
    double source, target, expected;
  } cases[] = {{0, 12, 12}, {12, 0, 12}, {12, 8, 8}, {8, 12, 8}};
  int gx = 3;
  for (const Case& c : cases) {
    SetCell("tile_map_danger", gx, 2, V(c.source));
    SetCell("tile_map_danger_dir", gx, 2, V(3.0));
    SetCell("tile_map_danger", gx, 3, V(c.target));
    SetCell("tile_map_danger_object", gx, 3, V(Id(other)));
    SetCell("tile_map_danger_dir", gx, 3, V(-1.0));
    Script("tilesy_set_threat_lite_dependency", {V(gx), V(3), V(gx), V(2)}, Self(warp));
    EXPECT_EQ(Cell("tile_map_danger", gx, 3).Num(), c.expected) << c.source << " into " << c.target;
    const bool taken = c.expected != c.target;
    EXPECT_EQ(Cell("tile_map_danger_dir", gx, 3).Num(), taken ? 3 : -1) << c.source << " into " << c.target;
    ++gx;
  }
}

TEST_F(ThreatTest, ACorridorWithoutASideExitLocksItsEntrance) {
  const V floor = NewAt(obj_item, 0, 0);
  // A corridor along row 6 from column 3 to the right: both sides closed.
  auto closeSides = [] {
    Blocked().clear();
    for (int gx = 2; gx < 30; ++gx) Blocked().insert({"bomber", gx, 5}), Blocked().insert({"bomber", gx, 7});
  };
  closeSides();
  Blocked().erase({"bomber", 3, 5});  // beside the entrance itself: not looked at
  Script("tilesy_set_threat_lite_corridorlock", {V(3), V(6), V(1)}, Self(floor));
  EXPECT_EQ(Threat(3, 6), (std::vector<double>{40, -1, Id(floor), 6}));
  // An exit beside the 16th tile ahead is enough; beside the 17th is not.
  for (auto [column, marked] : {std::pair{19, false}, {20, true}}) {
    SetCell("tile_map_danger", 3, 6, V(0.0));
    closeSides();
    Blocked().erase({"bomber", column, 7});
    Script("tilesy_set_threat_lite_corridorlock", {V(3), V(6), V(1)}, Self(floor));
    EXPECT_EQ(Cell("tile_map_danger", 3, 6).Num(), marked ? 40 : 0) << column;
  }
}

// --- flames on gimmick tiles -------------------------------------------------------

class DetonateTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    Arena(480, 224);
  }

 public:
  static V Flame() {
    const V flame = NewAt(obj_item, 0, 0);
    SetField(flame, "detonate_gx", V(0.0));
    SetField(flame, "detonate_gy", V(0.0));
    return flame;
  }
  static V Gimmick(int gx, int gy, int64_t kind, double param = 0) {
    const V g = NewAt(obj_item, gx * 16, gy * 16);
    Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(kind), V(param), V(-1), g});
    return g;
  }
  static bool Detonate(const V& flame, double x, double y, const V& dir, const V& covered = V()) {
    return static_cast<bool>(Script("tilesy_detonate", {V(x), V(y), dir, covered}, Self(flame)));
  }
};

TEST_F(DetonateTest, EachGimmickReactsToTheFlameOnce) {
  const V magnet = Gimmick(3, 3, TILE_MAGNET);
  SetField(magnet, "dir", V(3.0));
  const V tongue = Gimmick(4, 3, TILE_TONGUE_BLOCK, 0);
  const V ball = Gimmick(5, 3, TILE_POLLEN_BALL);
  const V box = Gimmick(6, 3, TILE_CLATTERING_BOX);
  const V boom = Gimmick(7, 3, TILE_BOOM_BOX);
  const V fixture = Gimmick(8, 3, TILE_WALL_FIXTURE);
  const V flame = Flame();
  for (int gx = 3; gx <= 8; ++gx) EXPECT_TRUE(Detonate(flame, gx, 3, V(2.0))) << gx;
  EXPECT_EQ(Field(magnet, "shake").Num(), 12);
  EXPECT_EQ(Field(magnet, "dir").Num(), 0);  // left turns to down
  EXPECT_EQ(Field(tongue, "get_hit").Num(), 1);
  EXPECT_EQ(InstanceOf(ball)->image_index, 1);
  for (auto [g, gx] : {std::pair{box, 6.0}, {boom, 7.0}, {fixture, 8.0}}) {
    EXPECT_EQ(Field(g, "hit_x").Num(), gx);
    EXPECT_EQ(Field(g, "hit_y").Num(), 3);
    EXPECT_EQ(Field(g, "hit_dir").Num(), 2);
  }
  // The same flame again on the same tile is refused; another flame sets it off.
  EXPECT_FALSE(Detonate(flame, 8, 3, V(2.0)));
  EXPECT_EQ(Field(magnet, "dir").Num(), 0);
  EXPECT_TRUE(Detonate(Flame(), 3, 3, V(2.0)));
  EXPECT_EQ(Field(magnet, "dir").Num(), 1);
  // Back on a tile after another one, the flame sets it off again.
  EXPECT_TRUE(Detonate(flame, 3, 3, V(2.0)));
  EXPECT_EQ(Field(magnet, "dir").Num(), 2);
}

TEST_F(DetonateTest, RefusedCoveredMissingAndEmptyTiles) {
  // A new flame's first call for tile (0, 0) is refused.
  Gimmick(0, 0, TILE_MAGNET);
  EXPECT_FALSE(Detonate(Flame(), 0, 0, V(1.0)));
  // Covered: true, the tile is remembered, the magnet untouched.
  const V magnet = Gimmick(4, 2, TILE_MAGNET);
  SetField(magnet, "dir", V(1.0));
  const V flame = Flame();
  EXPECT_TRUE(Detonate(flame, 3.5, 2.5, V(0.0), V(true)));
  EXPECT_EQ(Field(flame, "detonate_gx").Num(), 4);
  EXPECT_EQ(Field(flame, "detonate_gy").Num(), 2);
  EXPECT_EQ(Field(magnet, "dir").Num(), 1);
  // No gimmick: false, but the tile is remembered; -3 is column 0.
  EXPECT_FALSE(Detonate(flame, -3, 6, V(0.0)));
  EXPECT_EQ(Field(flame, "detonate_gx").Num(), 0);
  // A boom box whose instance is missing: true, nothing fired.
  Script("tilesy_set_layer1_ex", {V(9), V(9), V(TILE_BOOM_BOX), V(0), V(-1), V(-4)});
  EXPECT_TRUE(Detonate(flame, 9, 9, V(0.0)));
  // A tongue block with parameter 1 is like an empty tile, unless a vine grows there.
  const V tongue = Gimmick(10, 9, TILE_TONGUE_BLOCK, 1);
  EXPECT_FALSE(Detonate(flame, 10, 9, V(0.0)));
  EXPECT_TRUE(Field(tongue, "get_hit").IsUndefined());
  Gimmick(11, 9, TILE_TONGUE_BLOCK, 1);
  Script("tilesy_set_layer2_ex", {V(11), V(9), V(TILE_VINE), V(0), V(-1), V(-4)});
  EXPECT_TRUE(Detonate(flame, 11, 9, V(0.0)));
  EXPECT_EQ(CallsOf(kVineCut), (std::vector<std::vector<double>>{{11, 9}}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DetonateTest, TheDamageDirectionComesFromAnOrbThenTheExplosionThenTheFallback) {
  const V orb = NewAt(obj_lighting_orb, 48, 48);
  SetField(orb, "dir", V(7.0));
  EXPECT_EQ(Script("tilesy_get_damage_dir", {V(3), V(3), V(0)}).Num(), 7);
  const V explosion = NewAt(obj_explosion, 80, 48);
  Script("tilesy_set_layer2_ex", {V(5), V(3), V(TILE_EXPLOSION), V(0), V(-1), explosion});
  for (auto [dir, expected] : {std::pair{5.0, 1.0}, {2.0, 2.0}, {-1.0, 3.0}}) {
    SetField(explosion, "dir", V(dir));
    EXPECT_EQ(Script("tilesy_get_damage_dir", {V(5), V(3), V(3)}).Num(), expected) << dir;
  }
  SetField(explosion, "dir", V());
  EXPECT_TRUE(Script("tilesy_get_damage_dir", {V(5), V(3)}).IsUndefined());
  // The explosion kind must hold an explosion.
  const V item = NewAt(obj_item, 96, 48);
  SetField(item, "dir", V(1.0));
  Script("tilesy_set_layer2_ex", {V(6), V(3), V(TILE_EXPLOSION), V(0), V(-1), item});
  EXPECT_EQ(Script("tilesy_get_damage_dir", {V(6), V(3), V(0)}).Num(), 0);
}

TEST_F(DetonateTest, ExplosionDamageIsThreeQuartersOfTheLargestVisibleMultiplier) {
  auto explosion = [](double multiplier, bool coverup, bool visible) {
    const V e = NewAt(obj_explosion, 64, 64, true);
    SetField(e, "damage_multiplier", V(multiplier));
    SetField(e, "coverup", V(coverup));
    SetField(e, "coverup_visible", V(visible));
    return e;
  };
  const V bomber = NewAt(obj_bomber, 0, 0), other = NewAt(obj_item, 0, 0);
  auto damage = [](const V& asker) { return Script("tilesy_get_explosion_damage", {V(4), V(4)}, Self(asker)).Num(); };
  EXPECT_EQ(damage(bomber), 0);
  explosion(1, false, true);
  EXPECT_EQ(damage(other), 0.75);
  explosion(2, false, true);
  EXPECT_EQ(damage(bomber), 1.5);
  // Hidden from bombers, or covered for the rest.
  explosion(4, false, false);
  explosion(3, true, true);
  EXPECT_EQ(damage(bomber), 0.75 * 3);
  EXPECT_EQ(damage(other), 0.75 * 4);
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
}

}  // namespace
