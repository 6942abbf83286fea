// The bomber occupancy grid (stamps live for four simulation frames, slot
// scans, region moves, the remote-bomber point test) and the threat decay.
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "tests/game/core/GridFixture.h"

namespace {

class OccupancyTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    MakeArena();
    // Every tile with 40 empty slots, as the match controller builds them.
    V grid;
    for (int gx = 0; gx < kW; ++gx) {
      V column;
      for (int gy = 0; gy < kH; ++gy) {
        V cell = Builtin("array_create", {V(40), V(-9)});
        RValue_ArraySet(qtx::Raw(column), qtx::Raw(cell), nullptr, gy);
      }
      RValue_ArraySet(qtx::Raw(grid), qtx::Raw(column), nullptr, gx);
    }
    SetGlobal("bomber_grid", grid);
    SetGlobal("bomber_grid_any", Grid(kW, kH, -9));
  }

 public:
  static void Frame(double f) { SetGlobal("current_frame", V(f)); }
  static void Place(double gx, double gy, double slot) { Method("bomber_grid_place", {V(gx), V(gy), V(slot)}); }
  static bool Ask(const char* script, std::initializer_list<V> args) { return static_cast<bool>(Script(script, args)); }
  static double Stamp(int gx, int gy, int slot) { return At(Global("bomber_grid")[gx][gy], slot); }
  static double Any(int gx, int gy) { return At(Global("bomber_grid_any")[gx], gy); }
};

TEST_F(OccupancyTest, AStampIsLiveInItsFrameAndTheThreeAfter) {
  EXPECT_FALSE(Ask("bomber_grid_read", {V(4.0), V(4.0), V(1.0)}));  // empty at frame 0
  EXPECT_FALSE(Ask("bomber_grid_read_any", {V(4.0), V(4.0)}));
  Frame(10);
  Place(4, 4, 1);
  EXPECT_EQ(Stamp(4, 4, 1), 10);
  EXPECT_EQ(Any(4, 4), 10);
  for (double f : {10, 11, 12, 13, 14}) {
    Frame(f);
    const bool live = f < 14;
    EXPECT_EQ(Ask("bomber_grid_read", {V(4.0), V(4.0), V(1.0)}), live) << f;
    EXPECT_EQ(Ask("bomber_grid_read_any", {V(4.0), V(4.0)}), live) << f;
    EXPECT_EQ(Ask("bomber_grid_read_any_but", {V(4.0), V(4.0), V(2.0)}), live) << f;
    EXPECT_FALSE(Ask("bomber_grid_read_any_but", {V(4.0), V(4.0), V(1.0)})) << f;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OccupancyTest, ReadsClampToTheRoomAndResetsKeepTheTileWhileAnotherSlotIsLive) {
  Frame(3);
  Place(0, 3, 5);
  Place(kW - 1, 3, 6);
  EXPECT_TRUE(Ask("bomber_grid_read", {V(-5.0), V(3.0), V(5.0)}));
  EXPECT_TRUE(Ask("bomber_grid_read", {V(kW + 1.0), V(3.0), V(6.0)}));
  EXPECT_TRUE(Ask("bomber_grid_read_any_but", {V(kW + 1.0), V(3.0), V(5.0)}));
  Place(4, 4, 1);
  Place(4, 4, 2);
  Method("bomber_grid_reset", {V(4.0), V(4.0), V(1.0)});
  EXPECT_EQ(Stamp(4, 4, 1), -9);
  EXPECT_TRUE(Ask("bomber_grid_read_any", {V(4.0), V(4.0)}));
  Method("bomber_grid_reset", {V(4.0), V(4.0), V(2.0)});
  EXPECT_FALSE(Ask("bomber_grid_read_any", {V(4.0), V(4.0)}));
  // A slot on both tiles does not count; one only on the first does.
  Place(5, 5, 1);
  Place(6, 5, 1);
  EXPECT_FALSE(Ask("bomber_grid_read_any_no_overlap", {V(5.0), V(5.0), V(6.0), V(5.0)}));
  Place(5, 5, 7);
  EXPECT_TRUE(Ask("bomber_grid_read_any_no_overlap", {V(5.0), V(5.0), V(6.0), V(5.0)}));
  Frame(7);  // all expired
  EXPECT_FALSE(Ask("bomber_grid_read_any_no_overlap", {V(5.0), V(5.0), V(6.0), V(5.0)}));
}

TEST_F(OccupancyTest, RegionMovesCarryTheStampsAndClearTheSource) {
  Frame(2);
  Place(2, 1, 0);
  Place(3, 1, 31);
  Place(3, 2, 32);  // slots past 31 are never moved
  // An empty rectangle changes nothing.
  Method("bomber_grid_move_region", {V(4.0), V(1.0), V(2.0), V(3.0), V(1.0), V(0.0)});
  EXPECT_EQ(Stamp(2, 1, 0), 2);
  // Columns 2 and 3 one column right: overlapping source and destination.
  Method("bomber_grid_move_region", {V(2.0), V(1.0), V(4.0), V(3.0), V(1.0), V(0.0)});
  EXPECT_EQ(Stamp(2, 1, 0), -9);
  EXPECT_EQ(Any(2, 1), -9);
  EXPECT_EQ(Stamp(3, 1, 0), 2);
  EXPECT_EQ(Any(3, 1), 2);
  EXPECT_EQ(Stamp(3, 1, 31), -9);
  EXPECT_EQ(Stamp(4, 1, 31), 2);
  EXPECT_EQ(Any(4, 1), 2);
  EXPECT_EQ(Stamp(3, 2, 32), 2);
  EXPECT_EQ(Stamp(4, 2, 32), -9);
  // Cut at the low edge: the saved block lands from its first column.
  Method("bomber_grid_move_region", {V(3.0), V(1.0), V(5.0), V(2.0), V(-4.0), V(0.0)});
  EXPECT_EQ(Stamp(0, 1, 0), 2);
  EXPECT_EQ(Stamp(1, 1, 31), -9);
  EXPECT_EQ(Stamp(4, 1, 31), -9);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OccupancyTest, TheRemotePointTestTakesOtherPlayersOnTheGround) {
  qtx::SetStubStandIn("net_remote_is_on_ground", [] { return V(Field(qtx::self(), "test_ground")); });
  SetGlobal("col_list", Builtin("ds_list_create", {}));
  auto remote = [&](double player, bool ground) {
    V b = NewAt(obj_remote_bomber, 32, 32, true);
    SetField(b, "player", V(player));
    SetField(b, "test_ground", V(ground));
    return b;
  };
  const V asker = NewAt(obj_remote_bomber, 100, 100, true);
  SetField(asker, "player", V(2.0));
  remote(2, true);   // the asker's own player
  remote(3, false);  // in the air
  auto ask = [&] { return Script("collision_point_bomber_remote", {V(40.0), V(40.0)}, qtx::Raw(asker)->pObj); };
  EXPECT_EQ(ask().Num(), -4);
  const V grounded = remote(4, true);
  V found = ask();
  EXPECT_EQ(Instance_FindById(found.Int()), InstanceOf(grounded));  // its instance id
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  qtx::SetStubStandIn("net_remote_is_on_ground", nullptr);
}

// --- the threat decay ------------------------------------------------------------

class ThreatDecayTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    SetGlobal("tile_map_danger", Grid(kW, kH, 0));
    SetGlobal("tile_map_danger_update", Grid(kW, kH, 0));
    m_control = Holder();
    SetOwn(m_control, "tile_danger_cycle", V(0.0));
    SetOwn(m_control, "tile_danger_cycle_x", Array({1, 0, 1, 0}));
    SetOwn(m_control, "tile_danger_cycle_y", Array({1, 1, 0, 0}));
    SetOwn(m_control, "tile_danger_w", V(static_cast<double>(kW)));
    SetOwn(m_control, "tile_danger_h", V(static_cast<double>(kH)));
  }
  void Step() { Script("game_update_threat_grid", {}, m_control); }
  static double Danger(int gx, int gy) { return At(Global("tile_map_danger")[gx], gy); }
  static double Hold(int gx, int gy) { return At(Global("tile_map_danger_update")[gx], gy); }

  XevObjectBase* m_control = nullptr;
};

