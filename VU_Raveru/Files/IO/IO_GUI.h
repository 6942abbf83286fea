// GUI size, the application surface switches and where it is drawn, the
// window-to-GUI mapping of pointer positions, and the drawing of virtual keys.
#pragma once
#include <cstdint>

constexpr float GUI_OFFSET_UNSET = 2147483648.0f;
constexpr int32_t APP_SURFACE_NONE = (int32_t)0xFEEEDEAD;

struct GUIState {
  int32_t m_width = -1;  // -1: follows the application surface or window
  int32_t m_height = -1;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_offsetX = GUI_OFFSET_UNSET;
  float m_offsetY = GUI_OFFSET_UNSET;
  bool m_maximised = false;
  bool m_drawing = false;  // set while the Draw GUI events run
  // The GUI rectangle (left, top, right, bottom) the last applied
  // transform made the drawing rectangle.
  float m_rect[4] = {0, 0, 0, 0};
};
extern GUIState g_GUI;

struct AppSurfaceState {
  bool m_enabled = true;
  bool m_drawEnabled = true;
  int32_t m_id = APP_SURFACE_NONE;
  int32_t m_width = -1;
  int32_t m_height = -1;
  int32_t m_rememberedWidth = -1;
  int32_t m_rememberedHeight = -1;
  // Drawn letterboxed with its aspect kept.
  bool m_keepAspect = false;
};
extern AppSurfaceState g_AppSurface;

// Window-to-GUI matrix, rows of four: (x, y) maps to
// x*M[0][0] + y*M[1][0] + M[3][0], x*M[0][1] + y*M[1][1] + M[3][1].
extern float g_WindowToGUIMatrix[4][4];

// The start values the game data's loading sets.
void GUI_ResetState();
// The GUI transform from the GUI settings, the back buffer (the window's
// client area) and where the application surface is drawn: the view matrix
// (row vectors: a GUI point maps to x sx + tx, y sy + ty, z + 16000), its
// inverse (window pixels to GUI positions) and the scales and offsets.
void GUI_ComputeTransform(float view[16], float inverse[16], float* sx, float* sy, float* tx, float* ty);
// The GUI-space rectangle the back buffer covers: left, top, right, bottom.
void GUI_GetRect(float out[4]);
// The transform in force: the view matrix of the device, the window-to-GUI
// matrix and the drawing rectangle.
void GUI_ApplyTransform();
// Where the application surface is drawn in the window.
void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
void Window_ToGUICoords(float x, float y, float* guiX, float* guiY);
// The same mapping one coordinate at a time (mouse_x and mouse_y of
// instances on UI layers, touch gestures).
float WindowToGuiX(float x, float y);
float WindowToGuiY(float x, float y);
// Window positions in room coordinates. The view under a window position:
// the topmost visible view of the current room whose port holds it (after
// the letterbox of the application surface), or -1.
int32_t Window_GetViewAtPoint(float x, float y);
// Through one view: the position relative to the view's port (in
// application-surface pixels), and with camera set mapped into the room
// through the view's rectangle. False for a view that is hidden, has an
// empty port or is not there.
bool View_WindowToRoom(int32_t view, float x, float y, float* roomX, float* roomY, bool camera);
// The letterbox removed, then through the view under the point (else the
// first visible one) when the room has views on; without views scaled by
// room size over drawn size; without a room the window position itself.
void Window_ToRoomCoords(float x, float y, float* roomX, float* roomY, bool camera);
// The room position of a view's top-left corner; false without that view.
bool View_GetPosition(int32_t view, float* x, float* y);
// A room position through the view matrix, centred in the render target.
float RoomToTargetX(float x, float y);
float RoomToTargetY(float x, float y);
int32_t IO_GetRawMouseX(int32_t device);
int32_t IO_GetRawMouseY(int32_t device);
int32_t GUI_GetWidth();
int32_t GUI_GetHeight();

// Draws the shown virtual keys as white rectangles over the window (after
// the frame body).
void VirtualKeys_Draw();
// Plugs VirtualKeys_Draw into the frame.
void VirtualKeys_InstallHooks();
