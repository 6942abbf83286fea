#include "VU_Raveru/Files/Function/Function_GUI.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/IO/IO_Input.h"

namespace {

BUILTIN(F_SetGuiSize) {
  g_GUI.m_width = BuiltinArg_GetInt32(args, 0);
  g_GUI.m_height = BuiltinArg_GetInt32(args, 1);
  g_GUI.m_maximised = false;
  g_GUI.m_offsetX = g_GUI.m_offsetY = GUI_OFFSET_UNSET;
  g_GUI.m_scaleX = g_GUI.m_scaleY = 1.0f;
  if (g_GUI.m_drawing) GUI_ApplyTransform();
  RValue_AssignReal(result, 0);
}

BUILTIN(F_SetGuiMaximise) {
  g_GUI.m_maximised = true;
  g_GUI.m_offsetX = g_GUI.m_offsetY = GUI_OFFSET_UNSET;
  g_GUI.m_scaleX = g_GUI.m_scaleY = 1.0f;
  g_GUI.m_width = g_GUI.m_height = -1;
  bool bothUnset = argc == 2 && BuiltinArg_GetFloat(args, 0) == -1.0f && BuiltinArg_GetFloat(args, 1) == -1.0f;
  if (!bothUnset) {
    if (argc >= 1) g_GUI.m_scaleX = BuiltinArg_GetFloat(args, 0);
    if (argc >= 2) g_GUI.m_scaleY = BuiltinArg_GetFloat(args, 1);
    if (argc >= 3) g_GUI.m_offsetX = BuiltinArg_GetFloat(args, 2);
    if (argc >= 4) g_GUI.m_offsetY = BuiltinArg_GetFloat(args, 3);
  }
  if (g_GUI.m_drawing) GUI_ApplyTransform();
}

BUILTIN(F_GetGuiWidth) { RValue_AssignReal(result, GUI_GetWidth()); }
BUILTIN(F_GetGuiHeight) { RValue_AssignReal(result, GUI_GetHeight()); }

BUILTIN(F_SurfaceEnable) {
  if (g_AppSurface.m_enabled) {
    g_AppSurface.m_rememberedWidth = g_AppSurface.m_width;
    g_AppSurface.m_rememberedHeight = g_AppSurface.m_height;
  }
  g_AppSurface.m_enabled = BuiltinArg_GetReal(args, 0) > 0.5;
}
BUILTIN(F_SurfaceIsEnabled) {
  RValue_AssignReal(result, g_AppSurface.m_enabled ? 1 : 0);
}
BUILTIN(F_SurfaceDrawEnable) {
  g_AppSurface.m_drawEnabled = BuiltinArg_GetReal(args, 0) > 0.5;
}
BUILTIN(F_SurfaceIsDrawEnabled) {
  RValue_AssignReal(result, g_AppSurface.m_drawEnabled ? 1 : 0);
}

BUILTIN(F_GetPosition) {
  int32_t edges[4];
  Window_GetAppSurfaceRect(&edges[0], &edges[1], &edges[2], &edges[3]);
  RValue_MakeArray(result, 4);
  for (int32_t i = 0; i < 4; ++i) RValue_AssignReal(RValue_ArrayElementPtr(result, i), edges[i]);
}

BUILTIN(F_RawX) {
  RValue_AssignReal(result, IO_GetRawMouseX(BuiltinArg_GetInt32(args, 0)));
}
BUILTIN(F_RawY) {
  RValue_AssignReal(result, IO_GetRawMouseY(BuiltinArg_GetInt32(args, 0)));
}

void ToGui(RValue* r, RValue* a, bool wantY) {
  uint32_t device = (uint32_t)BuiltinArg_GetInt32(a, 0);
  if (device >= (uint32_t)IO_MOUSE_DEVICES) return;
  float gx, gy;
  Window_ToGUICoords((float)g_IO.m_rawX[device], (float)g_IO.m_rawY[device], &gx, &gy);
  RValue_AssignReal(r, std::floor(wantY ? gy : gx));
}
BUILTIN(F_XToGui) { ToGui(result, args, false); }
BUILTIN(F_YToGui) { ToGui(result, args, true); }

BUILTIN(F_VirtualKeyAdd) {
  RValue_AssignReal(result, -1);
  VirtualKey* key = IO_FindFreeVirtualKey();
  if (!key) return;
  key->m_left = BuiltinArg_GetInt32(args, 0);
  key->m_top = BuiltinArg_GetInt32(args, 1);
  key->m_width = BuiltinArg_GetInt32(args, 2);
  key->m_height = BuiltinArg_GetInt32(args, 3);
  key->m_key = BuiltinArg_GetInt32(args, 4);
  key->m_right = key->m_left + key->m_width;
  key->m_bottom = key->m_top + key->m_height;
  key->m_flags = VIRTUAL_KEY_IN_USE;
  key->m_reserved0 = key->m_reserved1 = key->m_button = 0;
  RValue_AssignReal(result, (double)(key - g_pVirtualKeys) + 1);
}

VirtualKey* KeyOfHandle(RValue* a, int32_t* index) {
  *index = BuiltinArg_GetInt32(a, 0) - 1;
  if (!g_pVirtualKeys || *index < 0 || *index >= g_VirtualKeyCount) {
    Error_Report("Illegal virtual key handle");
    return nullptr;
  }
  return &g_pVirtualKeys[*index];
}
BUILTIN(F_VirtualKeyDelete) {
  int32_t index;
  if (KeyOfHandle(args, &index)) IO_FreeVirtualKey(index);
}
BUILTIN(F_VirtualKeyShow) {
  int32_t index;
  if (VirtualKey* key = KeyOfHandle(args, &index)) key->m_flags |= VIRTUAL_KEY_SHOWN;
}
BUILTIN(F_VirtualKeyHide) {
  int32_t index;
  if (VirtualKey* key = KeyOfHandle(args, &index)) key->m_flags &= (uint16_t)~VIRTUAL_KEY_SHOWN;
}

}  // namespace

void GUI_AddBuiltins() {
  Function_Add("display_set_gui_size", F_SetGuiSize, 2);
  Function_Add("display_set_gui_maximise", F_SetGuiMaximise, 2);
  Function_Add("display_set_gui_maximize", F_SetGuiMaximise, 2);
  Function_Add("display_get_gui_width", F_GetGuiWidth, 0);
  Function_Add("display_get_gui_height", F_GetGuiHeight, 0);
  Function_Add("application_surface_enable", F_SurfaceEnable, 1);
  Function_Add("application_surface_is_enabled", F_SurfaceIsEnabled, 0);
  Function_Add("application_surface_draw_enable", F_SurfaceDrawEnable, 1);
  Function_Add("application_surface_is_draw_enabled", F_SurfaceIsDrawEnabled, 0);
  Function_Add("application_get_position", F_GetPosition, 0);
  Function_Add("device_mouse_raw_x", F_RawX, 1);
  Function_Add("device_mouse_raw_y", F_RawY, 1);
  Function_Add("device_mouse_x_to_gui", F_XToGui, 1);
  Function_Add("device_mouse_y_to_gui", F_YToGui, 1);
  Function_Add("virtual_key_add", F_VirtualKeyAdd, 5);
  Function_Add("virtual_key_delete", F_VirtualKeyDelete, 1);
  Function_Add("virtual_key_show", F_VirtualKeyShow, 1);
  Function_Add("virtual_key_hide", F_VirtualKeyHide, 1);
}
