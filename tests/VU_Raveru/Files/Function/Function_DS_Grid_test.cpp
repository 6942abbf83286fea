#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "tests/VU_Raveru/Files/Function/DsFixture.h"

using testvalues::Int32;
using testvalues::Real;

namespace {

class GridTest : public DsTest {
 protected:
  // A new grid filled from a row-major table of reals.
  CDS_Grid* Make(int32_t w, int32_t h, std::initializer_list<double> values = {}) {
    m_index = DsGrid_Create(w, h);
    CDS_Grid* g = DsGrid_Get(m_index);
    int32_t i = 0;
    for (double d : values) {
      RValue v = Real(d);
      g->Store(g->Cell(i % w, i / w), &v);
      ++i;
    }
    return g;
  }
  static double At(CDS_Grid* g, int32_t x, int32_t y) {
    EXPECT_EQ(RValue_Kind(g->Cell(x, y)), VALUE_REAL);
    return g->Cell(x, y)->val;
  }
  RValue GridHandle() const { return Handle(REFTYPE_DS_GRID, m_index); }
  int32_t m_index = -1;
};

TEST_F(GridTest, AddAndMultiplyFollowTheKindsOfCellAndValue) {
  CDS_Grid* g = Make(1, 1);
  struct Case {
    const char* cellText;  // null: the cell holds cellReal
    double cellReal;
    const char* valueText;
    double valueReal;
    int32_t op;
    const char* wantText;  // null: want wantReal
    double wantReal;
  } cases[] = {
      {"a", 0, "b", 0, DSGRID_OP_ADD, "ab", 0},
      {"a", 0, nullptr, 2, DSGRID_OP_ADD, nullptr, 2},
      {nullptr, 2, "a", 0, DSGRID_OP_ADD, "a", 0},
      {nullptr, 2, nullptr, 3, DSGRID_OP_ADD, nullptr, 5},
      {"a", 0, nullptr, 3, DSGRID_OP_MULTIPLY, "a", 0},
      {nullptr, 2, nullptr, 3, DSGRID_OP_MULTIPLY, nullptr, 6},
      {nullptr, 2, "x", 0, DSGRID_OP_MULTIPLY, nullptr, 2},
  };
  for (const Case& c : cases) {
    Value cell, value;
    if (c.cellText) RValue_SetString(&cell.v, c.cellText); else cell.v = Real(c.cellReal);
    if (c.valueText) RValue_SetString(&value.v, c.valueText); else value.v = Real(c.valueReal);
    g->Store(g->Cell(0, 0), &cell.v);
    g->ApplyAt(m_index, c.op, 0, 0, &value.v);
    if (c.wantText)
      EXPECT_EQ(Text(g->Cell(0, 0)), c.wantText);
    else
      EXPECT_EQ(At(g, 0, 0), c.wantReal);
  }
}

TEST_F(GridTest, LongConcatenationIsKeptWhole) {
  CDS_Grid* g = Make(1, 1);
  std::string a(900, 'a'), b(900, 'b');
  Str sa(a.c_str()), sb(b.c_str());
  g->Store(g->Cell(0, 0), &sa.v);
  g->ApplyAt(m_index, DSGRID_OP_ADD, 0, 0, &sb.v);
  EXPECT_EQ(Text(g->Cell(0, 0)), a + b);
}

TEST_F(GridTest, OutOfRangeWritesChangeNothing) {
  CDS_Grid* g = Make(2, 2, {1, 2, 3, 4});
  RValue v = Real(9);
  g->ApplyAt(m_index, DSGRID_OP_SET, 2, 0, &v);
  g->ApplyAt(m_index, DSGRID_OP_SET, -1, 1, &v);
  EXPECT_EQ(At(g, 0, 0) + At(g, 1, 0) + At(g, 0, 1) + At(g, 1, 1), 10);
}

TEST_F(GridTest, RegionsClipAndAcceptCornersInAnyOrder) {
  CDS_Grid* g = Make(3, 3);
  RValue one = Real(1);
  g->ApplyRegion(DSGRID_OP_ADD, 5, 1, 1, -4, &one);  // x 1..2, y 0..1
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(At(g, x, y), (x >= 1 && y <= 1) ? 1 : 0) << x << "," << y;
  CDS_Grid* empty = Make(0, 4);
  empty->ApplyRegion(DSGRID_OP_SET, 0, 0, 3, 3, &one);
  EXPECT_EQ(empty->m_pCells, nullptr);
  EXPECT_EQ(empty->m_height, 4);
}

TEST_F(GridTest, DiskOfRadiusOneChangesTheFiveCells) {
  CDS_Grid* g = Make(5, 5);
  RValue one = Real(1);
  g->ApplyDisk(DSGRID_OP_ADD, 2, 2, 1, &one);
  int32_t changed = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) changed += At(g, x, y) == 1;
  EXPECT_EQ(changed, 5);
  EXPECT_EQ(At(g, 1, 2) + At(g, 3, 2) + At(g, 2, 1) + At(g, 2, 3) + At(g, 2, 2), 5);
}

