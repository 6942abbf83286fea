#include "VU_Raveru/Files/IO/IO_GUI.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Win32/Window.h"

GUIState g_GUI;
AppSurfaceState g_AppSurface;
float g_WindowToGUIMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

void GUI_ResetState() { g_GUI = GUIState{}; }

namespace {
bool SurfaceMade() { return g_AppSurface.m_id != APP_SURFACE_NONE && g_AppSurface.m_width > 0; }

int32_t GuiExtent(int32_t set, int32_t client, int32_t surface, float scale) {
  int32_t w = set;
  if (w < 0) w = g_GUI.m_maximised || !SurfaceMade() ? client : surface;
  if (scale == 0.0f) scale = 1.0f;
  return (int32_t)((float)w / scale);
}
}  // namespace

int32_t GUI_GetWidth() {
  return GuiExtent(g_GUI.m_width, Window_GetWidth(), g_AppSurface.m_width, g_GUI.m_scaleX);
}
int32_t GUI_GetHeight() {
  return GuiExtent(g_GUI.m_height, Window_GetHeight(), g_AppSurface.m_height, g_GUI.m_scaleY);
}

void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  int32_t cw = Window_GetWidth(), ch = Window_GetHeight();
  *left = *top = 0;
  *right = cw;
  *bottom = ch;
  if (!g_AppSurface.m_keepAspect || !SurfaceMade() || g_AppSurface.m_height <= 0 || cw <= 0 || ch <= 0) return;
  double surfaceAspect = (double)g_AppSurface.m_width / g_AppSurface.m_height;
  double windowAspect = (double)cw / ch;
  if (windowAspect > surfaceAspect) {
    int32_t w = (int32_t)std::lround(ch * surfaceAspect);
    *left = (int32_t)std::lround((cw - w) / 2.0);
    *right = *left + w;
  } else {
    int32_t h = (int32_t)std::lround(cw / surfaceAspect);
    *top = (int32_t)std::lround((ch - h) / 2.0);
    *bottom = *top + h;
  }
}

void GUI_UpdateTransform() {
  float (&m)[4][4] = g_WindowToGUIMatrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
  if (g_GUI.m_maximised) {
    // The window at the GUI scale, shifted by the offsets that are set.
    float sx = g_GUI.m_scaleX == 0.0f ? 1.0f : g_GUI.m_scaleX;
    float sy = g_GUI.m_scaleY == 0.0f ? 1.0f : g_GUI.m_scaleY;
    m[0][0] = 1.0f / sx;
    m[1][1] = 1.0f / sy;
    m[3][0] = g_GUI.m_offsetX == GUI_OFFSET_UNSET ? 0.0f : -g_GUI.m_offsetX / sx;
    m[3][1] = g_GUI.m_offsetY == GUI_OFFSET_UNSET ? 0.0f : -g_GUI.m_offsetY / sy;
    return;
  }
  // The GUI size stretched over the rectangle where the surface is drawn.
  int32_t l, t, r, b;
  Window_GetAppSurfaceRect(&l, &t, &r, &b);
  if (r <= l || b <= t) return;
  float gx = (float)GUI_GetWidth() / (float)(r - l);
  float gy = (float)GUI_GetHeight() / (float)(b - t);
  m[0][0] = gx;
  m[1][1] = gy;
  m[3][0] = -l * gx;
  m[3][1] = -t * gy;
}

void Window_ToGUICoords(float x, float y, float* guiX, float* guiY) {
  *guiX = WindowToGuiX(x, y);
  *guiY = WindowToGuiY(x, y);
}

namespace {
// The application surface's size (the window's without one).
void SurfaceSize(float* w, float* h) {
  const bool made = g_AppSurface.m_id != APP_SURFACE_NONE && g_AppSurface.m_width > 0 && g_AppSurface.m_height > 0;
  *w = static_cast<float>(made ? g_AppSurface.m_width : Window_GetWidth());
  *h = static_cast<float>(made ? g_AppSurface.m_height : Window_GetHeight());
}

// A window position in application-surface pixels; false when nothing is
// drawn.
bool ToSurface(float x, float y, float* sx, float* sy) {
  int32_t l, t, r, b;
  Window_GetAppSurfaceRect(&l, &t, &r, &b);
  if (r <= l || b <= t) return false;
  float w, h;
  SurfaceSize(&w, &h);
  *sx = (x - static_cast<float>(l)) * w / static_cast<float>(r - l);
  *sy = (y - static_cast<float>(t)) * h / static_cast<float>(b - t);
  return true;
}

const RoomView* ViewOf(int32_t view) {
  CRoom* room = Run_GetCurrentRoom();
  if (!room || view < 0 || view >= ROOM_VIEW_COUNT) return nullptr;
  return room->m_pViews[view];
}
}  // namespace

