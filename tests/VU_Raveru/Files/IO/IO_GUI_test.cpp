#include "VU_Raveru/Files/IO/IO_GUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_GUI.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "platform/sdl/SDL_Window.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

class GuiTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(SDLWindow_Start(true));
    ASSERT_TRUE(SDLWindow_Create("gui", 0, 0, 800, 600, 0));
    GUI_AddBuiltins();
    GUI_ResetState();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) g_WindowToGUIMatrix[r][c] = r == c ? 1.0f : 0.0f;
    IO_Init();
  }
  void TearDown() override {
    IO_Shutdown();
    Function_Free();
    SDLWindow_Destroy();
    SDLWindow_Stop();
    RuntimeTest::TearDown();
  }
  static void Call(Value& result, const char* name, std::vector<RValue> values) {
    CallBuiltin(&result.v, name, std::move(values));
  }
  static double CallReal(const char* name, std::vector<RValue> values = {}) {
    Value r;
    Call(r, name, values);
    EXPECT_EQ(r->kind & KIND_MASK, (uint32_t)VALUE_REAL) << name;
    return r->val;
  }
};

TEST_F(GuiTest, GuiSizeFollowsSetSizeMaximiseAndSurface) {
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  ASSERT_GT(w, 0);
  EXPECT_EQ(CallReal("display_get_gui_width"), w);  // no surface yet: the window
  g_AppSurface.m_id = 1;
  g_AppSurface.m_width = 320;
  g_AppSurface.m_height = 240;
  EXPECT_EQ(CallReal("display_get_gui_width"), 320);
  EXPECT_EQ(CallReal("display_get_gui_height"), 240);
  EXPECT_EQ(CallReal("display_set_gui_size", {Real(640), Real(360)}), 0.0);
  EXPECT_EQ(CallReal("display_get_gui_width"), 640);
  EXPECT_EQ(CallReal("display_get_gui_height"), 360);
  Value r;
  Call(r, "display_set_gui_maximise", {Real(3), Real(7)});
  EXPECT_EQ(CallReal("display_get_gui_width"), w / 3);
  EXPECT_EQ(CallReal("display_get_gui_height"), h / 7);
  Call(r, "display_set_gui_maximize", {Real(-1), Real(-1)});
  EXPECT_EQ(g_GUI.m_scaleX, 1.0f);
  EXPECT_EQ(g_GUI.m_offsetX, GUI_OFFSET_UNSET);
  Call(r, "display_set_gui_maximise", {Real(-1), Real(3)});
  EXPECT_EQ(g_GUI.m_scaleX, -1.0f);
  EXPECT_EQ(g_GUI.m_scaleY, 3.0f);
  Call(r, "display_set_gui_maximise", {Real(2), Real(2), Real(10), Real(20)});
  EXPECT_EQ(g_GUI.m_offsetX, 10.0f);
  EXPECT_EQ(g_GUI.m_offsetY, 20.0f);
}

TEST_F(GuiTest, SurfaceSwitchesAndPosition) {
  EXPECT_EQ(CallReal("application_surface_is_enabled"), 1.0);
  EXPECT_EQ(CallReal("application_surface_is_draw_enabled"), 1.0);
  g_AppSurface.m_width = 100;
  g_AppSurface.m_height = 50;
  Value r;
  Call(r, "application_surface_enable", {Real(0.4)});
  EXPECT_EQ(CallReal("application_surface_is_enabled"), 0.0);
  EXPECT_EQ(g_AppSurface.m_rememberedWidth, 100);
  g_AppSurface.m_width = 7;
  Call(r, "application_surface_enable", {Real(1)});
  EXPECT_EQ(g_AppSurface.m_rememberedWidth, 100);  // disabled at the call: kept
  Call(r, "application_surface_draw_enable", {Real(0)});
  EXPECT_EQ(CallReal("application_surface_is_draw_enabled"), 0.0);

  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  Value position;
  Call(position, "application_get_position", {});
  ASSERT_EQ(position->kind & KIND_MASK, (uint32_t)VALUE_ARRAY);
  std::vector<double> edges;
  for (int32_t i = 0; i < 4; ++i) edges.push_back(RValue_ArrayElementPtr(&position.v, i)->val);
  EXPECT_EQ(edges, (std::vector<double>{0, 0, (double)w, (double)h}));
}

TEST_F(GuiTest, RawAndGuiMousePositions) {
  g_IO.m_rawX[2] = 100;
  g_IO.m_rawY[2] = 51;
  EXPECT_EQ(CallReal("device_mouse_raw_x", {Real(2)}), 100);
  EXPECT_EQ(CallReal("device_mouse_raw_y", {Real(2)}), 51);
  EXPECT_EQ(CallReal("device_mouse_raw_x", {Real(10)}), 0);
  EXPECT_EQ(CallReal("device_mouse_raw_x", {Real(-1)}), 0);
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  Value r;
  Call(r, "display_set_gui_size", {Real(w / 2), Real(h / 2)});
  GUI_ApplyTransform();
  EXPECT_EQ(CallReal("device_mouse_x_to_gui", {Real(2)}), 50);
  EXPECT_EQ(CallReal("device_mouse_y_to_gui", {Real(2)}), 25);  // floor of 25.5
  Value none;
  Call(none, "device_mouse_x_to_gui", {Real(10)});
  EXPECT_EQ(none->kind & KIND_MASK, (uint32_t)VALUE_UNDEFINED);
  Call(none, "device_mouse_y_to_gui", {Real(-1)});
  EXPECT_EQ(none->kind & KIND_MASK, (uint32_t)VALUE_UNDEFINED);
}