TEST_F(GridTest, GridRegionWithinOneGridReadsBeforeWriting) {
  struct Case {
    int32_t x1, x2, xpos;
    double want[4];
  } cases[] = {
      {0, 2, 1, {1, 1, 2, 3}},   // shifted right
      {1, 3, 0, {2, 3, 4, 4}},   // shifted left
      {0, 3, -1, {2, 3, 4, 4}},  // negative start drops the first column
      {0, 3, 2, {1, 2, 1, 2}},   // cut at the destination's edge
  };
  for (const Case& c : cases) {
    CDS_Grid* g = Make(4, 1, {1, 2, 3, 4});
    g->ApplyGridRegion(DSGRID_OP_SET, g, c.x1, 0, c.x2, 0, c.xpos, 0);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(At(g, x, 0), c.want[x]) << c.xpos << " x " << x;
  }
}

TEST_F(GridTest, ResizeKeepsTheOverlap) {
  CDS_Grid* g = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Str s("kept");
  g->Store(g->Cell(1, 2), &s.v);
  g->Resize(2, 4);
  EXPECT_EQ(g->m_width, 2);
  EXPECT_EQ(g->m_height, 4);
  EXPECT_EQ(At(g, 0, 0), 1);
  EXPECT_EQ(At(g, 1, 1), 5);
  EXPECT_EQ(At(g, 0, 2), 7);
  EXPECT_EQ(Text(g->Cell(1, 2)), "kept");
  EXPECT_EQ(At(g, 0, 3), 0);
  EXPECT_EQ(At(g, 1, 3), 0);
}

TEST_F(GridTest, StatisticsOverRectanglesAndDisks) {
  CDS_Grid* g = Make(2, 2, {1, 2, 3, 0});
  RValue four = Int32(4);
  g->Store(g->Cell(1, 1), &four);
  EXPECT_DOUBLE_EQ(g->GetMean(0, 0, 1, 1), 2.5);
  EXPECT_DOUBLE_EQ(g->GetDiskMean(0.5, 0.5, 1), 2.0);  // the int32 cell is skipped
  EXPECT_DOUBLE_EQ(g->GetMean(5, 5, 9, 9), 0.0);
  Value max;
  g->GetMax(&max.v, 5, 5, 9, 9);
  EXPECT_EQ(RValue_Kind(&max.v), VALUE_UNDEFINED);
  Str five("5");
  g->Store(g->Cell(0, 0), &five.v);
  EXPECT_DOUBLE_EQ(g->GetSum(0, 0, 1, 0), 7.0);       // "5" + 2
  EXPECT_DOUBLE_EQ(g->GetDiskSum(0.5, 0, 0.5), 2.0);  // the string is skipped
}

TEST_F(GridTest, MaxKeepsTheFirstOfEqualValuesAndSearchesGoColumnFirst) {
  CDS_Grid* g = Make(2, 2, {0, 5.000000001, 5, 0});
  Value max, min;
  g->GetMax(&max.v, 0, 0, 1, 1);
  EXPECT_EQ(max->val, 5.0);  // (0, 1) is visited before (1, 0)
  g->GetMin(&min.v, 0, 0, 1, 1);
  EXPECT_EQ(min->val, 0.0);
  RValue five = Real(5);
  int32_t fx = -1, fy = -1;
  ASSERT_TRUE(g->FindValue(0, 0, 1, 1, &five, &fx, &fy));
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 1);
  RValue absent = Real(7);
  EXPECT_FALSE(g->FindValueDisk(0, 0, 3, &absent, &fx, &fy));
  EXPECT_EQ(RealResult("ds_grid_value_x", {GridHandle(), Int32(0), Int32(0), Int32(1), Int32(1), Real(7)}), -1);
  EXPECT_EQ(RealResult("ds_grid_value_y", {GridHandle(), Int32(0), Int32(0), Int32(1), Int32(1), Real(5)}), 1);
  EXPECT_EQ(RealResult("ds_grid_value_disk_exists", {GridHandle(), Real(1), Real(0), Real(0), Real(5)}), 1);
}

