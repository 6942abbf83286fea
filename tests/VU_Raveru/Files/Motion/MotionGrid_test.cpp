#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Motion/MotionGrid.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "support/CollisionRoom.h"

namespace {

class MotionGridTest : public CollisionRoomTest {
 protected:
  void TearDown() override {
    MotionGrid_FreeAll();
    CollisionRoomTest::TearDown();
  }
  // A grid of 10-pixel cells at (0, 0) drawn as text rows: '#' forbidden.
  static int32_t GridOf(const std::vector<std::string>& rows) {
    const int32_t w = static_cast<int32_t>(rows[0].size()), h = static_cast<int32_t>(rows.size());
    int32_t id = MotionGrid_Create(0, 0, w, h, 10, 10);
    for (int32_t v = 0; v < h; ++v)
      for (int32_t c = 0; c < w; ++c)
        if (rows[v][c] == '#') MotionGrid_AddCell(id, c, v);
    return id;
  }
  static std::vector<std::pair<float, float>> Points(const CPath& path) {
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < path.GetPointCount(); ++i) out.emplace_back(path.GetPoint(i).x, path.GetPoint(i).y);
    return out;
  }
  using Points_t = std::vector<std::pair<float, float>>;
};

TEST_F(MotionGridTest, StraightStepsSolveAMazeThroughCellCentres) {
  int32_t id = GridOf({
      ".#...",
      ".#.#.",
      "...#.",
      "####.",
      ".....",
  });
  CPath path;
  ASSERT_TRUE(MotionGrid_Path(id, &path, 2, 3, 3, 44, false));
  // From the start point through the centres of the route to the goal point.
  Points_t expected = {{2, 3},   {5, 15},  {5, 25},  {15, 25}, {25, 25}, {25, 15}, {25, 5},  {35, 5},
                       {45, 5},  {45, 15}, {45, 25}, {45, 35}, {45, 45}, {35, 45}, {25, 45}, {15, 45}, {3, 44}};
  EXPECT_EQ(Points(path), expected);
  EXPECT_FALSE(path.IsClosed());
  EXPECT_EQ(path.GetKind(), 0);
  // Every visited cell is free again afterwards.
  for (int32_t h = 0; h < 5; ++h)
    for (int32_t v = 0; v < 5; ++v) EXPECT_LE(MotionGrid_GetCell(id, h, v), 0);
  EXPECT_EQ(MotionGrid_GetCell(id, 1, 0), -1);
}

TEST_F(MotionGridTest, AWideSearchGrowsTheCellQueueInOrder) {
  // From the middle of an open grid the frontier passes 4096 cells.
  int32_t id = MotionGrid_Create(0, 0, 2101, 2101, 1, 1);
  CPath path;
  ASSERT_TRUE(MotionGrid_Path(id, &path, 1050, 1050, 0, 0, false));
  ASSERT_EQ(path.GetPointCount(), 2101);
  // Straight steps of one cell between the centres.
  for (int32_t i = 2; i < path.GetPointCount() - 1; ++i) {
    PathPoint a = path.GetPoint(i - 1), b = path.GetPoint(i);
    EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1.0f) << i;
  }
  EXPECT_EQ(path.GetPoint(2100).x, 0.0f);
}

TEST_F(MotionGridTest, DiagonalsCutCornersButNeverSqueezeBetweenTwoBlocks) {
  int32_t open = GridOf({"...", "...", "..."});
  CPath path;
  ASSERT_TRUE(MotionGrid_Path(open, &path, 5, 5, 25, 25, true));
  EXPECT_EQ(Points(path), (Points_t{{5, 5}, {15, 15}, {25, 25}}));
  // Two blocks touching at a corner: the way round is taken.
  int32_t pinched = GridOf({".#", "#."});
  EXPECT_FALSE(MotionGrid_Path(pinched, &path, 5, 5, 15, 15, true));
  EXPECT_EQ(Points(path), (Points_t{{5, 5}, {15, 15}, {25, 25}}));  // untouched
  int32_t corner = GridOf({".#.", "...", "..."});
  ASSERT_TRUE(MotionGrid_Path(corner, &path, 5, 5, 25, 5, true));
  for (size_t i = 1; i < Points(path).size(); ++i) {
    auto a = Points(path)[i - 1], b = Points(path)[i];
    // No step passes the corner of the blocked cell (10..20, 0..10).
    EXPECT_FALSE(a.second < 10 && b.second < 10 && a.first < 10 && b.first > 20);
  }
}

