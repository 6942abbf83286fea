#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"

#include <functional>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "support/CompiledGame.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
// What the step event of an instance does this frame (by id).
std::function<void(CInstance*)>& OnStep() {
  static std::function<void(CInstance*)> f;
  return f;
}

void Note(const char* what, CInstance* self) { Events().push_back(std::string(what) + " " + std::to_string(self->i_id)); }

RValue& LogCreate(CInstance* s, CInstance*, RValue& r, int, RValue**) { return Note("create", s), r; }
RValue& LogDestroy(CInstance* s, CInstance*, RValue& r, int, RValue**) { return Note("destroy", s), r; }
RValue& LogCleanUp(CInstance* s, CInstance*, RValue& r, int, RValue**) { return Note("cleanup", s), r; }
RValue& LogStep(CInstance* s, CInstance*, RValue& r, int, RValue**) {
  Note("step", s);
  if (OnStep()) OnStep()(s);
  return r;
}

double Call(CInstance* self, const char* name, std::vector<RValue> values) {
  RValue result;
  RValue_InitUndefined(&result);
  std::vector<RValue*> pointers;
  for (RValue& v : values) pointers.push_back(&v);
  Builtin_CallByIndex(self, self, &result, static_cast<int>(pointers.size()), Function_FindBuiltin(name),
                      pointers.data());
  if (RValue_Kind(&result) == VALUE_REF) return static_cast<int32_t>(result.v64);
  return RValue_Kind(&result) == VALUE_REAL ? result.val : -99999;
}

RValue Num(double d) {
  RValue v;
  RValue_InitReal(&v, d);
  return v;
}

class LifecycleTest : public CompiledGameTest {
 protected:
  void SetUp() override {
    CompiledGameTest::SetUp();
    Events().clear();
    OnStep() = nullptr;
  }
  void TearDown() override {
    OnStep() = nullptr;
    CompiledGameTest::TearDown();
  }

  // obj_a (0) with Create, Destroy, Step and Clean Up; obj_b (1) its child;
  // obj_keep (2) persistent. rm_first: a at (0,0), a at (10,0), b at (20,0),
  // keep at (30,0); rm_second empty.
  // extraOptions: option flags added to the options chunk's defaults.
  bool Start(uint64_t extraOptions = 0) {
    datafile::DataFileWriter w;
    if (extraOptions) w.SetOptions().flags |= extraOptions;
    int32_t create = AddFunction(w, "qtx_Object_obj_a_Create_0", LogCreate);
    int32_t destroy = AddFunction(w, "qtx_Object_obj_a_Destroy_0", LogDestroy);
    int32_t step = AddFunction(w, "qtx_Object_obj_a_Step_0", LogStep);
    int32_t cleanUp = AddFunction(w, "qtx_Object_obj_a_CleanUp_0", LogCleanUp);
    datafile::ObjectDesc a{"obj_a"};
    a.events = {{0, 0, create}, {1, 0, destroy}, {3, 0, step}, {12, 0, cleanUp}};
    datafile::ObjectDesc b{"obj_b"};
    b.parent = 0;
    datafile::ObjectDesc keep{"obj_keep"};
    keep.parent = 0;
    keep.persistent = true;
    datafile::AddObjects(w, {a, b, keep});
    datafile::RoomDesc first{"rm_first"};
    first.instances = {{0, 0, 0, 100000}, {10, 0, 0, 100001}, {20, 0, 1, 100002}, {30, 0, 2, 100003}};
    datafile::RoomDesc second{"rm_second"};
    datafile::AddRooms(w, {first, second});
    w.General().roomOrder = {0, 1};
    EventDispatch_InstallHooks();
    InstanceLifecycle_InstallHooks();
    g_RunHooks.StepPass = [] { PerformEventAll(EVENT_TYPE_STEP, 0); };
    if (!StartFromData(w.Build())) return false;
    InstanceLifecycle_InstallHooks();
    g_RunHooks.StepPass = [] { PerformEventAll(EVENT_TYPE_STEP, 0); };
    Events().clear();
    return true;
  }

  static std::vector<int32_t> RoomIds() {
    std::vector<int32_t> ids;
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) ids.push_back(i->i_id);
    return ids;
  }
};

