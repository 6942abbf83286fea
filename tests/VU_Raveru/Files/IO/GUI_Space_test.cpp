// The GUI transform and rectangle of the GUI drawing pass.
#include <vector>

#include "VU_Raveru/Files/Function/Function_GUI.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "platform/sdl/SDL_Window.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

// A 1280 x 720 back buffer with an application surface of the same size
// drawn over it.
class GuiSpaceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(SDLWindow_Start(true));
    ASSERT_TRUE(SDLWindow_Create("gui", 0, 0, 1280, 720, 0));
    int32_t w = 0, h = 0;
    SDLWindow_GetClientSize(&w, &h);
    if (w != 1280 || h != 720) GTEST_SKIP() << "the window is " << w << " x " << h;
    GUI_AddBuiltins();
    GUI_ResetState();
    g_AppSurface = AppSurfaceState{};
    g_AppSurface.m_id = 1;
    g_AppSurface.m_width = 1280;
    g_AppSurface.m_height = 720;
  }
  void TearDown() override {
    g_AppSurface = AppSurfaceState{};
    Function_Free();
    SDLWindow_Destroy();
    SDLWindow_Stop();
    RuntimeTest::TearDown();
  }
  struct Transform {
    float sx, sy, tx, ty;
    std::vector<float> rect;
  };
  static Transform Now() {
    float view[16], inverse[16];
    Transform t;
    GUI_ComputeTransform(view, inverse, &t.sx, &t.sy, &t.tx, &t.ty);
    float rect[4];
    GUI_GetRect(rect);
    t.rect.assign(rect, rect + 4);
    return t;
  }
  static void Do(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
  }
};

TEST_F(GuiSpaceTest, TheTransformFollowsTheGuiSettings) {
  Transform t = Now();
  EXPECT_EQ(t.sx, 1.0f);
  EXPECT_EQ(t.sy, 1.0f);
  EXPECT_EQ(t.tx, -640.0f);
  EXPECT_EQ(t.ty, -360.0f);
  EXPECT_EQ(t.rect, (std::vector<float>{0, 0, 1280, 720}));

  Do("display_set_gui_size", {Real(640), Real(360)});
  t = Now();
  EXPECT_EQ(t.sx, 2.0f);
  EXPECT_EQ(t.sy, 2.0f);
  EXPECT_EQ(t.rect, (std::vector<float>{0, 0, 640, 360}));

  Do("display_set_gui_maximise", {Real(2), Real(2)});
  t = Now();
  EXPECT_EQ(t.tx, -640.0f);
  EXPECT_EQ(t.ty, -360.0f);
  EXPECT_EQ(t.rect, (std::vector<float>{0, 0, 640, 360}));
  Do("display_set_gui_maximise", {Real(2), Real(2), Real(100)});
  EXPECT_EQ(Now().rect, (std::vector<float>{-50, 0, 590, 360}));
}

// Applied, the transform is the device's view and maps window pixels to
// GUI positions; while the GUI pass runs a new GUI size applies at once.
TEST_F(GuiSpaceTest, TheAppliedTransformMapsWindowPixelsToGuiPositions) {
  g_GUI.m_drawing = true;
  Do("display_set_gui_size", {Real(640), Real(360)});
  EXPECT_EQ(WindowToGuiX(100, 0), 50.0f);
  EXPECT_EQ(WindowToGuiY(0, 720), 360.0f);
  EXPECT_EQ(g_GUI.m_rect[2], 640.0f);
  float view[16];
  GR_D3D_GetMatrix(GR_MATRIX_VIEW, view);
  EXPECT_EQ(view[0], 2.0f);
  EXPECT_EQ(view[12], -640.0f);
  EXPECT_EQ(view[14], 16000.0f);
  g_GUI.m_drawing = false;
}

}  // namespace
