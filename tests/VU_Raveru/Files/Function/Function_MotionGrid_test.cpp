#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_MotionGrid.h"
#include "VU_Raveru/Files/Motion/MotionGrid.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Bool;
using testvalues::Real;
using testvalues::Ref;

class MotionGridBuiltinsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Run_AddBuiltins();
  }
  void TearDown() override {
    MotionGrid_FreeAll();
    Path_FreeAll();
    Function_Free();
    RuntimeTest::TearDown();
  }
  double CallReal(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    return RValue_Kind(&r.v) == VALUE_REAL ? r->val : -999;
  }
  bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MotionGridBuiltinsTest, ScriptsBuildAGridAndFindAPath) {
  const double grid = CallReal("mp_grid_create", {Real(0), Real(0), Real(3), Real(3), Real(16), Real(16)});
  CallReal("mp_grid_add_rectangle", {Real(grid), Real(0), Real(16), Real(31), Real(31)});
  EXPECT_EQ(CallReal("mp_grid_get_cell", {Real(grid), Real(1), Real(1)}), -1.0);
  EXPECT_EQ(CallReal("mp_grid_get_cell", {Real(grid), Real(5), Real(1)}), -1.0);
  const int32_t path = Path_Add();
  EXPECT_EQ(CallReal("mp_grid_path", {Real(grid), Ref(REF_TYPE_PATH, path), Real(8), Real(8), Real(8), Real(40), Bool(false)}),
            1.0);
  // Round the blocked middle row on its right.
  EXPECT_EQ(Path_GetByIndex(path)->GetPointCount(), 7);
  EXPECT_EQ(Path_GetByIndex(path)->GetPoint(3).x, 40.0f);
  Reports().clear();
  EXPECT_EQ(CallReal("mp_grid_path", {Real(grid), Real(path + 5), Real(8), Real(8), Real(8), Real(40), Bool(false)}),
            -999);
  EXPECT_TRUE(Reported("Trying to assign to a non-existing path."));
  CallReal("mp_grid_clear_cell", {Real(grid), Real(1), Real(1)});
  EXPECT_EQ(CallReal("mp_grid_get_cell", {Real(grid), Real(1), Real(1)}), 0.0);
  CallReal("mp_grid_destroy", {Real(grid)});
  EXPECT_EQ(CallReal("mp_grid_get_cell", {Real(grid), Real(0), Real(0)}), -1.0);
}

TEST_F(MotionGridBuiltinsTest, ConversionsWithDsGrids) {
  const int32_t grid = MotionGrid_Create(0, 0, 3, 2, 8, 8);
  MotionGrid_AddCell(grid, 2, 1);
  const int32_t ds = DsGrid_Create(3, 2);
  CallReal("mp_grid_to_ds_grid", {Real(grid), Ref(REFTYPE_DS_GRID, ds)});
  EXPECT_EQ(DsGrid_Get(ds)->Cell(2, 1)->val, -1.0);
  EXPECT_EQ(DsGrid_Get(ds)->Cell(0, 0)->val, 0.0);
  // A ds_grid of another size: reported, nothing changed.
  const int32_t small = DsGrid_Create(2, 2);
  Reports().clear();
  CallReal("mp_grid_to_ds_grid", {Real(grid), Real(small)});
  EXPECT_TRUE(Reported("Error, grid sizes do not match (mp_grid_to_ds_grid) "));
  // Registered with one argument; a call with one is refused, not read past.
  Reports().clear();
  CallReal("mp_grid_to_ds_grid", {Real(grid)});
  EXPECT_TRUE(Reported("mp_grid_to_ds_grid"));
  Reports().clear();
  MotionGrid_ToDsGrid(grid + 1, ds);
  EXPECT_TRUE(Reported("Invalid source or destination grid"));

  // Back: any non-zero value forbids its cell; NaN too.
  RValue v;
  RValue_InitReal(&v, 5);
  DsGrid_Get(ds)->Store(DsGrid_Get(ds)->Cell(0, 0), &v);
  RValue_InitReal(&v, 0.0 / 0.0);
  DsGrid_Get(ds)->Store(DsGrid_Get(ds)->Cell(1, 0), &v);
  RValue_InitReal(&v, 0);
  DsGrid_Get(ds)->Store(DsGrid_Get(ds)->Cell(2, 1), &v);
  EXPECT_TRUE(MotionGrid_FromDsGrid(grid, ds, nullptr, nullptr, nullptr));
  EXPECT_EQ(MotionGrid_GetCell(grid, 0, 0), -1);
  EXPECT_EQ(MotionGrid_GetCell(grid, 1, 0), -1);
  EXPECT_EQ(MotionGrid_GetCell(grid, 2, 1), 0);
  Reports().clear();
  EXPECT_FALSE(MotionGrid_FromDsGrid(grid, small, nullptr, nullptr, nullptr));
  EXPECT_TRUE(Reported("ds_grid_to_mp_grid :: Error, grid sizes do not match"));
  DsGrid_DestroyIndex(ds);
  DsGrid_DestroyIndex(small);
}

}  // namespace
