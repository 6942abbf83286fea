#include "VU_Raveru/Files/Path/Path_Main.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_Path.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/PathTimelineChunks.h"

namespace {

class PathTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Path_FreeAll();
    NullDraw_Clear();
  }
  void TearDown() override {
    Path_FreeAll();
    RuntimeTest::TearDown();
  }
};

struct Pt {
  float x, y, speed;
};

struct GeometryCase {
  const char* name;
  int32_t kind;
  bool closed;
  int32_t precision;
  std::vector<Pt> points;
  int32_t curveCount;  // -1: not checked
  float length;
  float t;
  float x, y, speed;
};

CPath* Build(CPath* path, const GeometryCase& c) {
  path->SetKind(c.kind);
  path->SetClosed(c.closed);
  path->SetPrecision(c.precision);
  for (const Pt& p : c.points) path->AddPoint(p.x, p.y, p.speed);
  return path;
}

TEST_F(PathTest, PositionsAndLengthsOfStraightAndSmoothPaths) {
  const float diag = std::sqrt(50.0f * 50.0f * 2.0f);
  const GeometryCase cases[] = {
      {"new path", 0, true, 4, {}, 0, 0.0f, 0.3f, 0, 0, 100},
      {"straight closed square", 0, true, 4, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}},
       5, 400.0f, 0.5f, 100, 100, 100},
      {"straight closed square, t past 1", 0, true, 4, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}},
       5, 400.0f, 3.0f, 0, 0, 100},
      {"straight open, speeds interpolate", 0, false, 4, {{0, 0, 50}, {100, 0, 150}}, 2, 100.0f, 0.25f, 25, 0, 75},
      {"straight open, negative t", 0, false, 4, {{0, 0, 50}, {100, 0, 150}}, 2, 100.0f, -1.0f, 0, 0, 50},
      {"one point", 0, false, 4, {{7, 9, 30}}, 1, 0.0f, 0.5f, 7, 9, 30},
      {"smooth open, precision 0", 1, false, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}},
       2, std::sqrt(20000.0f), 0.5f, 50, 50, 100},
      {"smooth open, two points", 1, false, 4, {{0, 0, 100}, {40, 30, 100}}, 2, 50.0f, 0.5f, 20, 15, 100},
      {"smooth open, control within 4 pixels", 1, false, 8, {{0, 0, 100}, {2, 0, 100}, {4, 0, 100}},
       3, 4.0f, 0.5f, 2, 0, 100},
      {"smooth closed, precision 0", 1, true, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}},
       5, 4 * diag, 0.0f, 50, 0, 100},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPath path;
    Build(&path, c);
    if (c.curveCount >= 0) EXPECT_EQ(path.GetCurveCount(), c.curveCount);
    EXPECT_NEAR(path.GetLength(), c.length, 1e-3);
    float x, y, s;
    path.GetPosition(c.t, &x, &y, &s);
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
    EXPECT_NEAR(s, c.speed, 1e-3);
  }
}

