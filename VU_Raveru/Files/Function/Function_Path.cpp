// Arguments converted, then the path table and CPath.
#include "VU_Raveru/Files/Function/Function_Path.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Path/Path_Main.h"

namespace {

void SetRef(RValue* result, int32_t index) {
  RValue_Release(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REF_TYPE_PATH) << 32) | static_cast<uint32_t>(index));
}

// A path argument: a path reference or number inside the table (reported
// otherwise); an empty slot passes and the builtin finds no path.
int32_t PathIndexArg(RValue* args, int index) {
  return BuiltinArg_GetRefInRange(args, index, REF_TYPE_PATH, Path_GetCount());
}
CPath* PathArg(RValue* args, int index) { return Path_GetByIndex(PathIndexArg(args, index)); }

BUILTIN(F_PathAdd) { SetRef(result, Path_Add()); }

BUILTIN(F_PathDelete) {
  const bool deleted = Path_Delete(PathIndexArg(args, 0));
  if (!deleted) Error_Report("Trying to delete non-existing path.");
  RValue_AssignReal(result, deleted ? 1.0 : 0.0);
}

BUILTIN(F_PathExists) {
  const int32_t index = BuiltinArg_GetRefInRange(args, 0, REF_TYPE_PATH, Path_GetCount(), nullptr, true, true);
  RValue_AssignReal(result, Path_Exists(index) ? 1.0 : 0.0);
}

// A plain number, not a reference.
BUILTIN(F_PathDuplicate) {
  const int32_t index = Path_Duplicate(PathIndexArg(args, 0));
  if (index < 0) Error_Report("Trying to duplicate non-existing path.");
  RValue_AssignReal(result, index >= 0 ? index : 0);
}

BUILTIN(F_PathAssign) {
  const int32_t target = PathIndexArg(args, 0);
  const int32_t source = PathIndexArg(args, 1);
  if (!Path_Assign(target, source)) Error_Report("Error assigning a path.");
}

BUILTIN(F_PathAppend) {
  CPath* path = PathArg(args, 0);
  CPath* appended = PathArg(args, 1);
  if (!path) {
    Error_Report("Appending to non-existing path.");
    return;
  }
  if (!appended) {
    Error_Report("Appending a non-existing path.");
    return;
  }
  path->Append(appended);
}

BUILTIN(F_PathGetName) {
  RValue_SetString(result, Path_GetName(BuiltinArg_GetRefInRange(args, 0, REF_TYPE_PATH, Path_GetCount(), nullptr, true)));
}

// Reads of a path's settings and positions; `missing` for no path.
#define PATH_READ(fn, expr, missing)                                       \
  BUILTIN(fn) {                                                            \
    CPath* path = PathArg(args, 0);                                        \
    RValue_AssignReal(result, path ? static_cast<double>(expr) : missing); \
  }
PATH_READ(F_PathGetLength, path->GetLength(), -1.0)
PATH_READ(F_PathGetKind, path->GetKind(), -1.0)
PATH_READ(F_PathGetClosed, path->IsClosed() ? 1 : 0, 0.0)
PATH_READ(F_PathGetPrecision, path->GetPrecision(), -1.0)
PATH_READ(F_PathGetNumber, path->GetPointCount(), -1.0)
PATH_READ(F_PathGetPointX, path->GetPoint(BuiltinArg_GetInt32(args, 1)).x, -1.0)
PATH_READ(F_PathGetPointY, path->GetPoint(BuiltinArg_GetInt32(args, 1)).y, -1.0)
PATH_READ(F_PathGetPointSpeed, path->GetPoint(BuiltinArg_GetInt32(args, 1)).speed, -1.0)
PATH_READ(F_PathGetX, path->GetXAt(BuiltinArg_GetFloat(args, 1)), -1.0)
PATH_READ(F_PathGetY, path->GetYAt(BuiltinArg_GetFloat(args, 1)), -1.0)
PATH_READ(F_PathGetSpeed, path->GetSpeedAt(BuiltinArg_GetFloat(args, 1)), -1.0)
#undef PATH_READ

#define PATH_EDIT(fn, call)                   \
  BUILTIN(fn) {                               \
    if (CPath* path = PathArg(args, 0)) call; \
  }
PATH_EDIT(F_PathAddPoint, path->AddPoint(BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2),
                                         BuiltinArg_GetFloat(args, 3)))