int32_t Window_GetViewAtPoint(float x, float y) {
  float sx, sy;
  if (!ToSurface(x, y, &sx, &sy)) return -1;
  for (int32_t v = ROOM_VIEW_COUNT - 1; v >= 0; --v) {
    const RoomView* view = ViewOf(v);
    if (!view || !view->m_visible) continue;
    if (sx >= view->m_portX && sx < view->m_portX + view->m_portWidth && sy >= view->m_portY &&
        sy < view->m_portY + view->m_portHeight)
      return v;
  }
  return -1;
}

bool View_WindowToRoom(int32_t v, float x, float y, float* roomX, float* roomY, bool camera) {
  const RoomView* view = ViewOf(v);
  if (!view || !view->m_visible || view->m_portWidth <= 0 || view->m_portHeight <= 0) return false;
  float sx, sy;
  if (!ToSurface(x, y, &sx, &sy)) return false;
  float px = sx - static_cast<float>(view->m_portX), py = sy - static_cast<float>(view->m_portY);
  if (camera) {
    px = view->m_x + px * view->m_width / static_cast<float>(view->m_portWidth);
    py = view->m_y + py * view->m_height / static_cast<float>(view->m_portHeight);
  }
  *roomX = px;
  *roomY = py;
  return true;
}

void Window_ToRoomCoords(float x, float y, float* roomX, float* roomY, bool camera) {
  *roomX = x;
  *roomY = y;
  CRoom* room = Run_GetCurrentRoom();
  if (!room) return;
  if (room->m_viewsEnabled) {
    int32_t view = Window_GetViewAtPoint(x, y);
    for (int32_t v = 0; view < 0 && v < ROOM_VIEW_COUNT; ++v)
      if (ViewOf(v) && ViewOf(v)->m_visible) view = v;
    if (view >= 0) View_WindowToRoom(view, x, y, roomX, roomY, camera);
    return;
  }
  int32_t l, t, r, b;
  Window_GetAppSurfaceRect(&l, &t, &r, &b);
  if (r > l) *roomX = (x - static_cast<float>(l)) * static_cast<float>(room->m_width) / static_cast<float>(r - l);
  if (b > t) *roomY = (y - static_cast<float>(t)) * static_cast<float>(room->m_height) / static_cast<float>(b - t);
}

bool View_GetPosition(int32_t v, float* x, float* y) {
  const RoomView* view = ViewOf(v);
  if (!view) return false;
  *x = view->m_x;
  *y = view->m_y;
  return true;
}

float WindowToGuiX(float x, float y) {
  const float (&m)[4][4] = g_WindowToGUIMatrix;
  return x * m[0][0] + y * m[1][0] + m[3][0];
}

float WindowToGuiY(float x, float y) {
  const float (&m)[4][4] = g_WindowToGUIMatrix;
  return x * m[0][1] + y * m[1][1] + m[3][1];
}

float RoomToTargetX(float x, float y) {
  float m[16];
  GR_D3D_GetMatrix(GR_MATRIX_VIEW, m);
  int32_t w, h;
  GR_D3D_GetRenderTargetSize(&w, &h);
  return y * m[4] + x * m[0] + m[12] + static_cast<float>(w) / 2.0f;
}

float RoomToTargetY(float x, float y) {
  float m[16];
  GR_D3D_GetMatrix(GR_MATRIX_VIEW, m);
  int32_t w, h;
  GR_D3D_GetRenderTargetSize(&w, &h);
  return x * m[1] + y * m[5] + m[13] + static_cast<float>(h) / 2.0f;
}

int32_t IO_GetRawMouseX(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES ? g_IO.m_rawX[device] : 0; }
int32_t IO_GetRawMouseY(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES ? g_IO.m_rawY[device] : 0; }