TEST_F(PathTest, SmoothCurvesFollowTheEdgeMiddleSegments) {
  // Open: starts at P0, ends at P2, passes the midpoint of the segment from
  // mid(P0, P1) with control P1 to mid(P1, P2), never at the edge middles.
  CPath open;
  Build(&open, {"", 1, false, 4, {{0, 0, 100}, {100, 0, 100}, {100, 100, 200}}, -1, 0, 0, 0, 0, 0});
  const PathCurvePoint* c = open.GetCurvePoints();
  int32_t n = open.GetCurveCount();
  ASSERT_GT(n, 3);
  EXPECT_LE(n, 2 + 15);  // at most 2^4 - 1 points from the one segment
  EXPECT_EQ(c[0].x, 0.0f);
  EXPECT_EQ(c[n - 1].y, 100.0f);
  bool sawMid = false;
  for (int32_t i = 0; i < n; ++i) {
    if (c[i].x == 87.5f && c[i].y == 12.5f) {
      sawMid = true;
      EXPECT_EQ(c[i].speed, 112.5f);
    }
    EXPECT_FALSE(c[i].x == 50.0f && c[i].y == 0.0f);
    if (i > 0) EXPECT_GE(c[i].l, c[i - 1].l);
  }
  EXPECT_TRUE(sawMid);
  // Between the chord and the polygon.
  EXPECT_GT(open.GetLength(), std::sqrt(20000.0f));
  EXPECT_LT(open.GetLength(), 200.0f);

  // Closed: a loop ending on a copy of its first point.
  CPath closed;
  Build(&closed, {"", 1, true, 4, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}}, -1, 0, 0, 0, 0, 0});
  const PathCurvePoint* k = closed.GetCurvePoints();
  int32_t m = closed.GetCurveCount();
  ASSERT_GT(m, 4);
  EXPECT_EQ(k[0].x, k[m - 1].x);
  EXPECT_EQ(k[0].y, k[m - 1].y);
  EXPECT_NEAR(closed.GetXAt(0.0f), closed.GetXAt(1.0f), 1e-4);
  EXPECT_LT(closed.GetLength(), 400.0f);
  EXPECT_GT(closed.GetLength(), 4 * std::sqrt(5000.0f));
}

TEST_F(PathTest, EditsClampAndIgnoreOutOfRangeIndices) {
  CPath p;
  EXPECT_TRUE(p.IsClosed());
  EXPECT_EQ(p.GetPrecision(), 4);
  p.SetKind(5);
  EXPECT_EQ(p.GetKind(), 0);
  p.SetKind(1);
  EXPECT_EQ(p.GetKind(), 1);
  p.SetPrecision(12);
  EXPECT_EQ(p.GetPrecision(), 8);
  p.SetPrecision(-3);
  EXPECT_EQ(p.GetPrecision(), 0);
  p.SetKind(0);
  p.SetClosed(false);

  EXPECT_EQ(p.AddPoint(0, 0, 100), 0);
  p.InsertPoint(1, 10, 0, 100);  // = point count: appends
  p.InsertPoint(3, 99, 99, 99);  // past the count: nothing
  p.InsertPoint(-1, 99, 99, 99);
  ASSERT_EQ(p.GetPointCount(), 2);
  EXPECT_EQ(p.GetPoint(1).x, 10.0f);
  EXPECT_FLOAT_EQ(p.GetLength(), 10.0f);
  p.ChangePoint(2, 5, 5, 5);
  p.DeletePoint(2);
  EXPECT_EQ(p.GetPointCount(), 2);
  PathPoint none = p.GetPoint(7);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.speed, 1.0f);

  p.Reverse();
  EXPECT_EQ(p.GetPoint(0).x, 10.0f);
  EXPECT_EQ(p.GetCurvePoints()[0].x, 10.0f);  // recomputed
  p.DeletePoint(0);
  p.Reverse();
  EXPECT_EQ(p.GetPoint(0).x, 0.0f);

  // Appending a path to itself doubles its points.
  p.AddPoint(10, 0, 100);
  p.Append(&p);
  ASSERT_EQ(p.GetPointCount(), 4);
  EXPECT_EQ(p.GetPoint(2).x, 0.0f);
  EXPECT_FLOAT_EQ(p.GetLength(), 30.0f);

  p.Clear();
  EXPECT_EQ(p.GetPointCount(), 0);
  EXPECT_EQ(p.GetLength(), 0.0f);
  EXPECT_FALSE(p.IsClosed());  // kept
}