TEST_F(GuiTest, VirtualKeyHandles) {
  EXPECT_EQ(CallReal("virtual_key_add", {Real(10), Real(20), Real(30), Real(40), Real('V')}), 1);
  const VirtualKey& first = g_pVirtualKeys[0];
  EXPECT_EQ(first.m_right, 40);
  EXPECT_EQ(first.m_bottom, 60);
  EXPECT_EQ(first.m_flags, VIRTUAL_KEY_IN_USE);
  for (int i = 2; i <= 128; ++i) EXPECT_EQ(CallReal("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(65)}), i);
  EXPECT_EQ(CallReal("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(65)}), -1);
  Value r;
  Call(r, "virtual_key_delete", {Real(0)});
  Call(r, "virtual_key_show", {Real(129)});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal virtual key handle", "Illegal virtual key handle"}));
  Call(r, "virtual_key_show", {Real(5)});
  EXPECT_EQ(g_pVirtualKeys[4].m_flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_SHOWN);
  Call(r, "virtual_key_hide", {Real(5)});
  EXPECT_EQ(g_pVirtualKeys[4].m_flags, VIRTUAL_KEY_IN_USE);
  Call(r, "virtual_key_delete", {Real(7)});
  EXPECT_EQ(CallReal("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(65)}), 7);

  // A touch on the first key presses its key code.
  g_PendingInput.m_touch[0] = {TOUCH_STATE_DOWN, 15, 25, 0, 1};
  IO_StartStep();
  EXPECT_TRUE(IO_IsKeyPressed('V'));
}

TEST_F(GuiTest, ShownVirtualKeysAreDrawnOverTheWindow) {
  NullDraw_Clear();
  double a = CallReal("virtual_key_add", {Real(10), Real(20), Real(30), Real(40), Real(65)});
  double b = CallReal("virtual_key_add", {Real(0), Real(0), Real(5), Real(5), Real(66)});
  (void)b;
  VirtualKeys_Draw();
  EXPECT_EQ(NullDraw_VertexCount(), 0);  // none shown yet
  Value shown;
  Call(shown, "virtual_key_show", {Real(a)});

  // GUI size 400 x 300 over the 800 x 600 client: everything doubles.
  CallReal("display_set_gui_size", {Real(400), Real(300)});
  VirtualKeys_Draw();
  ASSERT_EQ(NullDraw_VertexCount(), 6);
  EXPECT_EQ(NullDraw_VerticesOutsideOverlay(), 0);
  int32_t count = 0, type = 0;
  const auto* v = reinterpret_cast<const NullVertex*>(NullDraw_LastBatch(&count, &type));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(type, PR_TRIANGLELIST);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v[i].z, 0.5f);
    minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
  }
  EXPECT_FLOAT_EQ(minX, 20.0f);
  EXPECT_FLOAT_EQ(maxX, 80.0f);
  EXPECT_FLOAT_EQ(minY, 40.0f);
  EXPECT_FLOAT_EQ(maxY, 120.0f);

  // Without a GUI size the client size is the scale: one to one.
  NullDraw_Clear();
  GUI_ResetState();
  VirtualKeys_Draw();
  ASSERT_EQ(NullDraw_VertexCount(), 6);
  v = reinterpret_cast<const NullVertex*>(NullDraw_LastBatch(&count, &type));
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v[0].x, 10.0f);
  EXPECT_FLOAT_EQ(v[0].y, 20.0f);
}

}  // namespace

namespace {

TEST_F(GuiTest, WindowToGuiAndRoomToTarget) {
  EXPECT_EQ(WindowToGuiX(12, 34), 12.0f);
  EXPECT_EQ(WindowToGuiY(12, 34), 34.0f);
  g_WindowToGUIMatrix[0][0] = 0.5f;
  g_WindowToGUIMatrix[1][0] = 1.0f;  // y feeds x
  g_WindowToGUIMatrix[3][1] = -4.0f;
  EXPECT_EQ(WindowToGuiX(12, 34), 40.0f);
  EXPECT_EQ(WindowToGuiY(12, 34), 30.0f);
  float gx, gy;
  Window_ToGUICoords(12, 34, &gx, &gy);
  EXPECT_EQ(gx, 40.0f);
  EXPECT_EQ(gy, 30.0f);

  GR_D3D_SetRenderTargetSize(640, 480);
  EXPECT_EQ(RoomToTargetX(0, 0), 320.0f);
  EXPECT_EQ(RoomToTargetY(0, 0), 240.0f);
  // A view matrix that moves by (-100, -50) and doubles x.
  float view[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -100, -50, 0, 1};
  GR_D3D_SetMatrix(GR_MATRIX_VIEW, view);
  EXPECT_EQ(RoomToTargetX(60, 70), 2 * 60 - 100 + 320.0f);
  EXPECT_EQ(RoomToTargetY(60, 70), 70 - 50 + 240.0f);
  float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GR_D3D_SetMatrix(GR_MATRIX_VIEW, identity);
  GR_D3D_SetRenderTargetSize(-1, -1);
  int32_t w, h;
  GR_D3D_GetRenderTargetSize(&w, &h);
  EXPECT_EQ(w, 800);  // the window's, when no target was set
}

}  // namespace