// Strings that are not numbers and arrays among the cells are no error for
// the max and min queries: they only warn about the mix.
TEST_F(GridTest, MaxAndMinOverMixedCellsOnlyWarn) {
  std::string console;
  static std::string* s_console;
  s_console = &console;
  g_pConsoleTextCallback = [](const char* text) { *s_console += text; };
  CDS_Grid* g = Make(2, 2, {1, 2, 3, 4});
  Str word("abc");
  g->Store(g->Cell(1, 0), &word.v);
  Value array;
  RValue_MakeArray(&array.v, 0);
  g->Store(g->Cell(0, 1), &array.v);
  const char* const kQueries[] = {"ds_grid_get_max", "ds_grid_get_min", "ds_grid_get_disk_max",
                                  "ds_grid_get_disk_min"};
  for (const char* query : kQueries) {
    if (strstr(query, "disk"))
      Call(query, {GridHandle(), Real(0.5), Real(0.5), Real(1)});
    else
      Call(query, {GridHandle(), Int32(0), Int32(0), Int32(1), Int32(1)});
    EXPECT_NE(console.find(std::string("Warning:: ") + query +
                           " called on grid with mix of strings and numerical values\n"),
              std::string::npos)
        << query << "\n" << console;
  }
  g_pConsoleTextCallback = nullptr;
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(GridTest, SortMovesWholeRowsAndIgnoresColumnsOutside) {
  CDS_Grid* g = Make(2, 3, {3, 30, 1, 10, 2, 20});
  g->SortByColumn(2, 1);
  EXPECT_EQ(At(g, 0, 0), 3);
  g->SortByColumn(0, 1);
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_EQ(At(g, 0, r), r + 1);
    EXPECT_EQ(At(g, 1, r), 10 * (r + 1));
  }
  Call("ds_grid_sort", {GridHandle(), Int32(1), testvalues::Bool(false)});
  EXPECT_EQ(At(g, 1, 0), 30);
  EXPECT_EQ(At(g, 0, 2), 1);
}

TEST_F(GridTest, ShuffleFollowsTheSeedAndKeepsTheValues) {
  auto shuffled = [&](uint32_t seed) {
    CDS_Grid* g = Make(3, 2, {1, 2, 3, 4, 5, 6});
    Random_SetSeed(seed);
    g->Shuffle();
    std::string order;
    double sum = 0;
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x) {
        order += std::to_string(static_cast<int>(At(g, x, y)));
        sum += At(g, x, y);
      }
    EXPECT_EQ(sum, 21);
    return order;
  };
  EXPECT_EQ(shuffled(7), shuffled(7));
}

TEST_F(GridTest, BuiltinsCreateCopyAndDestroy) {
  Value h;
  Call(h, "ds_grid_create", {Int32(3), Int32(2)});
  m_index = IndexOf(h.v);
  Call("ds_grid_set_region", {h.v, Int32(0), Int32(0), Int32(2), Int32(1), Real(4)});
  Call("ds_grid_set", {h.v, Int32(1), Int32(1), Real(9)});
  EXPECT_EQ(RealResult("ds_grid_get", {h.v, Int32(1), Int32(1)}), 9);
  EXPECT_EQ(RealResult("ds_grid_get_sum", {h.v, Int32(0), Int32(0), Int32(2), Int32(1)}), 29);
  Value h2;
  Call(h2, "ds_grid_create", {Int32(1), Int32(1)});
  Call("ds_grid_copy", {h2.v, h.v});
  EXPECT_EQ(RealResult("ds_grid_width", {h2.v}), 3);
  EXPECT_EQ(RealResult("ds_grid_get_max", {h2.v, Int32(0), Int32(0), Int32(2), Int32(1)}), 9);
  Call("ds_grid_destroy", {h.v});
  EXPECT_EQ(DsGrid_Get(m_index), nullptr);
  Value h3;
  Call(h3, "ds_grid_create", {Int32(1), Int32(1)});
  EXPECT_EQ(IndexOf(h3.v), m_index);  // the freed slot is taken again
}

TEST_F(GridTest, LoadCsvSplitsQuotedFieldsAndRows) {
  const char text[] =
      "\xEF\xBB\xBF"
      "name,note\r\n"
      "\r\n"
      "\"a, b\",\"say \"\"hi\"\"\"\r\n"
      "\"two\nlines\",x,dropped\n"
      "short\n";
  int32_t index = LoadCsv_FromText(text, sizeof text - 1);
  CDS_Grid* g = DsGrid_Get(index);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_width, 2);
  EXPECT_EQ(g->m_height, 4);
  EXPECT_EQ(Text(g->Cell(0, 0)), "name");
  EXPECT_EQ(Text(g->Cell(0, 1)), "a, b");
  EXPECT_EQ(Text(g->Cell(1, 1)), "say \"hi\"");
  EXPECT_EQ(Text(g->Cell(0, 2)), "two\nlines");
  EXPECT_EQ(Text(g->Cell(1, 2)), "x");
  EXPECT_EQ(Text(g->Cell(0, 3)), "short");
  EXPECT_EQ(At(g, 1, 3), 0);  // fewer fields keep the initial value
  EXPECT_EQ(LoadCsv_FromText("", 0), -1);
  EXPECT_EQ(LoadCsv("no_such_file.csv"), -1);
}