TEST_F(PathTest, TransformsWorkAboutTheCentre) {
  CPath p;
  p.SetClosed(false);
  p.AddPoint(0, 0, 100);
  p.AddPoint(100, 0, 100);
  p.Rotate(90.0f);  // counter-clockwise on screen: the first point goes down
  EXPECT_NEAR(p.GetPoint(0).x, 50.0f, 1e-3);
  EXPECT_NEAR(p.GetPoint(0).y, 50.0f, 1e-3);
  EXPECT_NEAR(p.GetPoint(1).y, -50.0f, 1e-3);
  EXPECT_NEAR(p.GetXAt(1.0f), 50.0f, 1e-3);

  CPath q;
  q.SetClosed(false);
  q.AddPoint(0, 0, 100);
  q.AddPoint(100, 20, 100);
  q.Mirror();
  EXPECT_EQ(q.GetPoint(0).x, 100.0f);
  q.Flip();
  EXPECT_EQ(q.GetPoint(0).y, 20.0f);
  q.Scale(2.0f, 1.0f);
  EXPECT_EQ(q.GetPoint(0).x, 150.0f);
  EXPECT_EQ(q.GetPoint(1).x, -50.0f);
  float cx, cy;
  q.GetCenter(&cx, &cy);
  EXPECT_EQ(cx, 50.0f);
  EXPECT_EQ(cy, 10.0f);
}

TEST_F(PathTest, TableSlotsAreNeverReused) {
  EXPECT_EQ(Path_Add(), 0);
  EXPECT_EQ(Path_Add(), 1);
  EXPECT_STREQ(Path_GetName(1), "__newpath1");
  EXPECT_EQ(Path_Find("__newpath1"), 1);
  EXPECT_EQ(Path_Find("nothing"), -1);
  EXPECT_STREQ(Path_GetName(-1), "<undefined>");
  Path_GetByIndex(0)->AddPoint(0, 0, 100);
  Path_GetByIndex(0)->AddPoint(30, 40, 100);

  EXPECT_TRUE(Path_Delete(1));
  EXPECT_FALSE(Path_Delete(1));
  EXPECT_EQ(Path_GetByIndex(1), nullptr);
  EXPECT_STREQ(Path_GetName(1), "<undefined>");
  EXPECT_EQ(Path_Find("__newpath1"), -1);
  EXPECT_EQ(Path_Add(), 2);
  EXPECT_EQ(Path_GetCount(), 3);

  // Assigning into the deleted slot makes a path there without a name.
  EXPECT_TRUE(Path_Assign(1, 0));
  ASSERT_TRUE(Path_Exists(1));
  EXPECT_FLOAT_EQ(Path_GetByIndex(1)->GetLength(), 100.0f);  // closed there and back
  EXPECT_STREQ(Path_GetName(1), "<undefined>");

  Reports().clear();
  EXPECT_FALSE(Path_Assign(2, 2));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "ERROR: Can not assign a path to itself!");
  EXPECT_FALSE(Path_Assign(7, 0));
  EXPECT_FALSE(Path_Assign(0, 9));

  EXPECT_EQ(Path_Duplicate(9), -1);
  int32_t copy = Path_Duplicate(0);
  EXPECT_EQ(copy, 3);
  EXPECT_STREQ(Path_GetName(3), "__newpath3");
  EXPECT_FLOAT_EQ(Path_GetByIndex(3)->GetLength(), 100.0f);
  Path_GetByIndex(0)->Clear();
  EXPECT_FLOAT_EQ(Path_GetByIndex(3)->GetLength(), 100.0f);  // a copy

  std::vector<int32_t> ids;
  Path_Delete(2);
  Path_CollectIndices(&ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 3}));
}

