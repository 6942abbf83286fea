// Shared data-structure machinery: nested destruction through marks
// (cycles included), the GC proxy, resource counts, ds_exists and folder
// removal.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "DsFixture.h"
#include "VU_Raveru/Files/Function/Function_DS_Folder.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"

namespace {

using namespace testvalues;

class DsTablesTest : public DsTest {
 protected:
  static bool Exists(const RValue& h, int32_t type) { return CallReal("ds_exists", {h, Real(type)}) != 0; }
  // Whether an object is still in the collector's table (for kinds that
  // take no weak references).
  static bool InTable(const XevObjectBase* obj) {
    for (int32_t i = 0; i < g_GCObjectTable.m_capacity; ++i)
      if (g_GCObjectTable.IsOccupied(i) && g_GCObjectTable.m_pObjects[i] == obj) return true;
    return false;
  }
};

TEST_F(DsTablesTest, ClearingAListDestroysMarkedStructuresButDeleteDoesNot) {
  RValue list = NewList(), kept = NewMap(), owned = NewMap();
  Value r;
  Call(r, "ds_list_add", {list, kept, owned});
  Call(r, "ds_list_mark_as_map", {list, Real(0)});
  EXPECT_EQ(r->kind, VALUE_REF);  // a copy without marks
  Call(r, "ds_list_mark_as_map", {list, Real(1)});
  Call(r, "ds_list_mark_as_list", {list, Real(9)});
  EXPECT_EQ(r->val, -1.0);
  Call(r, "ds_list_is_map", {list, Real(1)});
  EXPECT_EQ(r->kind, VALUE_BOOL);
  EXPECT_EQ(r->val, 1.0);

  Call(r, "ds_list_delete", {list, Real(0)});  // released only
  EXPECT_TRUE(Exists(kept, DS_TYPE_MAP));
  Call(r, "ds_list_clear", {list});
  EXPECT_FALSE(Exists(owned, DS_TYPE_MAP));
  EXPECT_TRUE(Exists(list, DS_TYPE_LIST));
  RValue reuse = NewMap();
  EXPECT_EQ(IndexOf(reuse), IndexOf(owned));
}

TEST_F(DsTablesTest, BothMarksCountAsAMap) {
  RValue list = NewList(), map = NewMap(), other = NewList();
  Value r;
  Call(r, "ds_list_add", {list, Real(IndexOf(map))});
  Call(r, "ds_list_mark_as_list", {list, Real(0)});
  Call(r, "ds_list_mark_as_map", {list, Real(0)});
  Call(r, "ds_list_is_list", {list, Real(0)});
  EXPECT_EQ(r->val, 1.0);
  Call(r, "ds_list_destroy", {list});
  EXPECT_FALSE(Exists(map, DS_TYPE_MAP));
  EXPECT_TRUE(Exists(other, DS_TYPE_LIST));  // the same index as a list is left alone
}

TEST_F(DsTablesTest, MarkedCyclesAreDestroyedOnceEach) {
  RValue a = NewMap(), b = NewList();
  Value r;
  Str key("b");
  Call(r, "ds_map_add_list", {a, key.v, b});
  Call(r, "ds_list_add", {b, a, Real(99)});
  Call(r, "ds_list_mark_as_map", {b, Real(0)});
  Call(r, "ds_list_mark_as_list", {b, Real(1)});  // names no list: ignored
  Call(r, "ds_map_destroy", {a});
  EXPECT_FALSE(Exists(a, DS_TYPE_MAP));
  EXPECT_FALSE(Exists(b, DS_TYPE_LIST));
  EXPECT_TRUE(Reports().empty());

  // Clearing (not destroying) the head of a cycle keeps it alive and empty.
  RValue c = NewMap(), d = NewList();
  Call(r, "ds_map_add_list", {c, key.v, d});
  Call(r, "ds_list_add", {d, c});
  Call(r, "ds_list_mark_as_map", {d, Real(0)});
  Call(r, "ds_map_clear", {c});
  EXPECT_TRUE(Exists(c, DS_TYPE_MAP));
  EXPECT_FALSE(Exists(d, DS_TYPE_LIST));
  EXPECT_EQ(CallReal("ds_map_size", {c}), 0);

  // A map holding itself.
  RValue self = NewMap();
  Call(r, "ds_map_add_map", {self, key.v, self});
  Call(r, "ds_map_destroy", {self});
  EXPECT_FALSE(Exists(self, DS_TYPE_MAP));
}

TEST_F(DsTablesTest, DestroyAllAndResourceCounts) {
  int32_t maxIndex = 7, size = 7;
  EXPECT_EQ(DsList_CountUsed(&maxIndex, &size), 0);
  EXPECT_EQ(maxIndex, -1);
  EXPECT_EQ(size, 0);
  RValue l0 = NewList(), l1 = NewList(), l2 = NewList(), m = NewMap();
  Value r;
  Call(r, "ds_list_destroy", {l2});
  EXPECT_EQ(DsList_CountUsed(&maxIndex, &size), 2);
  EXPECT_EQ(maxIndex, 1);
  EXPECT_EQ(size, 3);
  Call(r, "ds_list_add", {l0, m});
  Call(r, "ds_list_mark_as_map", {l0, Real(0)});
  Call(r, "ds_map_add_list", {m, Real(1), l1});  // l1 reached twice: destroyed once
  g_AsyncLoadMap = IndexOf(m);
  Ds_DestroyAll();
  EXPECT_EQ(g_AsyncLoadMap, -1);  // async_load names no destroyed map
  EXPECT_EQ(DsList_CountUsed(&maxIndex, &size), 0);
  EXPECT_EQ(DsMap_CountUsed(&maxIndex, &size), 0);
  EXPECT_EQ(maxIndex, -1);
  EXPECT_EQ(size, 1);
  EXPECT_FALSE(Exists(l1, DS_TYPE_LIST));
}

TEST_F(DsTablesTest, ExistsChecksTheKindOfAHandle) {
  RValue l = NewList();
  EXPECT_TRUE(Exists(l, DS_TYPE_LIST));
  EXPECT_FALSE(Exists(l, DS_TYPE_MAP));  // a list handle with a map index
  EXPECT_TRUE(CallReal("ds_exists", {Real(0), Real(DS_TYPE_LIST)}) != 0);
  EXPECT_FALSE(CallReal("ds_exists", {Real(0), Real(9)}) != 0);
  EXPECT_FALSE(CallReal("ds_exists", {Undef(), Real(DS_TYPE_LIST)}) != 0);
  EXPECT_FALSE(CallReal("ds_exists", {Real(1), Real(DS_TYPE_LIST)}) != 0);
}

TEST_F(DsTablesTest, TheProxyKeepsHeldObjectsAliveUntilTheStructureLetsGo) {
  RValue list = NewList(), map = NewMap();
  CDS_List* l = DsList_GetByIndex(IndexOf(list));
  EXPECT_EQ(l->m_pProxy, nullptr);
  Value s1, s2, arr;
  RValue_InitObject(&s1.v, NewStruct());
  RValue_InitObject(&s2.v, NewStruct());
  RValue_MakeArray(&arr.v, 1);
  XevObjectBase* inList = s1->pObj;
  XevObjectBase* inMap = s2->pObj;
  XevObjectBase* arrayThing = arr->pArr->m_pThing;
  Value r;
  Call(r, "ds_list_add", {list, s1.v});
  Str k("k");
  Call(r, "ds_map_add", {map, k.v, s2.v});
  Call(r, "ds_map_add", {map, arr.v, Real(1)});  // an array key
  ASSERT_NE(l->m_pProxy, nullptr);
  EXPECT_EQ(l->m_pProxy->m_kind, OBJECT_KIND_CONTAINER);
  EXPECT_EQ(l->m_pProxy->m_dsType, DS_TYPE_LIST);
  EXPECT_EQ(DsMap_GetByIndex(IndexOf(map))->m_pProxy->m_dsType, DS_TYPE_MAP);
  CWeakRef* w1 = Watch(inList);
  CWeakRef* w2 = Watch(inMap);

  // Only the structures refer to them now.
  RValue_Clear(&s1.v);
  RValue_Clear(&s2.v);
  RValue_Clear(&arr.v);
  Collect(4);
  EXPECT_EQ(w1->m_pTarget, inList);
  EXPECT_EQ(w2->m_pTarget, inMap);
  EXPECT_TRUE(InTable(arrayThing));

  DS_GCProxy* proxy = l->m_pProxy;
  Call(r, "ds_list_clear", {list});
  EXPECT_EQ(l->m_pProxy, nullptr);
  EXPECT_EQ(proxy->m_dsType, DS_TYPE_NONE);
  EXPECT_FALSE(g_pGlobalRootContainer->m_pObjects->Contains(proxy));
  Call(r, "ds_map_destroy", {map});
  ASSERT_TRUE(InTable(proxy));
  Collect(4);
  EXPECT_EQ(w1->m_pTarget, nullptr);
  EXPECT_EQ(w2->m_pTarget, nullptr);
  EXPECT_FALSE(InTable(arrayThing));
  EXPECT_FALSE(InTable(proxy));  // the detached proxy went too
}

TEST_F(DsTablesTest, CopyingAListWithAProxyGivesTheCopyOne) {
  RValue a = NewList(), b = NewList();
  Value s, r;
  RValue_InitObject(&s.v, NewStruct());
  XevObjectBase* obj = s->pObj;
  Call(r, "ds_list_add", {a, s.v});
  Call(r, "ds_list_copy", {b, a});
  ASSERT_NE(DsList_GetByIndex(IndexOf(b))->m_pProxy, nullptr);
  CWeakRef* w = Watch(obj);
  RValue_Clear(&s.v);
  Call(r, "ds_list_destroy", {a});
  Collect(4);
  EXPECT_EQ(w->m_pTarget, obj);  // the copy still holds it
}

TEST_F(DsTablesTest, PrecisionIsStoredAsItsMagnitude) {
  EXPECT_EQ(g_DsPrecision, 1e-08);
  EXPECT_EQ(DsPrecision_Set(-0.25), 0.25);
  EXPECT_EQ(g_DsPrecision, 0.25);
}

TEST(DsFolderTest, RemovesATreeWithReadOnlyFilesAndRefusesMissingFolders) {
  char pattern[] = "/tmp/dsfolderXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string root = pattern;
  ASSERT_EQ(mkdir((root + "/sub").c_str(), 0755), 0);
  for (const std::string& f : {root + "/ro.txt", root + "/sub/inner.txt"}) {
    FILE* file = fopen(f.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("x", file);
    fclose(file);
  }
  chmod((root + "/ro.txt").c_str(), 0444);
  EXPECT_NE(Folder_DeleteRecursive(root.c_str()), 0);
  struct stat st;
  EXPECT_NE(stat(root.c_str(), &st), 0);
  EXPECT_EQ(Folder_DeleteRecursive(root.c_str()), 0);
  EXPECT_EQ(Folder_DeleteRecursive(nullptr), 0);
}

}  // namespace
