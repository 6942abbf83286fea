#include "VU_Raveru/Files/Timeline/Timeline.h"

#include <vector>

#include "VU_Raveru/Files/Function/Function_Timeline.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "support/Runtime.h"

namespace {

class TimelineTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    TimeLine_Init();
  }
  void TearDown() override {
    TimeLine_FreeAll();
    RuntimeTest::TearDown();
  }
  static std::vector<int32_t> Times(const CTimeLine& t) {
    std::vector<int32_t> times;
    for (int32_t i = 0; i < t.GetMomentCount(); ++i) times.push_back(t.GetMomentTime(i));
    return times;
  }
  static RValue TimelineRef(int32_t index) {
    RValue v;
    v.kind = VALUE_REF;
    v.flags = 0;
    v.v64 = static_cast<int64_t>((static_cast<uint64_t>(REF_TYPE_TIMELINE) << 32) | static_cast<uint32_t>(index));
    return v;
  }
  static RValue Real(double d) {
    RValue v;
    RValue_InitReal(&v, d);
    return v;
  }
};

TEST_F(TimelineTest, AnEmptyTimelineHasNoMoments) {
  CTimeLine t;
  EXPECT_EQ(t.GetMomentCount(), 0);
  EXPECT_EQ(t.GetMomentTime(-1), 0);
  EXPECT_EQ(t.GetMomentEntry(0), 0u);
  for (double x : {-5.0, 0.0, 12.5}) {
    EXPECT_EQ(t.FirstMomentAtOrAfter(x), 0);
    EXPECT_EQ(t.LastMomentAtOrBefore(x), -1);
  }
  t.DeleteMoment(3);
  EXPECT_EQ(t.GetMomentCount(), 0);
}

TEST_F(TimelineTest, MomentsAreAddedInTimeOrderAndRemovedByTime) {
  CTimeLine t;
  t.AddMomentScript(30, 3);
  t.AddMomentScript(10, 1);
  t.AddMomentScript(20, 2);
  t.AddMomentScript(20, 9);  // a time with a moment: unchanged
  ASSERT_EQ(Times(t), (std::vector<int32_t>{10, 20, 30}));
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(TimeLineEntry_IsScript(t.GetMomentEntry(i)));
    EXPECT_EQ(TimeLineEntry_Script(t.GetMomentEntry(i)), i + 1);
    EXPECT_EQ(TimeLineEntry_Event(t.GetMomentEntry(i)), nullptr);
  }
  EXPECT_EQ(t.FindMoment(20), 1);
  EXPECT_EQ(t.FindMoment(21), -1);

  struct Lookup {
    double x;
    int32_t first, last;
  };
  const Lookup lookups[] = {{5, 0, -1}, {10, 0, 0}, {15, 1, 0}, {30, 2, 2}, {31, 3, 2}, {29.99, 2, 1}};
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.x);
    EXPECT_EQ(t.FirstMomentAtOrAfter(l.x), l.first);
    EXPECT_EQ(t.LastMomentAtOrBefore(l.x), l.last);
  }

  t.DeleteMoment(15);
  t.DeleteMoment(99);
  EXPECT_EQ(t.GetMomentCount(), 3);
  t.DeleteMoment(10);
  ASSERT_EQ(Times(t), (std::vector<int32_t>{20, 30}));
  EXPECT_EQ(TimeLineEntry_Script(t.GetMomentEntry(0)), 2);
  EXPECT_EQ(TimeLineEntry_Script(t.GetMomentEntry(1)), 3);
  t.DeleteMoment(30);
  ASSERT_EQ(Times(t), (std::vector<int32_t>{20}));

  // Negative script indices survive the entry encoding.
  t.AddMomentScript(-4, -7);
  EXPECT_EQ(t.GetMomentTime(0), -4);
  EXPECT_EQ(TimeLineEntry_Script(t.GetMomentEntry(0)), -7);
  t.Clear();
  EXPECT_EQ(t.GetMomentCount(), 0);
}

TEST_F(TimelineTest, SettingAScriptOnAnEventMomentReplacesTheEvent) {
  CTimeLine t;
  t.AddMomentScript(5, 1);
  t.SetMomentScript(5, 100004);
  EXPECT_EQ(TimeLineEntry_Script(t.GetMomentEntry(0)), 100004);
  t.SetMomentScript(6, 2);  // no moment there: nothing
  EXPECT_EQ(t.GetMomentCount(), 1);
}