// A first row of 12000 commas over 12001 short lines asks for 144 million
// cells from 36 KB of text: refused with a report, no grid made. Just past
// the limit is refused too.
TEST_F(GridTest, LoadCsvRefusesGridsPastTheCellLimit) {
  struct Case {
    int32_t commas, lines;
  };
  for (const Case& c : {Case{12000, 12000}, Case{4096, 4095}}) {
    std::string text(static_cast<size_t>(c.commas), ',');
    for (int32_t i = 0; i < c.lines; ++i) text += "\nx";
    text += "\n";
    ASSERT_GT(static_cast<int64_t>(c.commas + 1) * (c.lines + 1), LOADCSV_MAX_CELLS);
    Reports().clear();
    EXPECT_EQ(LoadCsv_FromText(text.data(), static_cast<int32_t>(text.size())), -1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].rfind("load_csv - " + std::to_string(c.commas + 1) + " columns x " +
                                     std::to_string(c.lines + 1) + " rows is more than",
                                 0),
              0u)
        << Reports()[0];
  }
  // The first grid made afterwards takes slot 0: none was made meanwhile.
  Value h;
  Call(h, "ds_grid_create", {Int32(1), Int32(1)});
  EXPECT_EQ(IndexOf(h.v), 0);
}

}  // namespace

namespace {

// Both bindings of ds_grid_get and ds_grid_set: the checked one warns about
// a cell outside the grid, the release-mode one is silent, and neither
// reads or writes outside the grid's cells.
TEST_F(GridTest, BothAccessorBindingsStayInsideTheGrid) {
  static std::string* s_console;
  std::string console;
  s_console = &console;
  g_pConsoleTextCallback = [](const char* text) { *s_console += text; };
  Value h;
  Call(h, "ds_grid_create", {Int32(2), Int32(2)});
  m_index = IndexOf(h.v);
  CDS_Grid* g = DsGrid_Get(m_index);
  const int32_t get = Function_FindBuiltin("ds_grid_get");
  const int32_t set = Function_FindBuiltin("ds_grid_set");
  for (bool checked : {true, false}) {
    SCOPED_TRACE(checked);
    DsGrid_SelectAccessors(checked);
    TRoutine getRoutine = nullptr, setRoutine = nullptr;
    Function_GetInfo(get, nullptr, &getRoutine, nullptr);
    Function_GetInfo(set, nullptr, &setRoutine, nullptr);
    static TRoutine s_checkedGet, s_checkedSet;
    if (checked) {
      s_checkedGet = getRoutine;
      s_checkedSet = setRoutine;
    } else {
      EXPECT_NE(getRoutine, s_checkedGet);
      EXPECT_NE(setRoutine, s_checkedSet);
    }
    console.clear();
    const int32_t outside[][2] = {{2, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT32_MAX, 1}, {1, INT32_MIN}};
    for (auto& xy : outside) {
      Call("ds_grid_set", {h.v, Int32(xy[0]), Int32(xy[1]), Real(7)});
      Value r;
      Call(r, "ds_grid_get", {h.v, Int32(xy[0]), Int32(xy[1])});
      EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
    }
    EXPECT_EQ(console.find("index out of bounds") != std::string::npos, checked) << console;
    EXPECT_EQ(At(g, 0, 0) + At(g, 1, 0) + At(g, 0, 1) + At(g, 1, 1), 0);
    Call("ds_grid_set", {h.v, Int32(1), Int32(1), Real(checked ? 3 : 4)});
    EXPECT_EQ(RealResult("ds_grid_get", {h.v, Int32(1), Int32(1)}), checked ? 3 : 4);
    Call("ds_grid_set", {h.v, Int32(1), Int32(1), Real(0)});
    // The fast paths follow the same switch.
    g_fCheckedMode = checked;
    Value r;
    ds_grid_get_direct(&r.v, m_index, 5, 5);
    ds_grid_set_direct(m_index, -3, 0, &r.v);
    ds_grid_get_direct(&r.v, 99, 0, 0);  // no grid there
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
    EXPECT_EQ(Reports().size(), checked ? 1u : 0u);
    Reports().clear();
  }
  g_fCheckedMode = true;
  DsGrid_SelectAccessors(true);
  g_pConsoleTextCallback = nullptr;
}

}  // namespace
