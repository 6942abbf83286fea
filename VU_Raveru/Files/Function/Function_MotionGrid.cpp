#include "VU_Raveru/Files/Function/Function_MotionGrid.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Motion/MotionGrid.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Path/Path_Main.h"

namespace {
constexpr uint32_t kNotLive = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;

int32_t DsGridArgument(RValue* args, int index) { return BuiltinArg_GetRefIndex(args, index, REFTYPE_DS_GRID, true); }

int32_t Int(RValue* args, int index) { return BuiltinArg_GetInt32(args, index); }

// A filled rectangle in one colour (the alpha of the draw colour) at the
// drawing depth: two triangles of the draw batch.
void FillRectangle(float x1, float y1, float x2, float y2, uint32_t rgb) {
  auto* v = static_cast<LineVertex*>(
      VertexBuilder_AllocVerts(PR_TRIANGLELIST, GR_Draw_LineTexture(), sizeof(LineVertex), 6));
  if (!v) return;
  const float z = GR_Draw_Get_Depth();
  const uint32_t colour = (GR_Draw_Get_Colour() & 0xff000000u) | (rgb & 0xffffffu);
  const float xs[6] = {x1, x2, x2, x2, x1, x1}, ys[6] = {y1, y1, y2, y2, y2, y1};
  for (int i = 0; i < 6; ++i) v[i] = LineVertex{xs[i], ys[i], z, colour};
}
}  // namespace

bool MotionGrid_ToDsGrid(int32_t motionGrid, int32_t dsGrid) {
  CGrid* grid = MotionGrid_Get(motionGrid);
  CDS_Grid* ds = DsGrid_Get(dsGrid);
  if (!grid || !ds) {
    Error_Report("Invalid source or destination grid");
    return false;
  }
  if (ds->m_width != grid->m_hcells || ds->m_height != grid->m_vcells || !ds->m_pCells || !grid->m_pCells) {
    Error_Report("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    return false;
  }
  for (int32_t h = 0; h < grid->m_hcells; ++h)
    for (int32_t v = 0; v < grid->m_vcells; ++v) {
      RValue value;
      RValue_InitReal(&value, grid->Cell(h, v));
      ds->Store(ds->Cell(h, v), &value);
    }
  return true;
}

bool MotionGrid_FromDsGrid(int32_t motionGrid, int32_t dsGrid, const RValue* function, CInstance* self,
                           CInstance* other) {
  CGrid* grid = MotionGrid_Get(motionGrid);
  CDS_Grid* ds = DsGrid_Get(dsGrid);
  if (!grid || !ds) {
    Error_Report("ds_grid_to_mp_grid :: Invalid source or destination grid");
    return false;
  }
  if (ds->m_width != grid->m_hcells || ds->m_height != grid->m_vcells || !ds->m_pCells || !grid->m_pCells) {
    Error_Report("ds_grid_to_mp_grid :: Error, grid sizes do not match");
    return false;
  }
  for (int32_t v = 0; v < grid->m_vcells; ++v)
    for (int32_t h = 0; h < grid->m_hcells; ++h) {
      bool forbidden;
      if (function) {
        RValue call[3];
        RValue_CopyConstruct(&call[0], ds->Cell(h, v));
        RValue_InitReal(&call[1], h);
        RValue_InitReal(&call[2], v);
        RValue result;
        RValue_InitUndefined(&result);
        result.flags = 0;
        Method_CallIfMethod(self, other, function, 3, call, &result);
        forbidden = RValue_ToBool(&result);
        RValue_Destroy(&result);
        RValue_Destroy(&call[0]);
      } else {
        const double value = RValue_ToReal(ds->Cell(h, v));
        forbidden = value != 0.0;  // NaN included
      }
      grid->Cell(h, v) = forbidden ? MOTIONGRID_FORBIDDEN : MOTIONGRID_FREE;
    }
  return true;
}

BUILTIN(F_MpGridCreate) {
  RValue_AssignReal(result, MotionGrid_Create(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3), Int(args, 4),
                                              Int(args, 5)));
}

BUILTIN(F_MpGridDestroy) { MotionGrid_Destroy(Int(args, 0)); }

BUILTIN(F_MpGridClearAll) { MotionGrid_ClearAll(Int(args, 0)); }

BUILTIN(F_MpGridClearCell) {
  MotionGrid_ClearCell(Int(args, 0), Int(args, 1), Int(args, 2));
}

BUILTIN(F_MpGridClearRectangle) {
  MotionGrid_ClearRectangle(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3), Int(args, 4));
}

BUILTIN(F_MpGridAddCell) {
  MotionGrid_AddCell(Int(args, 0), Int(args, 1), Int(args, 2));
}

BUILTIN(F_MpGridGetCell) {
  RValue_AssignReal(result, MotionGrid_GetCell(Int(args, 0), Int(args, 1), Int(args, 2)));
}

BUILTIN(F_MpGridAddRectangle) {
  MotionGrid_AddRectangle(Int(args, 0), Int(args, 1), Int(args, 2), Int(args, 3), Int(args, 4));
}

BUILTIN(F_MpGridAddInstances) {
  const int32_t grid = Int(args, 0), target = Int(args, 1);
  const bool precise = BuiltinArg_GetBool(args, 2);
  if (!MotionGrid_Get(grid)) return;
  InstanceIterator it;
  for (it.Begin(target, self, other, false); XevObjectBase* o = it.Current(); it.Advance()) {
    if (o->m_kind != OBJECT_KIND_INSTANCE) continue;
    CInstance* inst = static_cast<CInstance*>(o);
    if (!(inst->m_instFlags & kNotLive)) MotionGrid_AddInstance(grid, inst, precise);
  }
}

BUILTIN(F_MpGridPath) {
  const int32_t grid = Int(args, 0);
  const int32_t pathIndex = BuiltinArg_GetRefIndex(args, 1, REF_TYPE_PATH, true);
  const int32_t x1 = Int(args, 2), y1 = Int(args, 3), x2 = Int(args, 4), y2 = Int(args, 5);
  const bool diagonals = BuiltinArg_GetBool(args, 6);
  if (!Path_Exists(pathIndex)) {
    Error_Report("Trying to assign to a non-existing path.");
    return;
  }
  bool found = MotionGrid_Path(grid, Path_GetByIndex(pathIndex), x1, y1, x2, y2, diagonals);
  RValue_AssignReal(result, found ? 1.0 : 0.0);
}

BUILTIN(F_MpGridDraw) {
  CGrid* grid = MotionGrid_Get(Int(args, 0));
  if (!grid || !grid->m_pCells) return;
  for (int32_t h = 0; h < grid->m_hcells; ++h)
    for (int32_t v = 0; v < grid->m_vcells; ++v) {
      const float x1 = static_cast<float>(grid->m_left + grid->m_cellWidth * h);
      const float y1 = static_cast<float>(grid->m_top + grid->m_cellHeight * v);
      FillRectangle(x1, y1, x1 + static_cast<float>(grid->m_cellWidth), y1 + static_cast<float>(grid->m_cellHeight),
                    grid->Cell(h, v) == MOTIONGRID_FORBIDDEN ? 0x0000ffu : 0x008000u);
    }
}

// Registered with one argument but it reads two: a call that passes only
// one is refused rather than read past its arguments.
BUILTIN(F_MpGridToDsGrid) {
  if (argc < 2) {
    Error_Report("mp_grid_to_ds_grid :: needs the motion grid and the ds_grid");
    return;
  }
  MotionGrid_ToDsGrid(Int(args, 0), DsGridArgument(args, 1));
}