TEST_F(LifecycleTest, DestroyInAStepIsDeferredToTheEndOfTheFrame) {
  ASSERT_TRUE(Start());
  std::vector<double> seen;
  OnStep() = [&](CInstance* self) {
    if (self->i_id == 100000) {
      Call(self, "instance_destroy", {});
      // Gone for every query at once, still in the room's list.
      seen = {Call(self, "instance_exists", {Num(100000)}), Call(self, "instance_number", {Num(0)}),
              static_cast<double>(RoomIds().size())};
      Call(self, "instance_destroy", {});  // the events run once
    }
  };
  RunFrames(1);
  EXPECT_EQ(seen, (std::vector<double>{0, 3, 4}));
  const std::vector<std::string> expected = {"step 100000", "destroy 100000", "cleanup 100000",
                                             "step 100001", "step 100002",   "step 100003"};
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(RoomIds(), (std::vector<int32_t>{100001, 100002, 100003}));
  EXPECT_EQ(InstanceIdMap_Find(100000), nullptr);
  EXPECT_EQ(g_DestroyedInstanceCount, 0);
  Events().clear();
  OnStep() = nullptr;
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"step 100001", "step 100002", "step 100003"}));
}

TEST_F(LifecycleTest, CreateInsideAnEventRunsItsCreateAtOnceAndJoinsTheTail) {
  ASSERT_TRUE(Start());
  int32_t made = -1;
  OnStep() = [&](CInstance* self) {
    if (self->i_id == 100000 && made < 0)
      made = static_cast<int32_t>(Call(self, "instance_create_depth", {Num(5), Num(6), Num(-10), Num(1)}));
  };
  RunFrames(1);
  ASSERT_GE(made, 100004) << (Reports().empty() ? "" : Reports().back());
  EXPECT_EQ(Events()[0], "step 100000");
  EXPECT_EQ(Events()[1], "create " + std::to_string(made));
  EXPECT_EQ(RoomIds().back(), made);
  CInstance* instance = InstanceIdMap_Find(made);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->depth, -10.0f);
  EXPECT_TRUE(instance->m_instFlags & INSTFLAG_CREATE_STARTED);
  EXPECT_TRUE(instance->m_instFlags & INSTFLAG_ON_LAYER);
  // An object that does not exist: reported, the ref -1.
  EXPECT_EQ(Call(nullptr, "instance_create_depth", {Num(0), Num(0), Num(0), Num(77)}), -1);
  EXPECT_EQ(Reports().back(), "Creating instance for non-existing object: 77");
  EXPECT_EQ(Call(nullptr, "instance_create_layer", {Num(0), Num(0), Num(12345), Num(0)}), -4);
  EXPECT_EQ(Reports().back(), "instance_create_layer :: specified layer (12345) does not exist");
}

TEST_F(LifecycleTest, TearDownRunsCleanUpForWhatGoesWithTheRoom) {
  ASSERT_TRUE(Start());
  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  // The persistent instance goes along without a Clean Up.
  std::vector<std::string> cleanUps;
  for (const std::string& e : Events())
    if (e.rfind("cleanup", 0) == 0) cleanUps.push_back(e);
  EXPECT_EQ(cleanUps, (std::vector<std::string>{"cleanup 100000", "cleanup 100001", "cleanup 100002"}));
  EXPECT_EQ(RoomIds(), (std::vector<int32_t>{100003}));
}

TEST_F(LifecycleTest, DeactivateAndActivateRoundTrip) {
  ASSERT_TRUE(Start());
  Call(nullptr, "instance_deactivate_object", {Num(1)});
  // At once out of the queries, still in the active list until the end of
  // the frame's deferred processing.
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(0)}), 3);
  EXPECT_EQ(Call(nullptr, "instance_exists", {Num(100002)}), 0);
  EXPECT_EQ(RoomIds().size(), 4u);
  Run_ProcessDeferred();
  EXPECT_EQ(RoomIds(), (std::vector<int32_t>{100000, 100001, 100003}));
  CInstance* b = InstanceIdMap_Find(100002);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST);
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(1)}), 0);
  // Deactivated instances get no step.
  RunFrames(1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "step 100002"), 0);
  // Activated again: counted at once, back at the tail after processing.
  Call(nullptr, "instance_activate_object", {Num(1)});
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(1)}), 1);
  Run_ProcessDeferred();
  EXPECT_EQ(RoomIds(), (std::vector<int32_t>{100000, 100001, 100003, 100002}));
  EXPECT_FALSE(b->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST);
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(1)}), 1);
  // Deactivate all but the caller; a second call finds nothing more.
  CInstance* caller = InstanceIdMap_Find(100001);
  RValue yes;
  RValue_InitBool(&yes, true);
  Call(caller, "instance_deactivate_all", {yes});
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(-3)}), 1);
  EXPECT_EQ(Call(nullptr, "instance_find", {Num(0), Num(0)}), 100001);
  Call(nullptr, "instance_activate_all", {Num(3)});
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(-3)}), 4);
}

