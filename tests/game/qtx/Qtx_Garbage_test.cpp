// Garbage that game code leaves behind: arrays held by dead arrays, freed
// by a full collection whatever order the collector frees them in.
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "game/qtx/Script.h"
#include "support/GameCode.h"

QTX_SCRIPT_FILE(qtx_garbage_test)
QTX_GLOBAL(test_garbage);
QTX_GLOBAL(test_kept);

// Outer arrays made before the arrays they hold, then dropped; one dead
// array holds an array that stays alive.
QTX_SCRIPT(test_drop_nested_arrays) {
  V a = array_create(2);
  a[0] = array_create(1);
  a = 0;
  test_garbage = array_create(2);
  test_garbage[1] = array_create(3);
  test_garbage[1][0] = array_create(1);
  test_garbage = 0;
  test_kept = array_create(1);
  V b = array_create(1);
  b[0] = test_kept;
  b = 0;
  return a;
}

namespace {

class QtxGarbageTest : public GameCodeTest {};

TEST_F(QtxGarbageTest, AFullCollectionFreesArraysHeldByDeadArrays) {
  g_fHeadless = false;  // a full collection does nothing headless
  GC_CollectFull();
  const int32_t before = g_GCObjectTable.m_count;
  Script("test_drop_nested_arrays");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(g_GCObjectTable.m_count, before + 7);
  GC_CollectFull();
  EXPECT_EQ(g_GCObjectTable.m_count, before + 1);  // test_kept
  RValue* kept = g_pGlobalObject->FindOwnVariable(Variable_Find("test_kept"));
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->kind & KIND_MASK, VALUE_ARRAY);
  EXPECT_EQ(kept->pArr->m_refCount, 1);  // the dead array gave its reference back
  // Freed twice over: the collector's own tables are sound after it.
  GC_CollectFull();
  EXPECT_EQ(g_GCObjectTable.m_count, before + 1);
}

}  // namespace