TEST_F(ThreatDecayTest, EachTileIsVisitedEveryFourthStepAndLosesFour) {
  // Every tile with a hold of 100: the steps at which each one drops show
  // the visits.
  SetGlobal("tile_map_danger_update", Grid(kW, kH, 100));
  SetGlobal("tile_map_danger", Grid(kW, kH, 100));
  // Odd columns and rows at cycle position 0, even columns and odd rows at
  // 1, odd columns and even rows at 2, the even ones at 3.
  auto position = [](int gx, int gy) { return (gx % 2 == 1 ? 0 : 1) + (gy % 2 == 1 ? 0 : 2); };
  for (int step = 0; step < 8; ++step) {
    Step();
    for (int gx = 0; gx < kW; ++gx)
      for (int gy = 0; gy < kH; ++gy) {
        const int c = position(gx, gy);
        const int visits = step >= c ? (step - c) / 4 + 1 : 0;
        ASSERT_EQ(Hold(gx, gy), 100 - 4 * visits) << "step " << step << ": " << gx << "," << gy;
        ASSERT_EQ(Danger(gx, gy), 100 - 4 * visits) << "step " << step << ": " << gx << "," << gy;
      }
  }
  // Each tile was visited exactly twice in the eight steps.
  for (int gx = 0; gx < kW; ++gx)
    for (int gy = 0; gy < kH; ++gy) EXPECT_EQ(Hold(gx, gy), 92) << gx << "," << gy;
  EXPECT_EQ(Own(m_control, "tile_danger_cycle").Num(), 0);
}

TEST_F(ThreatDecayTest, AThreatFadesThenClearsOnceItsHoldRunsOut) {
  // Tile (1, 1) is visited at cycle position 0; (2, 2) at position 3.
  SetTile("tile_map_danger", 1, 1, 20);
  SetTile("tile_map_danger_update", 1, 1, 6);
  SetTile("tile_map_danger", 2, 2, 2);
  SetTile("tile_map_danger_update", 2, 2, 3);
  SetTile("tile_map_danger", 4, 4, 9);  // a threat without hold
  std::vector<std::pair<double, double>> seen;
  for (int step = 0; step < 9; ++step) {
    Step();
    if (step % 4 == 0) seen.emplace_back(Hold(1, 1), Danger(1, 1));
  }
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{2, 16}, {0, 12}, {0, 0}}));
  EXPECT_EQ(Hold(2, 2), 0);  // both floored at 0
  EXPECT_EQ(Danger(2, 2), 0);
  EXPECT_EQ(Danger(4, 4), 0);
}

}  // namespace
