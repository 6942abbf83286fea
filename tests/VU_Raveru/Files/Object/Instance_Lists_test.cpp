#include <vector>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "support/Runtime.h"

namespace {

class InstanceListsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Object_ResetTable();
    InstanceLists_Reset();
  }

  // Made, entered in the id map, the room list and the secondary array.
  static CInstance* Make(int32_t id, int32_t objectIndex) {
    CInstance* inst = new CInstance(0, 0, id, objectIndex, true);
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    InstanceArray_Add(inst);
    return inst;
  }

};

TEST_F(InstanceListsTest, ParentsLinkWhicheverRecordComesFirst) {
  // The child is entered before its parent.
  CObject* child = Object_Add(2, "obj_child", 0, 1);
  CObject* parent = Object_Add(1, "obj_parent", 0, 0);
  CObject* root = Object_Add(0, "obj_root", 0, -1);
  EXPECT_EQ(Object_Find(2), child);
  EXPECT_EQ(child->m_pParent, parent);
  EXPECT_EQ(parent->m_pParent, root);
  EXPECT_TRUE(child->IsDescendantOf(0));
  EXPECT_TRUE(child->IsDescendantOf(2));
  EXPECT_FALSE(parent->IsDescendantOf(2));
  EXPECT_STREQ(Object_FindName(1), "obj_parent");
  EXPECT_EQ(Object_Find(7), nullptr);
  EXPECT_EQ(Object_FindName(7), nullptr);
}

TEST_F(InstanceListsTest, AParentThatLeadsBackToTheObjectIsNotLinked) {
  CObject* a = Object_Add(1, "a", 0, 2);
  CObject* b = Object_Add(2, "b", 0, 1);
  // b became a's child; a cannot become b's child as well.
  EXPECT_EQ(b->m_pParent, a);
  EXPECT_EQ(a->m_pParent, nullptr);
  EXPECT_FALSE(a->IsDescendantOf(2));
  EXPECT_TRUE(b->IsDescendantOf(1));
  // The instance lists end at the root instead of running round.
  CInstance* inst = new CInstance(0, 0, 100001, 2, true);
  EXPECT_EQ(a->m_familyInstances.m_count, 1);
  EXPECT_EQ(b->m_ownInstances.m_count, 1);
  delete inst;
  EXPECT_EQ(a->m_familyInstances.m_count, 0);
}

TEST_F(InstanceListsTest, SetObjectIndexJoinsAndLeavesTheListsOfTheObjectAndItsAncestors) {
  CObject* parent = Object_Add(1, "parent", 0, -1);
  CObject* child = Object_Add(2, "child", 0, 1);
  CObject* other = Object_Add(3, "other", 0, -1);
  CInstance* inst = new CInstance(0, 0, 100001, 2, true);
  EXPECT_EQ(inst->m_pObject, child);
  EXPECT_TRUE(child->m_familyInstances.Contains(inst));
  EXPECT_TRUE(parent->m_familyInstances.Contains(inst));
  inst->SetObjectIndex(3, true);
  EXPECT_FALSE(child->m_familyInstances.Contains(inst));
  EXPECT_FALSE(parent->m_familyInstances.Contains(inst));
  EXPECT_TRUE(other->m_familyInstances.Contains(inst));
  // Without the join flag the instance stays out of the lists.
  CInstance* loose = new CInstance(0, 0, 100002, 3, false);
  EXPECT_EQ(loose->m_pObject, other);
  EXPECT_FALSE(other->m_familyInstances.Contains(loose));
}

TEST_F(InstanceListsTest, DeletingAnInstanceTakesItOutOfEveryList) {
  CObject* object = Object_Add(1, "o", 0, -1);
  CInstance* inst = Make(100005, 1);
  InstanceCreated_Add(inst);
  delete inst;
  EXPECT_EQ(object->m_familyInstances.m_count, 0);
  EXPECT_EQ(InstanceIdMap_Find(100005), nullptr);
  EXPECT_EQ(RoomList_First(), nullptr);
  EXPECT_EQ(InstanceLists_FirstOfObject(1), nullptr);
}

TEST_F(InstanceListsTest, LookupsSkipInstancesByTheirFlags) {
  Object_Add(1, "o", 0, -1);
  CInstance* destroyed = Make(100001, 1);
  CInstance* deactivated = Make(100002, 1);
  CInstance* marked = Make(100003, 1);
  CInstance* live = Make(100004, 1);
  destroyed->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  deactivated->m_instFlags |= INSTFLAG_DEACTIVATED;
  marked->m_instFlags |= INSTFLAG_DESTROY_DEFERRED;
  EXPECT_EQ(InstanceLists_FirstOfObject(1), live);
  EXPECT_EQ(RoomList_FirstPresent(), live);
  // Lookups by id reject destroyed and marked instances only.
  EXPECT_EQ(Instance_FindById(100001), nullptr);
  EXPECT_EQ(Instance_FindById(100002), deactivated);
  EXPECT_EQ(Instance_FindById(100003), nullptr);
  EXPECT_EQ(InstanceIdMap_Find(100001), destroyed);
  InstanceSet all;
  InstanceLists_CollectRoom(&all);
  ASSERT_EQ(all.m_count, 1);
  EXPECT_EQ(all.m_pItems[0], live);
}

TEST_F(InstanceListsTest, ObjectSearchesFindDescendantsInTheFurtherListsOnce) {
  Object_Add(1, "parent", 0, -1);
  Object_Add(2, "child", 0, 1);
  Object_Add(3, "unrelated", 0, -1);
  CInstance* own = Make(100001, 1);
  // Not joined to the object lists: only the further lists know them.
  CInstance* inArray = new CInstance(0, 0, 100002, 2, false);
  InstanceArray_Add(inArray);
  CInstance* created = new CInstance(0, 0, 100003, 2, false);
  InstanceCreated_Add(created);
  InstanceArray_Add(own);
  InstanceCreated_Add(own);
  Make(100004, 3);

  InstanceSet found;
  InstanceLists_CollectObject(1, INSTLISTS_ALL, &found);
  ASSERT_EQ(found.m_count, 3);
  EXPECT_EQ(found.m_pItems[0], own);
  EXPECT_EQ(found.m_pItems[1], inArray);
  EXPECT_EQ(found.m_pItems[2], created);

  InstanceSet arrayOnly;
  InstanceLists_CollectObject(1, INSTLISTS_ARRAY, &arrayOnly);
  EXPECT_EQ(arrayOnly.m_count, 2);
  EXPECT_FALSE(arrayOnly.Contains(created));

  // The child's own first instance comes from the further lists.
  EXPECT_EQ(InstanceLists_FirstOfObject(2), inArray);
  EXPECT_EQ(InstanceLists_FirstOfObject(99), nullptr);
}

}  // namespace