TEST_F(TimelineTest, TableSlotsStayStableAndNamesFollowOwnership) {
  EXPECT_EQ(TimeLine_Add(), 0);
  EXPECT_EQ(TimeLine_Add(), 1);
  EXPECT_EQ(TimeLine_Add(), 2);
  EXPECT_STREQ(TimeLine_GetName(2), "__newtimeline2");
  EXPECT_TRUE(TimeLine_Delete(2));
  EXPECT_FALSE(TimeLine_Delete(2));
  EXPECT_FALSE(TimeLine_Exists(2));
  EXPECT_EQ(TimeLine_GetByIndex(2), nullptr);
  EXPECT_STREQ(TimeLine_GetName(2), "<undefined>");
  EXPECT_EQ(TimeLine_Add(), 3);
  EXPECT_EQ(TimeLine_GetCount(), 4);
  EXPECT_EQ(TimeLine_CountExisting(), 3);
  EXPECT_EQ(TimeLine_Find("__newtimeline1"), 1);
  EXPECT_EQ(TimeLine_Find("__newtimeline2"), -1);
  std::vector<int32_t> ids;
  TimeLine_CollectIndices(&ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_STREQ(TimeLine_GetName(-1), "<undefined>");

  // Names handed over by the error-context set-up are kept, not copied.
  static const char* const names[] = {"tl_intro", nullptr};
  TimeLine_SetNameTable(names, 2);
  EXPECT_EQ(TimeLine_GetName(0), names[0]);
  EXPECT_FALSE(TimeLine_Exists(1));
}

TEST_F(TimelineTest, BuiltinsEditMomentsThroughReferences) {
  Timeline_AddBuiltins();
  Value ref;
  CallBuiltin(&ref, "timeline_add", {});
  ASSERT_EQ(RValue_Kind(&ref.v), VALUE_REF);
  EXPECT_EQ(static_cast<uint64_t>(ref.v.v64), static_cast<uint64_t>(REF_TYPE_TIMELINE) << 32);

  Value r;
  CallBuiltin(&r, "timeline_max_moment", {ref.v});
  EXPECT_EQ(r.v.val, 0.0);
  CallBuiltin(&r, "timeline_moment_add_script", {ref.v, Real(30), Real(100002)});
  CallBuiltin(&r, "timeline_moment_add_script", {ref.v, Real(10), Real(100001)});
  CallBuiltin(&r, "timeline_moment_add_script", {ref.v, Real(10), Real(100003)});
  CallBuiltin(&r, "timeline_size", {ref.v});
  EXPECT_EQ(r.v.val, 2.0);
  CallBuiltin(&r, "timeline_max_moment", {ref.v});
  EXPECT_EQ(r.v.val, 30.0);
  CTimeLine* t = TimeLine_GetByIndex(0);
  EXPECT_EQ(TimeLineEntry_Script(t->GetMomentEntry(0)), 100003);

  CallBuiltin(&r, "timeline_moment_clear", {ref.v, Real(30)});
  EXPECT_EQ(t->GetMomentCount(), 1);
  CallBuiltin(&r, "timeline_clear", {ref.v});
  EXPECT_EQ(t->GetMomentCount(), 0);

  CallBuiltin(&r, "timeline_delete", {ref.v});
  EXPECT_FALSE(TimeLine_Exists(0));
  Reports().clear();
  CallBuiltin(&r, "timeline_delete", {ref.v});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Trying to delete non-existing timeline.");
  CallBuiltin(&r, "timeline_exists", {TimelineRef(0)});
  EXPECT_EQ(r.v.val, 0.0);
}

// Preparing runs under the timeline event but leaves no timeline behind as
// the current event: a later error outside any event must not name one.
TEST_F(TimelineTest, PrepareGivesBackTheCurrentEventItFound) {
  int32_t a = TimeLine_Add();
  TimeLine_Add();
  TimeLine_GetByIndex(a)->AddMomentScript(7, 1);
  TimeLine_GetByIndex(1)->AddMomentScript(3, 1);
  TimeLine_GetByIndex(1)->AddMomentScript(12, 1);
  g_CurrentEventType = EVENT_TYPE_NONE;
  g_CurrentEventNumber = 0;
  g_CurrentEventObject = -1;
  EXPECT_TRUE(TimeLine_Prepare());
  EXPECT_EQ(g_CurrentEventType, EVENT_TYPE_NONE);
  EXPECT_EQ(g_CurrentEventObject, -1);
  EXPECT_EQ(g_CurrentEventNumber, 0);
}

}  // namespace