PATH_EDIT(F_PathInsertPoint, path->InsertPoint(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetFloat(args, 2),
                                               BuiltinArg_GetFloat(args, 3), BuiltinArg_GetFloat(args, 4)))
PATH_EDIT(F_PathChangePoint, path->ChangePoint(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetFloat(args, 2),
                                               BuiltinArg_GetFloat(args, 3), BuiltinArg_GetFloat(args, 4)))
PATH_EDIT(F_PathDeletePoint, path->DeletePoint(BuiltinArg_GetInt32(args, 1)))
PATH_EDIT(F_PathClearPoints, path->Clear())
PATH_EDIT(F_PathSetKind, path->SetKind(BuiltinArg_GetInt32(args, 1)))
PATH_EDIT(F_PathSetClosed, path->SetClosed(BuiltinArg_GetBool(args, 1)))
PATH_EDIT(F_PathSetPrecision, path->SetPrecision(BuiltinArg_GetInt32(args, 1)))
PATH_EDIT(F_PathShift, path->Shift(BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2)))
PATH_EDIT(F_PathFlip, path->Flip())
PATH_EDIT(F_PathMirror, path->Mirror())
PATH_EDIT(F_PathReverse, path->Reverse())
PATH_EDIT(F_PathRotate, path->Rotate(BuiltinArg_GetFloat(args, 1)))
PATH_EDIT(F_PathRescale, path->Scale(BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2)))
#undef PATH_EDIT

BUILTIN(F_DrawPath) {
  int32_t index = BuiltinArg_GetRefIndex(args, 0, REF_TYPE_PATH, true);
  CPath* path = Path_GetByIndex(index);
  if (!path) {
    Error_Report("Trying to drawn non-existing path.");
    return;
  }
  float x = BuiltinArg_GetFloat(args, 1);
  float y = BuiltinArg_GetFloat(args, 2);
  if (BuiltinArg_GetBool(args, 3)) {
    path->Draw(0.0f, 0.0f, true);
  } else {
    path->Draw(x, y, false);
  }
}

}  // namespace

void Path_AddBuiltins() {
  Function_Add("path_add", F_PathAdd, 0);
  Function_Add("path_delete", F_PathDelete, 1);
  Function_Add("path_exists", F_PathExists, 1);
  Function_Add("path_duplicate", F_PathDuplicate, 1);
  Function_Add("path_assign", F_PathAssign, 2);
  Function_Add("path_append", F_PathAppend, 2);
  Function_Add("path_get_name", F_PathGetName, 1);
  Function_Add("path_get_length", F_PathGetLength, 1);
  Function_Add("path_get_kind", F_PathGetKind, 1);
  Function_Add("path_get_closed", F_PathGetClosed, 1);
  Function_Add("path_get_precision", F_PathGetPrecision, 1);
  Function_Add("path_get_number", F_PathGetNumber, 1);
  Function_Add("path_get_point_x", F_PathGetPointX, 2);
  Function_Add("path_get_point_y", F_PathGetPointY, 2);
  Function_Add("path_get_point_speed", F_PathGetPointSpeed, 2);
  Function_Add("path_get_x", F_PathGetX, 2);
  Function_Add("path_get_y", F_PathGetY, 2);
  Function_Add("path_get_speed", F_PathGetSpeed, 2);
  Function_Add("path_add_point", F_PathAddPoint, 4);
  Function_Add("path_insert_point", F_PathInsertPoint, 5);
  Function_Add("path_change_point", F_PathChangePoint, 5);
  Function_Add("path_delete_point", F_PathDeletePoint, 2);
  Function_Add("path_clear_points", F_PathClearPoints, 1);
  Function_Add("path_set_kind", F_PathSetKind, 2);
  Function_Add("path_set_closed", F_PathSetClosed, 2);
  Function_Add("path_set_precision", F_PathSetPrecision, 2);
  Function_Add("path_shift", F_PathShift, 3);
  Function_Add("path_flip", F_PathFlip, 1);
  Function_Add("path_mirror", F_PathMirror, 1);
  Function_Add("path_reverse", F_PathReverse, 1);
  Function_Add("path_rotate", F_PathRotate, 2);
  Function_Add("path_rescale", F_PathRescale, 3);
  Function_Add("draw_path", F_DrawPath, 4);
}
