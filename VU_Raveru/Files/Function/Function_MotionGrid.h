// The motion grid builtins (mp_grid_*) over the grid table of
// Files/Motion, and the conversions between motion grids and ds_grids.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

// Copies the motion grid's cells into the ds_grid as reals; false after a
// report when either grid is missing or the sizes differ.
bool MotionGrid_ToDsGrid(int32_t motionGrid, int32_t dsGrid);
// Marks the motion grid's cells from the ds_grid: forbidden where the
// value is not 0, or, with a function (a method value; null for none),
// where function(value, h, v) is true. False after a report when either
// grid is missing or the sizes differ.
bool MotionGrid_FromDsGrid(int32_t motionGrid, int32_t dsGrid, const RValue* function, CInstance* self,
                           CInstance* other);

BUILTIN(F_MpGridCreate);
BUILTIN(F_MpGridDestroy);
BUILTIN(F_MpGridClearAll);
BUILTIN(F_MpGridClearCell);
BUILTIN(F_MpGridClearRectangle);
BUILTIN(F_MpGridAddCell);
BUILTIN(F_MpGridGetCell);
BUILTIN(F_MpGridAddRectangle);
BUILTIN(F_MpGridAddInstances);
BUILTIN(F_MpGridPath);
BUILTIN(F_MpGridDraw);
BUILTIN(F_MpGridToDsGrid);
