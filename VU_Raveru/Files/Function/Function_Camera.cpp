#include "VU_Raveru/Files/Function/Function_Camera.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics/Camera.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"

namespace {

CCameraManager& Manager() { return g_CameraManager; }

// The result -1, the count checked; then the camera of argument 0 (none
// for an id that names no camera).
bool Counted(RValue* result, int argc, int wanted, const char* message) {
  RValue_AssignReal(result, -1);
  if (argc == wanted) return true;
  Error_Report("%s", message);
  return false;
}
CCamera* CameraArg(RValue* args) { return Manager().GetCamera(BuiltinArg_GetInt32(args, 0)); }

// A new array of 16 reals.
void MatrixResult(RValue* result, const float m[16]) {
  RValue_Release(result);
  RValue_MakeArray(result, 16);
  for (int i = 0; i < 16; ++i) RValue_InitReal(&result->pArr->m_pItems[i], m[i]);
}
// 16 numbers of an array argument; false when it is not an array of 16.
bool MatrixArg(RValue* args, int index, float out[16], const char* notArray, const char* notSixteen) {
  if ((args[index].kind & KIND_MASK) != VALUE_ARRAY || !args[index].pArr) {
    Error_Report("%s", notArray);
    return false;
  }
  RefArray* a = args[index].pArr;
  if (a->m_length != 16) {
    Error_Report("%s", notSixteen);
    return false;
  }
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(RValue_ToReal(&a->m_pItems[i]));
  return true;
}

BUILTIN(F_CameraCreate) {
  RValue_AssignReal(result, -1);
  if (argc != 0) {
    Error_Report("camera_create() - doesn't take any arguments");
    return;
  }
  RValue_AssignReal(result, Manager().CreateCamera()->GetId());
}

BUILTIN(F_CameraCreateView) {
  RValue_AssignReal(result, -1);
  if (argc < 4) {
    Error_Report("camera_create_view() - must have at least 4 arguments");
    return;
  }
  CCamera* c = Manager().CreateCamera();
  RValue_AssignReal(result, c->GetId());
  c->m_viewX = BuiltinArg_GetFloat(args, 0);
  c->m_viewY = BuiltinArg_GetFloat(args, 1);
  c->m_viewWidth = BuiltinArg_GetFloat(args, 2);
  c->m_viewHeight = BuiltinArg_GetFloat(args, 3);
  c->m_angle = argc > 4 ? BuiltinArg_GetFloat(args, 4) : 0.0f;
  c->m_target = argc > 5 ? BuiltinArg_GetInt32(args, 5) : -1;
  c->m_speedX = argc > 6 ? BuiltinArg_GetFloat(args, 6) : -1.0f;
  c->m_speedY = argc > 7 ? BuiltinArg_GetFloat(args, 7) : -1.0f;
  c->m_borderX = argc > 8 ? BuiltinArg_GetFloat(args, 8) : 0.0f;
  c->m_borderY = argc > 9 ? BuiltinArg_GetFloat(args, 9) : 0.0f;
  c->Rebuild();
}

BUILTIN(F_CameraDestroy) {
  if (!Counted(result, argc, 1, "camera_destroy() - wrong number of arguments")) return;
  const int32_t id = BuiltinArg_GetInt32(args, 0);
  if (Manager().GetActiveCamera() && Manager().GetActiveCamera() == Manager().GetCamera(id))
    Manager().SetActiveCamera(-1);
  Manager().DestroyCamera(id);
}

BUILTIN(F_CameraApply) {
  if (!Counted(result, argc, 1, "camera_apply() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->Apply();
    Manager().m_pActive = c;
  }
}

BUILTIN(F_CameraCopyTransforms) {
  if (!Counted(result, argc, 2, "camera_copy_transforms() - wrong number of arguments")) return;
  CCamera* to = CameraArg(args);
  CCamera* from = Manager().GetCamera(BuiltinArg_GetInt32(args, 1));
  if (!to) return Error_Report("camera_copy_transforms() - camera to copy to doesn't exist");
  if (!from) return Error_Report("camera_copy_transforms() - camera to copy from doesn't exist");
  if (to == from) return Error_Report("camera_copy_transforms() - source and destination cameras are the same");
  to->m_viewX = from->m_viewX;
  to->m_viewY = from->m_viewY;
  to->m_viewWidth = from->m_viewWidth;
  to->m_viewHeight = from->m_viewHeight;
  to->m_speedX = from->m_speedX;
  to->m_speedY = from->m_speedY;
  to->m_borderX = from->m_borderX;
  to->m_borderY = from->m_borderY;
  to->m_angle = from->m_angle;
  to->SetViewMat(from->m_view);
  to->SetProjMat(from->m_proj);
}

BUILTIN(F_CameraGetActive) {
  CCamera* c = Manager().GetActiveCamera();
  RValue_AssignReal(result, c ? c->GetId() : -1);
}

BUILTIN(F_CameraGetDefault) {
  const int32_t id = Manager().m_defaultId;
  RValue_AssignReal(result, Manager().GetCamera(id) ? id : -1);
}

BUILTIN(F_CameraSetDefault) {
  const int32_t id = BuiltinArg_GetInt32(args, 0);
  if (Manager().GetCamera(id)) Manager().m_defaultId = id;
}

BUILTIN(F_CameraSetViewMat) {
  if (!Counted(result, argc, 2, "camera_set_view_mat() - wrong number of arguments")) return;
  float m[16];
  if (!MatrixArg(args, 1, m, "camera_set_view_mat() - array invalid (has it been created properly?)",
                 "camera_set_view_mat() - must be 16 entries in array"))
    return;
  if (CCamera* c = CameraArg(args)) {
    if (c->IsViewDirty()) c->Rebuild();
    c->SetViewMat(m);
  }
}

BUILTIN(F_CameraSetProjMat) {
  if (!Counted(result, argc, 2, "camera_set_proj_mat() - wrong number of arguments")) return;
  float m[16];
  if (!MatrixArg(args, 1, m, "camera_set_proj_mat() - array invalid (has it been created properly?)",
                 "camera_set_proj_mat() - must be 16 entries in array"))
    return;
  if (CCamera* c = CameraArg(args)) {
    if (c->IsViewDirty()) c->Rebuild();
    c->SetProjMat(m);
  }
}

BUILTIN(F_CameraGetViewMat) {
  if (!Counted(result, argc, 1, "camera_get_view_mat() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    if (c->IsViewDirty()) c->Rebuild();
    MatrixResult(result, c->m_view);
  }
}

BUILTIN(F_CameraGetProjMat) {
  if (!Counted(result, argc, 1, "camera_get_proj_mat() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    if (c->IsViewDirty()) c->Rebuild();
    const float flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m[16];
    Matrix_Multiply(m, c->m_proj, flip);
    MatrixResult(result, m);
  }
}

// The three script slots.
enum Slot { kUpdate, kBegin, kEnd };
RValue* SlotOf(CCamera* c, Slot s) {
  return s == kUpdate ? &c->m_updateScript : s == kBegin ? &c->m_beginScript : &c->m_endScript;
}
template <Slot S>
BUILTIN(F_CameraSetScript) {
  static const char* const kMessages[] = {"camera_set_update_script() - wrong number of arguments",
                                          "camera_set_begin_script() - wrong number of arguments",
                                          "camera_set_end_script() - wrong number of arguments"};
  if (!Counted(result, argc, 2, kMessages[S])) return;
  CCamera* c = CameraArg(args);
  if (!c) return;
  if (S == kUpdate) c->SetUpdateScript(&args[1]);
  if (S == kBegin) c->SetBeginScript(&args[1]);
  if (S == kEnd) c->SetEndScript(&args[1]);
}
template <Slot S>
BUILTIN(F_CameraGetScript) {
  static const char* const kMessages[] = {"camera_get_update_script() - wrong number of arguments",
                                          "camera_get_begin_script() - wrong number of arguments",
                                          "camera_get_end_script() - wrong number of arguments"};
  if (!Counted(result, argc, 1, kMessages[S])) return;
  if (CCamera* c = CameraArg(args)) RValue_Assign(result, SlotOf(c, S));
}

BUILTIN(F_CameraSetViewPos) {
  if (!Counted(result, argc, 3, "camera_set_view_pos() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->m_viewX = BuiltinArg_GetFloat(args, 1);
    c->m_viewY = BuiltinArg_GetFloat(args, 2);
    c->m_dirty = true;
  }
}

BUILTIN(F_CameraSetViewSize) {
  if (!Counted(result, argc, 3, "camera_set_view_size() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->m_viewWidth = BuiltinArg_GetFloat(args, 1);
    c->m_viewHeight = BuiltinArg_GetFloat(args, 2);
    c->m_dirty = true;
  }
}

BUILTIN(F_CameraSetViewSpeed) {
  if (!Counted(result, argc, 3, "camera_set_view_speed() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->m_speedX = BuiltinArg_GetFloat(args, 1);
    c->m_speedY = BuiltinArg_GetFloat(args, 2);
  }
}

BUILTIN(F_CameraSetViewBorder) {
  if (!Counted(result, argc, 3, "camera_set_view_border() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->m_borderX = BuiltinArg_GetFloat(args, 1);
    c->m_borderY = BuiltinArg_GetFloat(args, 2);
  }
}

BUILTIN(F_CameraSetViewAngle) {
  if (!Counted(result, argc, 2, "camera_set_view_angle() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) {
    c->m_angle = BuiltinArg_GetFloat(args, 1);
    c->m_dirty = true;
  }
}

BUILTIN(F_CameraSetViewTarget) {
  if (!Counted(result, argc, 2, "camera_set_view_target() - wrong number of arguments")) return;
  if (CCamera* c = CameraArg(args)) c->m_target = BuiltinArg_GetInt32(args, 1);
}

// The getters of one field each, by member.
template <float CCamera::*Field>
void GetField(RValue* result, int argc, RValue* args, const char* message) {
  if (!Counted(result, argc, 1, message)) return;
  if (CCamera* c = CameraArg(args)) RValue_AssignReal(result, c->*Field);
}
#define CAMERA_GETTER(fn, field, name) \
  BUILTIN(fn) { GetField<&CCamera::field>(result, argc, args, name "() - wrong number of arguments"); }
CAMERA_GETTER(F_CameraGetViewX, m_viewX, "camera_get_view_x")
CAMERA_GETTER(F_CameraGetViewY, m_viewY, "camera_get_view_y")
CAMERA_GETTER(F_CameraGetViewWidth, m_viewWidth, "camera_get_view_width")
CAMERA_GETTER(F_CameraGetViewHeight, m_viewHeight, "camera_get_view_height")
CAMERA_GETTER(F_CameraGetViewSpeedX, m_speedX, "camera_get_view_speed_x")
CAMERA_GETTER(F_CameraGetViewSpeedY, m_speedY, "camera_get_view_speed_y")
CAMERA_GETTER(F_CameraGetViewBorderX, m_borderX, "camera_get_view_border_x")
CAMERA_GETTER(F_CameraGetViewBorderY, m_borderY, "camera_get_view_border_y")
CAMERA_GETTER(F_CameraGetViewAngle, m_angle, "camera_get_view_angle")
#undef CAMERA_GETTER

BUILTIN(F_CameraGetViewTarget) {
  if (!Counted(result, argc, 1, "camera_get_view_target() - wrong number of arguments")) return;
  CCamera* c = CameraArg(args);
  if (!c) return;
  if (c->m_target < 0)
    RValue_AssignReal(result, c->m_target);
  else
    RValue_SetRef(result, 0x4000001, c->m_target);
}

// The view_* builtins: the view variables' own getter and setter.
template <const char* Name>
BUILTIN(F_ViewGet) {
  const int32_t id = Variable_BuiltIn_Find(Name);
  RValue_AssignReal(result, -1);
  Variable_BuiltIn_Get(self, id, BuiltinArg_GetInt32(args, 0), result);
}
template <const char* Name>
BUILTIN(F_ViewSet) {
  const int32_t id = Variable_BuiltIn_Find(Name);
  RValue value;
  value.flags = 0;
  if (strcmp(Name, "view_surface_id") == 0) {  // the surface ref as given
    RValue_InitUndefined(&value);
    RValue_Assign(&value, &args[1]);
  } else {
    RValue_InitReal(&value, BuiltinArg_GetReal(args, 1));
  }
  Variable_BuiltIn_Set(self, id, BuiltinArg_GetInt32(args, 0), &value);
  RValue_Release(&value);
}
constexpr char kViewCamera[] = "view_camera";
constexpr char kViewVisible[] = "view_visible";
constexpr char kViewXport[] = "view_xport";
constexpr char kViewYport[] = "view_yport";
constexpr char kViewWport[] = "view_wport";
constexpr char kViewHport[] = "view_hport";
constexpr char kViewSurface[] = "view_surface_id";

}  // namespace

void Camera_AddBuiltins() {
  // The outside-view events see each view through its camera.
  g_pEventPassViewCamera = Camera_ViewCorners;
  Function_Add("camera_create", F_CameraCreate, 0);
  Function_Add("camera_create_view", F_CameraCreateView, 4);
  Function_Add("camera_destroy", F_CameraDestroy, 1);
  Function_Add("camera_apply", F_CameraApply, 1);
  Function_Add("camera_copy_transforms", F_CameraCopyTransforms, 2);
  Function_Add("camera_get_active", F_CameraGetActive, 0);
  Function_Add("camera_get_default", F_CameraGetDefault, 0);
  Function_Add("camera_set_default", F_CameraSetDefault, 1);
  Function_Add("camera_set_view_mat", F_CameraSetViewMat, 2);
  Function_Add("camera_set_proj_mat", F_CameraSetProjMat, 2);
  Function_Add("camera_get_view_mat", F_CameraGetViewMat, 1);
  Function_Add("camera_get_proj_mat", F_CameraGetProjMat, 1);
  Function_Add("camera_set_update_script", F_CameraSetScript<kUpdate>, 2);
  Function_Add("camera_set_begin_script", F_CameraSetScript<kBegin>, 2);
  Function_Add("camera_set_end_script", F_CameraSetScript<kEnd>, 2);
  Function_Add("camera_get_update_script", F_CameraGetScript<kUpdate>, 1);
  Function_Add("camera_get_begin_script", F_CameraGetScript<kBegin>, 1);
  Function_Add("camera_get_end_script", F_CameraGetScript<kEnd>, 1);
  Function_Add("camera_set_view_pos", F_CameraSetViewPos, 3);
  Function_Add("camera_set_view_size", F_CameraSetViewSize, 3);
  Function_Add("camera_set_view_speed", F_CameraSetViewSpeed, 3);
  Function_Add("camera_set_view_border", F_CameraSetViewBorder, 3);
  Function_Add("camera_set_view_angle", F_CameraSetViewAngle, 2);
  Function_Add("camera_set_view_target", F_CameraSetViewTarget, 2);
  Function_Add("camera_get_view_x", F_CameraGetViewX, 1);
  Function_Add("camera_get_view_y", F_CameraGetViewY, 1);
  Function_Add("camera_get_view_width", F_CameraGetViewWidth, 1);
  Function_Add("camera_get_view_height", F_CameraGetViewHeight, 1);
  Function_Add("camera_get_view_speed_x", F_CameraGetViewSpeedX, 1);
  Function_Add("camera_get_view_speed_y", F_CameraGetViewSpeedY, 1);
  Function_Add("camera_get_view_border_x", F_CameraGetViewBorderX, 1);
  Function_Add("camera_get_view_border_y", F_CameraGetViewBorderY, 1);
  Function_Add("camera_get_view_angle", F_CameraGetViewAngle, 1);
  Function_Add("camera_get_view_target", F_CameraGetViewTarget, 1);
  Function_Add("view_get_camera", F_ViewGet<kViewCamera>, 1);
  Function_Add("view_get_visible", F_ViewGet<kViewVisible>, 1);
  Function_Add("view_get_xport", F_ViewGet<kViewXport>, 1);
  Function_Add("view_get_yport", F_ViewGet<kViewYport>, 1);
  Function_Add("view_get_wport", F_ViewGet<kViewWport>, 1);
  Function_Add("view_get_hport", F_ViewGet<kViewHport>, 1);
  Function_Add("view_get_surface_id", F_ViewGet<kViewSurface>, 1);
  Function_Add("view_set_camera", F_ViewSet<kViewCamera>, 2);
  Function_Add("view_set_visible", F_ViewSet<kViewVisible>, 2);
  Function_Add("view_set_xport", F_ViewSet<kViewXport>, 2);
  Function_Add("view_set_yport", F_ViewSet<kViewYport>, 2);
  Function_Add("view_set_wport", F_ViewSet<kViewWport>, 2);
  Function_Add("view_set_hport", F_ViewSet<kViewHport>, 2);
  Function_Add("view_set_surface_id", F_ViewSet<kViewSurface>, 2);
}