namespace {

void F_SetGuiSize(RValue* r, CInstance*, CInstance*, int, RValue* a) {
  g_GUI.m_width = BuiltinArg_GetInt32(a, 0);
  g_GUI.m_height = BuiltinArg_GetInt32(a, 1);
  g_GUI.m_maximised = false;
  g_GUI.m_offsetX = g_GUI.m_offsetY = GUI_OFFSET_UNSET;
  g_GUI.m_scaleX = g_GUI.m_scaleY = 1.0f;
  if (g_GUI.m_drawing) GUI_UpdateTransform();
  RValue_AssignReal(r, 0);
}

void F_SetGuiMaximise(RValue*, CInstance*, CInstance*, int argc, RValue* a) {
  g_GUI.m_maximised = true;
  g_GUI.m_offsetX = g_GUI.m_offsetY = GUI_OFFSET_UNSET;
  g_GUI.m_scaleX = g_GUI.m_scaleY = 1.0f;
  g_GUI.m_width = g_GUI.m_height = -1;
  bool bothUnset = argc == 2 && BuiltinArg_GetFloat(a, 0) == -1.0f && BuiltinArg_GetFloat(a, 1) == -1.0f;
  if (!bothUnset) {
    if (argc >= 1) g_GUI.m_scaleX = BuiltinArg_GetFloat(a, 0);
    if (argc >= 2) g_GUI.m_scaleY = BuiltinArg_GetFloat(a, 1);
    if (argc >= 3) g_GUI.m_offsetX = BuiltinArg_GetFloat(a, 2);
    if (argc >= 4) g_GUI.m_offsetY = BuiltinArg_GetFloat(a, 3);
  }
  if (g_GUI.m_drawing) GUI_UpdateTransform();
}

void F_GetGuiWidth(RValue* r, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(r, GUI_GetWidth()); }
void F_GetGuiHeight(RValue* r, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(r, GUI_GetHeight()); }

void F_SurfaceEnable(RValue*, CInstance*, CInstance*, int, RValue* a) {
  if (g_AppSurface.m_enabled) {
    g_AppSurface.m_rememberedWidth = g_AppSurface.m_width;
    g_AppSurface.m_rememberedHeight = g_AppSurface.m_height;
  }
  g_AppSurface.m_enabled = BuiltinArg_GetReal(a, 0) > 0.5;
}
void F_SurfaceIsEnabled(RValue* r, CInstance*, CInstance*, int, RValue*) {
  RValue_AssignReal(r, g_AppSurface.m_enabled ? 1 : 0);
}
void F_SurfaceDrawEnable(RValue*, CInstance*, CInstance*, int, RValue* a) {
  g_AppSurface.m_drawEnabled = BuiltinArg_GetReal(a, 0) > 0.5;
}
void F_SurfaceIsDrawEnabled(RValue* r, CInstance*, CInstance*, int, RValue*) {
  RValue_AssignReal(r, g_AppSurface.m_drawEnabled ? 1 : 0);
}

void F_GetPosition(RValue* r, CInstance*, CInstance*, int, RValue*) {
  int32_t edges[4];
  Window_GetAppSurfaceRect(&edges[0], &edges[1], &edges[2], &edges[3]);
  RValue_MakeArray(r, 4);
  for (int32_t i = 0; i < 4; ++i) RValue_AssignReal(RValue_ArrayElementPtr(r, i), edges[i]);
}

void F_RawX(RValue* r, CInstance*, CInstance*, int, RValue* a) {
  RValue_AssignReal(r, IO_GetRawMouseX(BuiltinArg_GetInt32(a, 0)));
}
void F_RawY(RValue* r, CInstance*, CInstance*, int, RValue* a) {
  RValue_AssignReal(r, IO_GetRawMouseY(BuiltinArg_GetInt32(a, 0)));
}

void ToGui(RValue* r, RValue* a, bool wantY) {
  uint32_t device = (uint32_t)BuiltinArg_GetInt32(a, 0);
  if (device >= (uint32_t)IO_MOUSE_DEVICES) return;
  float gx, gy;
  Window_ToGUICoords((float)g_IO.m_rawX[device], (float)g_IO.m_rawY[device], &gx, &gy);
  RValue_AssignReal(r, std::floor(wantY ? gy : gx));
}
void F_XToGui(RValue* r, CInstance*, CInstance*, int, RValue* a) { ToGui(r, a, false); }
void F_YToGui(RValue* r, CInstance*, CInstance*, int, RValue* a) { ToGui(r, a, true); }

void F_VirtualKeyAdd(RValue* r, CInstance*, CInstance*, int, RValue* a) {
  RValue_AssignReal(r, -1);
  VirtualKey* key = IO_FindFreeVirtualKey();
  if (!key) return;
  key->m_left = BuiltinArg_GetInt32(a, 0);
  key->m_top = BuiltinArg_GetInt32(a, 1);
  key->m_width = BuiltinArg_GetInt32(a, 2);
  key->m_height = BuiltinArg_GetInt32(a, 3);
  key->m_key = BuiltinArg_GetInt32(a, 4);
  key->m_right = key->m_left + key->m_width;
  key->m_bottom = key->m_top + key->m_height;
  key->m_flags = VIRTUAL_KEY_IN_USE;
  key->m_reserved0 = key->m_reserved1 = key->m_button = 0;
  RValue_AssignReal(r, (double)(key - g_pVirtualKeys) + 1);
}

VirtualKey* KeyOfHandle(RValue* a, int32_t* index) {
  *index = BuiltinArg_GetInt32(a, 0) - 1;
  if (!g_pVirtualKeys || *index < 0 || *index >= g_VirtualKeyCount) {
    Error_Report("Illegal virtual key handle");
    return nullptr;
  }
  return &g_pVirtualKeys[*index];
}
void F_VirtualKeyDelete(RValue*, CInstance*, CInstance*, int, RValue* a) {
  int32_t index;
  if (KeyOfHandle(a, &index)) IO_FreeVirtualKey(index);
}
void F_VirtualKeyShow(RValue*, CInstance*, CInstance*, int, RValue* a) {
  int32_t index;
  if (VirtualKey* key = KeyOfHandle(a, &index)) key->m_flags |= VIRTUAL_KEY_SHOWN;
}
void F_VirtualKeyHide(RValue*, CInstance*, CInstance*, int, RValue* a) {
  int32_t index;
  if (VirtualKey* key = KeyOfHandle(a, &index)) key->m_flags &= (uint16_t)~VIRTUAL_KEY_SHOWN;
}

}  // namespace

