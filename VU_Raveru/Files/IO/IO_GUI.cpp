#include "VU_Raveru/Files/IO/IO_GUI.h"

#include <cmath>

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

void GUI_ComputeTransform(float view[16], float inverse[16], float* sx, float* sy, float* tx, float* ty) {
  const auto W = static_cast<float>(Window_GetWidth()), H = static_cast<float>(Window_GetHeight());
  const bool surface = SurfaceMade();
  const float gw = g_GUI.m_width >= 0 ? static_cast<float>(g_GUI.m_width)
                                      : surface ? static_cast<float>(g_AppSurface.m_width) : W;
  const float gh = g_GUI.m_height >= 0 ? static_cast<float>(g_GUI.m_height)
                                       : surface ? static_cast<float>(g_AppSurface.m_height) : H;
  int32_t l, t, r, b;
  Window_GetAppSurfaceRect(&l, &t, &r, &b);
  const auto aw = static_cast<float>(r - l), ah = static_cast<float>(b - t);
  if (g_GUI.m_maximised) {
    *tx = -floorf(W * 0.5f);
    *ty = -floorf(H * 0.5f);
    if (g_GUI.m_offsetX != GUI_OFFSET_UNSET) *tx += g_GUI.m_offsetX;
    if (g_GUI.m_offsetY != GUI_OFFSET_UNSET) *ty += g_GUI.m_offsetY;
    *sx = g_GUI.m_scaleX;
    *sy = g_GUI.m_scaleY;
  } else {
    *sx = aw / gw;
    *sy = ah / gh;
    *tx = -(aw * 0.5f);
    *ty = -(ah * 0.5f);
  }
  for (int i = 0; i < 16; ++i) view[i] = inverse[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  view[0] = *sx;
  view[5] = *sy;
  view[12] = *tx;
  view[13] = *ty;
  view[14] = 16000.0f;
  inverse[0] = 1.0f / *sx;
  inverse[5] = 1.0f / *sy;
  inverse[12] = -(W * 0.5f + *tx) / *sx;
  inverse[13] = -(H * 0.5f + *ty) / *sy;
  inverse[14] = -1.0f;
}

namespace {
// Through an integer and back.
float Whole(double v) { return static_cast<float>(static_cast<int32_t>(v)); }

void RectOf(float sx, float sy, float tx, float ty, float out[4]) {
  const double W = Window_GetWidth(), H = Window_GetHeight();
  out[0] = Whole(floor((-W * 0.5 - tx) / sx));
  out[1] = Whole(floor((-H * 0.5 - ty) / sy));
  out[2] = Whole(ceil((W * 0.5 - tx) / sx));
  out[3] = Whole(ceil((H * 0.5 - ty) / sy));
}
}  // namespace

void GUI_GetRect(float out[4]) {
  float view[16], inverse[16], sx, sy, tx, ty;
  GUI_ComputeTransform(view, inverse, &sx, &sy, &tx, &ty);
  RectOf(sx, sy, tx, ty, out);
}

void GUI_ApplyTransform() {
  float view[16], inverse[16], sx, sy, tx, ty;
  GUI_ComputeTransform(view, inverse, &sx, &sy, &tx, &ty);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) g_WindowToGUIMatrix[r][c] = inverse[r * 4 + c];
  RectOf(sx, sy, tx, ty, g_GUI.m_rect);
  GR_D3D_SetMatrix(GR_MATRIX_VIEW, view);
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

namespace {

void RoomToTarget(float x, float y, float* targetX, float* targetY) {
  float m[16];
  GR_D3D_GetMatrix(GR_MATRIX_VIEW, m);
  int32_t w, h;
  GR_D3D_GetRenderTargetSize(&w, &h);
  *targetX = y * m[4] + x * m[0] + m[12] + static_cast<float>(w) / 2.0f;
  *targetY = x * m[1] + y * m[5] + m[13] + static_cast<float>(h) / 2.0f;
}

}  // namespace

float RoomToTargetX(float x, float y) {
  float targetX, targetY;
  RoomToTarget(x, y, &targetX, &targetY);
  return targetX;
}

float RoomToTargetY(float x, float y) {
  float targetX, targetY;
  RoomToTarget(x, y, &targetX, &targetY);
  return targetY;
}

int32_t IO_GetRawMouseX(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES ? g_IO.m_rawX[device] : 0; }
int32_t IO_GetRawMouseY(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES ? g_IO.m_rawY[device] : 0; }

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