TEST_F(MotionGridTest, EndsOutsideOrForbiddenFailAndOneCellIsItsTwoPoints) {
  int32_t id = GridOf({"..#", "...", "..."});
  CPath path;
  path.AddPoint(1, 1, 100);
  EXPECT_FALSE(MotionGrid_Path(id, &path, 25, 5, 5, 5, false));   // start forbidden
  EXPECT_FALSE(MotionGrid_Path(id, &path, 5, 5, 25, 5, false));   // goal forbidden
  EXPECT_FALSE(MotionGrid_Path(id, &path, 5, 5, 35, 5, false));   // goal outside
  EXPECT_EQ(path.GetPointCount(), 1);
  ASSERT_TRUE(MotionGrid_Path(id, &path, 2, 3, 8, 7, false));
  EXPECT_EQ(Points(path), (Points_t{{2, 3}, {8, 7}}));
  // Up to a cell left of the grid still maps to column 0.
  EXPECT_TRUE(MotionGrid_Path(id, &path, -9, 5, 5, 25, false));
  EXPECT_FALSE(MotionGrid_Path(id, &path, -11, 5, 5, 25, false));
  EXPECT_FALSE(MotionGrid_Path(99, &path, 5, 5, 5, 5, false));
}

TEST_F(MotionGridTest, TableSlotsRectanglesAndInstances) {
  int32_t a = MotionGrid_Create(0, 0, 4, 4, 8, 8);
  int32_t b = MotionGrid_Create(0, 0, 4, 4, 8, 8);
  int32_t c = MotionGrid_Create(0, 0, 4, 4, 8, 8);
  EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{0, 1, 2}));
  MotionGrid_Destroy(b);
  int32_t highest = 0, size = 0;
  EXPECT_EQ(MotionGrid_CountUsed(&highest, &size), 2);
  EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 1);
  EXPECT_EQ(MotionGrid_CountUsed(&highest, &size), 3);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(size, 3);
  // Rectangles mark every cell they touch, clamped into the grid.
  MotionGrid_AddRectangle(a, 9, 30, -50, 12);
  for (int32_t h = 0; h < 4; ++h)
    for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(MotionGrid_GetCell(a, h, v), h <= 1 && v >= 1 ? -1 : 0) << h << v;
  MotionGrid_ClearRectangle(a, 0, 0, 100, 15);
  EXPECT_EQ(MotionGrid_GetCell(a, 0, 1), 0);
  EXPECT_EQ(MotionGrid_GetCell(a, 0, 2), -1);
  MotionGrid_AddRectangle(a, -40, -40, -20, -20);  // wholly outside
  EXPECT_EQ(MotionGrid_GetCell(a, 0, 0), 0);
  EXPECT_EQ(MotionGrid_GetCell(a, 4, 0), -1);  // outside the grid
  MotionGrid_ClearAll(a);
  // An instance's box marks the cells it covers; precise asks each cell.
  CInstance* coin = Make(4, 4, 1);  // box 4..20
  MotionGrid_AddInstance(c, coin, false);
  EXPECT_EQ(MotionGrid_GetCell(c, 0, 0), -1);
  EXPECT_EQ(MotionGrid_GetCell(c, 2, 2), -1);
  EXPECT_EQ(MotionGrid_GetCell(c, 3, 0), 0);
  m_sprites.m_maskAnswer = false;  // a precise mask that covers nothing
  coin->SetSpriteIndex(1);
  MotionGrid_AddInstance(a, coin, true);
  EXPECT_EQ(MotionGrid_GetCell(a, 1, 1), 0);
  // Grids without a size hold no cells.
  int32_t empty = MotionGrid_Create(0, 0, 0, 5, 8, 8);
  EXPECT_EQ(MotionGrid_GetCell(empty, 0, 0), -1);
  EXPECT_FALSE(MotionGrid_Path(empty, &*Path_GetByIndex(Path_Add()), 0, 0, 0, 0, false));
  Path_FreeAll();
}

}  // namespace