void GUI_RegisterFunctions() {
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

void VirtualKeys_Draw() {
  bool any = false;
  for (int32_t i = 0; g_pVirtualKeys && i < g_VirtualKeyCount && !any; ++i)
    any = (g_pVirtualKeys[i].m_flags & VIRTUAL_KEY_SHOWN) != 0;
  if (!any) return;
  const int32_t cw = Window_GetWidth(), ch = Window_GetHeight();
  const float w = (float)(g_GUI.m_width > 0 ? g_GUI.m_width : cw);
  const float h = (float)(g_GUI.m_height > 0 ? g_GUI.m_height : ch);
  int32_t ox, oy, right, bottom;
  Window_GetAppSurfaceRect(&ox, &oy, &right, &bottom);
  const float sx = (float)(cw - 2 * ox) / w, sy = (float)(ch - 2 * oy) / h;
  Overlay_BeginWindowDraw();
  for (int32_t i = 0; i < g_VirtualKeyCount; ++i) {
    const VirtualKey& key = g_pVirtualKeys[i];
    if (!(key.m_flags & VIRTUAL_KEY_SHOWN)) continue;
    const float l = key.m_left * sx + ox, t = key.m_top * sy + oy;
    const float r = key.m_right * sx + ox, b = key.m_bottom * sy + oy;
    auto* v = static_cast<NullVertex*>(VertexBuilder_AllocVerts(PR_TRIANGLELIST, nullptr, sizeof(NullVertex), 6));
    if (!v) break;
    const float corners[6][2] = {{l, t}, {r, t}, {r, b}, {r, b}, {l, b}, {l, t}};
    for (int c = 0; c < 6; ++c) v[c] = NullVertex{0.0f, 0.0f, 0xFFFFFFFFu, corners[c][0], corners[c][1], 0.5f};
  }
  Overlay_EndWindowDraw();
}

void VirtualKeys_InstallHooks() { g_RunHooks.DrawVirtualKeys = VirtualKeys_Draw; }