TEST_F(PathTest, DrawPathReservesALineStripFromThePathStart) {
  Path_AddBuiltins();
  int32_t index = Path_Add();
  CPath* p = Path_GetByIndex(index);
  p->SetClosed(false);
  p->AddPoint(10, 10, 100);
  p->AddPoint(50, 10, 100);  // length 40: 10 vertices
  GR_Draw_Set_Colour(0xFF00FF00u);
  GR_Draw_Set_Depth(3.0f);
  Value result;
  RValue ref;
  ref.kind = VALUE_REF;
  ref.flags = 0;
  ref.v64 = static_cast<int64_t>((static_cast<uint64_t>(REF_TYPE_PATH) << 32) | static_cast<uint32_t>(index));
  RValue x, y, absolute;
  RValue_InitReal(&x, 100);
  RValue_InitReal(&y, 200);
  RValue_InitReal(&absolute, 0);
  CallBuiltin(&result, "draw_path", {ref, x, y, absolute});
  int32_t count = 0, type = 0;
  const auto* v = reinterpret_cast<const LineVertex*>(NullDraw_LastBatch(&count, &type));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(type, PR_LINESTRIP);
  EXPECT_EQ(v[0].x, 100.0f);
  EXPECT_EQ(v[0].y, 200.0f);
  EXPECT_EQ(v[0].z, 3.0f);
  EXPECT_EQ(v[0].colour, 0xFF00FF00u);
  EXPECT_EQ(v[9].x, 136.0f);  // fraction 9/10, not the end

  // Closed: one more vertex; absolute: at the path's own place.
  p->SetClosed(true);  // length 80: 20 + 1
  RValue_InitReal(&absolute, 1);
  CallBuiltin(&result, "draw_path", {ref, x, y, absolute});
  v = reinterpret_cast<const LineVertex*>(NullDraw_LastBatch(&count, &type));
  EXPECT_EQ(count, 21);
  EXPECT_EQ(v[0].x, 10.0f);

  // Length 1 rounds to no vertex; a missing path is reported.
  NullDraw_Clear();
  p->Clear();
  p->SetClosed(false);
  p->AddPoint(0, 0, 100);
  p->AddPoint(1, 0, 100);
  CallBuiltin(&result, "draw_path", {ref, x, y, absolute});
  EXPECT_EQ(NullDraw_LastBatch(&count, &type), nullptr);
  RValue missing;
  RValue_InitReal(&missing, 44);
  CallBuiltin(&result, "draw_path", {missing, x, y, absolute});
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports().back(), "Trying to drawn non-existing path.");
}

TEST_F(PathTest, PathAddReturnsAPathReference) {
  Path_AddBuiltins();
  Path_Add();
  Value result;
  CallBuiltin(&result, "path_add", {});
  ASSERT_EQ(RValue_Kind(&result.v), VALUE_REF);
  EXPECT_EQ(static_cast<uint64_t>(result.v.v64), (static_cast<uint64_t>(REF_TYPE_PATH) << 32) | 1u);
  RValue px, py, ps;
  RValue_InitReal(&px, 30);
  RValue_InitReal(&py, 40);
  RValue_InitReal(&ps, 100);
  Value ignored;
  RValue zero;
  RValue_InitReal(&zero, 0);
  CallBuiltin(&ignored, "path_add_point", {result.v, zero, zero, ps});
  CallBuiltin(&ignored, "path_add_point", {result.v, px, py, ps});
  Value length;
  CallBuiltin(&length, "path_get_length", {result.v});
  EXPECT_FLOAT_EQ(static_cast<float>(length.v.val), 100.0f);  // closed by default
}

class PathLoadTest : public GameTest {};