TEST_F(LifecycleTest, CountFindExistsAndNearestFollowLiveInstances) {
  ASSERT_TRUE(Start());
  InstanceIdMap_Find(100001)->DestroyWithEvents();  // destroyed, not yet removed
  struct Case {
    const char* name;
    std::vector<double> args;
    double expected;
  };
  const Case cases[] = {
      {"instance_number", {-3}, 3},
      {"instance_number", {0}, 3},        // obj_a with its children
      {"instance_number", {1}, 1},
      {"instance_number", {100001}, 0},
      {"instance_number", {99}, 0},
      {"instance_find", {0, 0}, 100000},
      {"instance_find", {0, 1}, 100002},  // the destroyed one is skipped
      {"instance_find", {0, 3}, -4},
      {"instance_find", {0, -1}, -4},
      {"instance_exists", {100000}, 1},
      {"instance_exists", {100001}, 0},
      {"instance_exists", {-4}, 0},
      {"instance_exists", {2}, 1},
      {"instance_nearest", {12, 0, 0}, 100002},  // 100001 is nearer but destroyed
      {"instance_nearest", {15, 0, 0}, 100002},  // a tie goes to the first met... 100000 is 15 away
      {"instance_nearest", {0, 0, 100000}, -4},  // an id gives noone
      {"instance_furthest", {0, 0, -3}, 100003},
      {"instance_id_get", {1}, 100001},          // whatever its state
      {"instance_id_get", {9}, -4},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double d : c.args) args.push_back(Num(d));
    EXPECT_EQ(Call(nullptr, c.name, args), c.expected) << c.name << " " << c.args[0];
  }
  // Ties: (5, 0) lies 5 from 100000 and from nothing else; (25, 0) lies 5
  // from 100002 and 100003, the earlier in the list wins.
  EXPECT_EQ(Call(nullptr, "instance_nearest", {Num(25), Num(0), Num(-3)}), 100002);
  RValue undefined;
  RValue_InitUndefined(&undefined);
  EXPECT_EQ(Call(nullptr, "instance_exists", {undefined}), 0);
}

TEST_F(LifecycleTest, InstanceChangeRunsEventsAndMovesListsLater) {
  // The data file's options allow the deprecated builtins.
  ASSERT_TRUE(Start(datafile::OptionFlag::kInstanceChangeCompat));
  CInstance* a = InstanceIdMap_Find(100000);
  Call(a, "instance_change", {Num(0), Num(1)});  // its own object: nothing
  EXPECT_TRUE(Events().empty());
  Call(a, "instance_change", {Num(1), Num(1)});
  EXPECT_EQ(Events(), (std::vector<std::string>{"destroy 100000", "cleanup 100000", "create 100000"}));
  EXPECT_EQ(a->i_objectIndex, 1);
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(1)}), 2);  // counted through the changed list
  Run_ProcessDeferred();
  EXPECT_EQ(Call(nullptr, "instance_number", {Num(1)}), 2);
  EXPECT_FALSE(Object_Find(0)->m_ownInstances.Contains(a));
  EXPECT_TRUE(Object_Find(1)->m_ownInstances.Contains(a));
}

TEST_F(LifecycleTest, DeprecatedBuiltinsRefusedWithoutTheOption) {
  ASSERT_TRUE(Start());
  CInstance* a = InstanceIdMap_Find(100000);
  Call(a, "instance_change", {Num(1), Num(1)});
  EXPECT_EQ(Reports().back(), "Calling instance_change when it is marked as deprecated");
  EXPECT_EQ(a->i_objectIndex, 0);
  Call(a, "position_change", {Num(0), Num(0), Num(1), Num(1)});
  EXPECT_EQ(Reports().back(), "Calling position_change when it is marked as deprecated");
  EXPECT_EQ(a->i_objectIndex, 0);
}

TEST_F(LifecycleTest, DestroyWithoutEventRunsOnlyCleanUp) {
  ASSERT_TRUE(Start());
  RValue no;
  RValue_InitBool(&no, false);
  Call(nullptr, "instance_destroy", {Num(1), no});
  EXPECT_EQ(Events(), (std::vector<std::string>{"cleanup 100002"}));
  RValue* args[] = {nullptr};
  RValue target = Num(100000);
  args[0] = &target;
  instance_destroy_direct(nullptr, nullptr, 1, args);
  EXPECT_EQ(Events().back(), "cleanup 100000");
  EXPECT_EQ(instance_number_direct(nullptr, nullptr, -3), 2);
}

}  // namespace
