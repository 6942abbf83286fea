// The motion grid builtins (mp_grid_*) over the grid table of
// Files/Motion, and the conversions between motion grids and ds_grids.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

// Copies the motion grid's cells into the ds_grid as reals; false after a
// report when either grid is missing or the sizes differ.
bool MotionGrid_ToDsGrid(int32_t motionGrid, int32_t dsGrid);
// Marks the motion grid's cells from the ds_grid: forbidden where the
// value is not 0, or, with a function (a method value; null for none),
// where function(value, h, v) is true. False after a report when either
// grid is missing or the sizes differ.
bool MotionGrid_FromDsGrid(int32_t motionGrid, int32_t dsGrid, const RValue* function, CInstance* self,
                           CInstance* other);

void F_MpGridCreate(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridDestroy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridClearAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridClearCell(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridClearRectangle(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridAddCell(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridGetCell(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridAddRectangle(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridAddInstances(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridPath(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridDraw(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MpGridToDsGrid(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