// PATH and TMLN as the writer lays them out, through the reader's second
// walk and the registered owners.
TEST_F(PathLoadTest, WrittenPathsAndTimelinesLoadBack) {
  datafile::DataFileWriter w;
  datafile::Bytecode body;
  body.Exit();
  uint32_t code = w.AddCode("qtx_Timeline_tl_a_10", body);
  datafile::PathDesc line{"pth_line"};
  line.points = {{0, 0, 100}, {30, 40, 50}};
  datafile::PathDesc smooth{"pth_smooth"};
  smooth.kind = 1;
  smooth.closed = true;
  smooth.precision = 12;  // kept unclamped
  smooth.points = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}};
  datafile::AddPaths(w, {line, std::nullopt, smooth});
  datafile::TimelineDesc a{"tl_a"};
  a.moments = {{10, static_cast<int32_t>(code)}, {25, -1}, {40, -1, false}};
  datafile::AddTimelines(w, {std::nullopt, a});
  std::vector<uint8_t> image = w.Build();

  ASSERT_TRUE(GameTest::LoadFromData(image));

  ASSERT_EQ(Path_GetCount(), 3);
  EXPECT_FALSE(Path_Exists(1));
  EXPECT_STREQ(Path_GetName(0), "pth_line");
  EXPECT_EQ(Path_Find("pth_smooth"), 2);
  CPath* l = Path_GetByIndex(0);
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(l->IsClosed());
  EXPECT_FLOAT_EQ(l->GetLength(), 50.0f);
  EXPECT_FLOAT_EQ(l->GetSpeedAt(0.5f), 75.0f);
  CPath* s = Path_GetByIndex(2);
  EXPECT_EQ(s->GetKind(), 1);
  EXPECT_TRUE(s->IsClosed());
  EXPECT_EQ(s->GetPrecision(), 12);
  EXPECT_GT(s->GetLength(), 0.0f);
  EXPECT_NE(g_RunHooks.AdvancePath, nullptr);

  ASSERT_EQ(TimeLine_GetCount(), 2);
  EXPECT_FALSE(TimeLine_Exists(0));
  EXPECT_EQ(TimeLine_Find("tl_a"), 1);
  CTimeLine* t = TimeLine_GetByIndex(1);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->GetMomentCount(), 3);
  EXPECT_EQ(t->GetMomentTime(1), 25);
  CEvent* first = TimeLineEntry_Event(t->GetMomentEntry(0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->m_pCode, nullptr);
  ASSERT_NE(TimeLineEntry_Event(t->GetMomentEntry(1)), nullptr);
  EXPECT_EQ(TimeLineEntry_Event(t->GetMomentEntry(1))->m_pCode, nullptr);
  ASSERT_NE(TimeLineEntry_Event(t->GetMomentEntry(2)), nullptr);
  EXPECT_EQ(TimeLineEntry_Event(t->GetMomentEntry(2))->m_pCode, nullptr);

  // Deleting a loaded timeline leaves the file's text alone.
  const char* name = TimeLine_GetName(1);
  EXPECT_TRUE(TimeLine_Delete(1));
  EXPECT_STREQ(name, "tl_a");
  EXPECT_STREQ(TimeLine_GetName(1), "<undefined>");
  EXPECT_EQ(TimeLine_Add(), 2);

  // Shutdown frees the tables through the owners' resets.
  GameData_Free();
  EXPECT_EQ(Path_GetCount(), 0);
  EXPECT_EQ(TimeLine_GetCount(), 0);
}

// Names whose text runs to the end of the file without its terminator are
// not taken.
TEST_F(PathLoadTest, NamesThatDoNotEndInsideTheFileAreLeftOut) {
  datafile::DataFileWriter w;
  datafile::PathDesc line{"pth_line"};
  line.points = {{0, 0, 100}, {30, 40, 50}};
  datafile::AddPaths(w, {line});
  datafile::TimelineDesc a{"tl_a"};
  a.moments = {{10, -1}};
  datafile::AddTimelines(w, {a});
  datafile::FileLayout layout;
  std::vector<uint8_t> image = w.Build(layout);
  // Three letters at the end of the last chunk; both names point at them.
  const datafile::FileLayout::Placed& last = layout.chunks.back();
  uint32_t grown = last.size + 3;
  memcpy(&image[last.headerOffset + 4], &grown, 4);
  image.insert(image.end(), {'x', 'y', 'z'});
  uint32_t form = static_cast<uint32_t>(image.size() - 8);
  memcpy(&image[4], &form, 4);
  const uint32_t letters = static_cast<uint32_t>(image.size() - 3);
  for (uint32_t id : {datafile::ChunkId("PATH"), datafile::ChunkId("TMLN")}) {
    uint32_t record;
    memcpy(&record, &image[layout.Find(id)->dataOffset + 4], 4);
    memcpy(&image[record], &letters, 4);
  }

  ASSERT_TRUE(GameTest::LoadFromData(image));
  ASSERT_TRUE(Path_Exists(0));
  ASSERT_TRUE(TimeLine_Exists(0));
  EXPECT_STREQ(TimeLine_GetName(0), "<undefined>");
  EXPECT_EQ(TimeLine_Find("xyz"), -1);
}

}  // namespace
