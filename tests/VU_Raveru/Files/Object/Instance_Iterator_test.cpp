#include <vector>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "support/Runtime.h"

namespace {

class InstanceIteratorTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Object_Init();
    InstanceLists_Reset();
    m_room = new CRoom();
    g_pCurrentRoom = m_room;
    Object_Add(1, "parent", 0, -1);
    Object_Add(2, "child", 0, 1);
    Object_Add(3, "other", 0, -1);
  }
  void TearDown() override {
    g_pCurrentRoom = nullptr;
    delete m_room;
    InstanceLists_Reset();
    Object_FreeAll();
    RuntimeTest::TearDown();
  }
  static CInstance* Make(int32_t id, int32_t objectIndex) {
    CInstance* inst = new CInstance(0, 0, id, objectIndex, true);
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    return inst;
  }
  static std::vector<XevObjectBase*> Walk(int32_t target, XevObjectBase* self, XevObjectBase* other,
                                          bool includeDeactivated) {
    std::vector<XevObjectBase*> seen;
    InstanceIterator it;
    it.Begin(target, self, other, includeDeactivated);
    for (XevObjectBase* o = it.Current(); o && seen.size() < 100; it.Advance(), o = it.Current()) seen.push_back(o);
    return seen;
  }
  static std::vector<int32_t> Ids(int32_t target, bool includeDeactivated = false) {
    std::vector<int32_t> ids;
    for (XevObjectBase* o : Walk(target, nullptr, nullptr, includeDeactivated))
      ids.push_back(static_cast<CInstance*>(o)->i_id);
    return ids;
  }
  CRoom* m_room = nullptr;
};

// Online play replays the same walks on every machine: the order is part
// of the behaviour.
TEST_F(InstanceIteratorTest, TheOrderIsTheOrderOfTheLists) {
  // Joined out of id order, mixing objects.
  Make(100005, 2);
  Make(100002, 1);
  Make(100009, 3);
  Make(100001, 2);
  Make(100007, 1);
  EXPECT_EQ(Ids(-3), (std::vector<int32_t>{100005, 100002, 100009, 100001, 100007}));
  // An object: the family list in joining order, descendants included.
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{100005, 100002, 100001, 100007}));
  EXPECT_EQ(Ids(2), (std::vector<int32_t>{100005, 100001}));
  EXPECT_EQ(Ids(3), (std::vector<int32_t>{100009}));
  // Leaving and rejoining moves an instance to the end.
  CInstance* first = InstanceIdMap_Find(100005);
  first->m_pObject->RemoveInstance(first);
  first->m_pObject->AddInstance(first);
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{100002, 100001, 100007, 100005}));
  // Ids, single targets, and the values that name nothing.
  EXPECT_EQ(Ids(100009), (std::vector<int32_t>{100009}));
  EXPECT_TRUE(Ids(100010).empty());
  EXPECT_TRUE(Ids(-4).empty());
  EXPECT_TRUE(Ids(-7).empty());
  EXPECT_TRUE(Ids(42).empty());
  XevObjectBase* str = NewStruct();
  EXPECT_EQ(Walk(-1, str, first, false), (std::vector<XevObjectBase*>{str}));
  EXPECT_EQ(Walk(-2, str, first, false), (std::vector<XevObjectBase*>{first}));
  EXPECT_EQ(Walk(-5, str, first, false), (std::vector<XevObjectBase*>{g_pGlobalObject}));
  // Without a room, -3 yields nothing.
  g_pCurrentRoom = nullptr;
  EXPECT_TRUE(Ids(-3).empty());
}

TEST_F(InstanceIteratorTest, ChangedActivatedAndDeactivatedInstancesFollowTheFamilyList) {
  CInstance* own = Make(100001, 1);
  // Changed this frame to a child of the target, not yet in its lists.
  CInstance* changed = new CInstance(0, 0, 100002, 3, true);
  changed->m_pObject->RemoveInstance(changed);
  changed->i_objectIndex = 2;
  changed->m_pObject = Object_Find(2);
  ChangedObject_Add(changed);
  CInstance* changedElsewhere = new CInstance(0, 0, 100003, 3, false);
  ChangedObject_Add(changedElsewhere);
  // Activated this frame, still in the deactivated list.
  CInstance* activated = new CInstance(0, 0, 100004, 1, false);
  RoomDeactivated_Add(activated);
  ActivatedInstances_Insert(activated);
  // Activation changed, but already moved back: not yielded here.
  CInstance* moved = new CInstance(0, 0, 100005, 1, false);
  ActivatedInstances_Insert(moved);
  // Deactivated, for the include flag only.
  CInstance* off = new CInstance(0, 0, 100006, 2, false);
  off->m_instFlags |= INSTFLAG_DEACTIVATED;
  RoomDeactivated_Add(off);
  CInstance* offElsewhere = new CInstance(0, 0, 100007, 3, false);
  RoomDeactivated_Add(offElsewhere);

  EXPECT_EQ(Ids(1), (std::vector<int32_t>{100001, 100002, 100004}));
  EXPECT_EQ(Ids(1, true), (std::vector<int32_t>{100001, 100002, 100004, 100004, 100006}));
  EXPECT_EQ(Ids(2, true), (std::vector<int32_t>{100002, 100006}));
  // An object without instances of its own still finds the others.
  own->m_pObject->RemoveInstance(own);
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{100002, 100004}));
  // Target -3 walks the active list only.
  EXPECT_EQ(Ids(-3, true), (std::vector<int32_t>{100001}));
  ChangedObject_Clear();
  ActivatedInstances_Clear();
  EXPECT_TRUE(Ids(2).empty());
}

}  // namespace
