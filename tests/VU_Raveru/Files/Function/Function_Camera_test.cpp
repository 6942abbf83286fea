// Cameras and views: the camera builtins, the room's view cameras, the
// view builtins, following a target, the 2D view cache, the corners the
// outside-view events see, cameras in saved games.
#include <cmath>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Buffer/Buffer_Table.h"
#include "VU_Raveru/Files/Graphics/Camera.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"
#include "support/LayerGame.h"

namespace {

using testvalues::Real;

class CameraTest : public LayerGameTest {
 protected:
  // rm_view: 400 x 300 with view 0 at (10, 20), 160 x 120, following
  // object 0 within borders of 40 and 30.
  bool StartRoom() {
    Variable_BuiltIn_Init();
    datafile::RoomDesc room{"rm_view"};
    room.width = 400;
    room.height = 300;
    datafile::RoomViewDesc view;
    view.visible = true;
    view.x = 10;
    view.y = 20;
    view.width = 160;
    view.height = 120;
    view.borderX = 40;
    view.borderY = 30;
    view.followObject = 0;
    room.views = {view};
    room.viewsEnabled = true;
    return Start({room});
  }
  static double Cam(const char* getter, double id) { return Num(getter, {Real(id)}); }
  static std::vector<double> Matrix(const char* getter, double id) {
    Value r;
    CallBuiltin(&r.v, getter, {Real(id)});
    std::vector<double> m;
    if (RValue_Kind(&r.v) != VALUE_ARRAY) return m;
    for (int i = 0; i < r.v.pArr->m_length; ++i) m.push_back(RValue_ToReal(&r.v.pArr->m_pItems[i]));
    return m;
  }
  static RValue ArrayOf(const std::vector<double>& items) {
    std::vector<RValue> values;
    for (double d : items) values.push_back(Real(d));
    return refvalues::Array(values);
  }
};

TEST_F(CameraTest, AViewCameraStartsFromTheRoomsViewAndTheViewBuiltinsReachTheSlots) {
  ASSERT_TRUE(StartRoom());
  const double cam = Num("view_get_camera", {Real(0)});
  ASSERT_GE(cam, 0);
  EXPECT_EQ(Cam("camera_get_view_x", cam), 10);
  EXPECT_EQ(Cam("camera_get_view_width", cam), 160);
  EXPECT_EQ(Cam("camera_get_view_border_y", cam), 30);
  EXPECT_EQ(Cam("camera_get_view_speed_x", cam), -1);
  EXPECT_EQ(Num("view_get_camera", {Real(8)}), cam);  // out of 0..7: view 0
  Do("view_set_visible", {Real(0), Real(0.5)});
  EXPECT_EQ(Num("view_get_visible", {Real(0)}), 0);
  Do("view_set_visible", {Real(0), Real(1.5)});
  EXPECT_EQ(Num("view_get_visible", {Real(0)}), 1);
  Do("view_set_wport", {Real(2), Real(320.5)});
  EXPECT_EQ(Num("view_get_wport", {Real(2)}), 320);
  Do("view_set_surface_id", {Real(1), Real(4)});
  EXPECT_EQ(RefIndex("view_get_surface_id", {Real(1)}, 0x8000004), 4);
  // The default camera is not a view's.
  EXPECT_GE(Num("camera_get_default", {}), 0);
  EXPECT_NE(Num("camera_get_default", {}), cam);
}

TEST_F(CameraTest, ACreatedViewHasItsDefaultsAndItsMatricesFollowTheSetters) {
  ASSERT_TRUE(StartRoom());
  const double id = Num("camera_create_view", {Real(0), Real(0), Real(320), Real(240)});
  EXPECT_EQ(Cam("camera_get_view_angle", id), 0);
  EXPECT_EQ(Cam("camera_get_view_speed_y", id), -1);
  EXPECT_EQ(Cam("camera_get_view_border_x", id), 0);
  EXPECT_EQ(Num("camera_get_view_target", {Real(id)}), -1);
  // The projection comes back with its second column negated.
  const std::vector<double> m = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
  Do("camera_set_proj_mat", {Real(id), ArrayOf(m)});
  std::vector<double> flipped = m;
  for (int row = 0; row < 4; ++row) flipped[row * 4 + 1] = -flipped[row * 4 + 1];
  EXPECT_EQ(Matrix("camera_get_proj_mat", id), flipped);
  EXPECT_FALSE(g_CameraManager.GetCamera(static_cast<int32_t>(id))->Is2D());
  Do("camera_set_view_mat", {Real(id), ArrayOf(m)});
  EXPECT_EQ(Matrix("camera_get_view_mat", id), m);
  // A 2D view: the centre of the view maps to the origin of clip space.
  const double plain = Num("camera_create_view", {Real(100), Real(50), Real(200), Real(100)});
  CCamera* c = g_CameraManager.GetCamera(static_cast<int32_t>(plain));
  ASSERT_TRUE(c->Is2D());
  float vp[16];
  c->GetViewProjMatrix(vp);
  const float px = 200, py = 100;
  EXPECT_NEAR(px * vp[0] + py * vp[4] + vp[12], 0, 1e-4);
  EXPECT_NEAR(px * vp[1] + py * vp[5] + vp[13], 0, 1e-4);
  // Its right edge is at x = 1.
  EXPECT_NEAR(300 * vp[0] + py * vp[4] + vp[12], 1, 1e-4);
}

TEST_F(CameraTest, WrongCountsAndBadMatricesAreReportedAndUnknownCamerasAreSilent) {
  ASSERT_TRUE(StartRoom());
  EXPECT_EQ(Num("camera_create", {Real(1)}), -1);
  EXPECT_TRUE(Reported("camera_create() - doesn't take any arguments"));
  EXPECT_EQ(Num("camera_create_view", {Real(0), Real(0), Real(1)}), -1);
  EXPECT_TRUE(Reported("camera_create_view() - must have at least 4 arguments"));
  EXPECT_EQ(Num("camera_get_view_x", {Real(9999)}), -1);
  Do("camera_set_view_pos", {Real(9999), Real(1), Real(2)});
  const double id = Num("camera_create", {});
  Do("camera_set_view_mat", {Real(id), Real(3)});
  EXPECT_TRUE(Reported("camera_set_view_mat() - array invalid (has it been created properly?)"));
  Do("camera_set_view_mat", {Real(id), ArrayOf({1, 2, 3})});
  EXPECT_TRUE(Reported("camera_set_view_mat() - must be 16 entries in array"));
  Do("camera_copy_transforms", {Real(id), Real(id)});
  EXPECT_TRUE(Reported("camera_copy_transforms() - source and destination cameras are the same"));
  Do("camera_set_update_script", {Real(id), Text("not a script")});
  EXPECT_TRUE(Reported("camera_set_update_script :: invalid script reference"));
}

TEST_F(CameraTest, DestroyingTheActiveCameraLeavesNoneActive) {
  ASSERT_TRUE(StartRoom());
  const double id = Num("camera_create", {});
  Do("camera_apply", {Real(id)});
  EXPECT_EQ(Num("camera_get_active", {}), id);
  Do("camera_destroy", {Real(id)});
  EXPECT_EQ(Num("camera_get_active", {}), -1);
  EXPECT_EQ(Num("camera_get_view_x", {Real(id)}), -1);
  // The next camera takes the freed slot.
  EXPECT_EQ(Num("camera_create", {}), id);
}

TEST_F(CameraTest, FollowingKeepsTheTargetInsideTheBordersClampedToTheRoomAndItsSpeed) {
  ASSERT_TRUE(StartRoom());
  CCamera* c = g_CameraManager.GetCamera(static_cast<int32_t>(Num("view_get_camera", {Real(0)})));
  CInstance* target = Instance_CreateDepth(0, 190, 60, 0, nullptr, nullptr);
  c->Update();  // 190 + 40 beyond 10 + 160: the view moves right
  EXPECT_EQ(c->GetViewX(), 70);
  target->x = 395;
  c->Update();  // clamped to the room's right edge
  EXPECT_EQ(c->GetViewX(), 240);
  c->m_speedX = 0;
  target->x = 0;
  c->Update();
  EXPECT_EQ(c->GetViewX(), 240);
  c->m_speedX = -1;
  c->m_borderX = 80;  // at least half the width: centred
  target->x = 200;
  c->Update();
  EXPECT_EQ(c->GetViewX(), 120);
  // A view wider than the room ends left of it.
  c->m_viewWidth = 500;
  c->Update();
  EXPECT_EQ(c->GetViewX(), -100);
  EXPECT_EQ(RefIndex("camera_get_view_target", {Real(c->GetId())}, 0x4000001), 0);
}

TEST_F(CameraTest, TheOutsideViewEventsSeeTheRotatedViewRectangle) {
  ASSERT_TRUE(StartRoom());
  const double cam = Num("view_get_camera", {Real(0)});
  Do("camera_set_view_angle", {Real(cam), Real(90)});
  float corners[8];
  ASSERT_TRUE(Camera_ViewCorners(0, corners));
  // Centre (90, 80): the 160 x 120 rectangle turned a quarter round it.
  EXPECT_NEAR(corners[0], 150, 1e-3);
  EXPECT_NEAR(corners[1], 0, 1e-3);
  EXPECT_NEAR(corners[4], 30, 1e-3);
  EXPECT_NEAR(corners[5], 160, 1e-3);
}

TEST_F(CameraTest, TheSameTwoDimensionalViewIsTakenFromTheCache) {
  ASSERT_TRUE(StartRoom());
  CCamera* a = g_CameraManager.CreateCamera();
  CCamera* b = g_CameraManager.CreateCamera();
  Camera_SetView2D(5, 6, 100, 50, 0, a);
  Camera_SetView2D(5, 6, 100, 50, 0, b);
  float ma[16], mb[16];
  a->GetViewProjMatrix(ma);
  b->GetViewProjMatrix(mb);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ma[i], mb[i]);
  EXPECT_EQ(b->GetViewWidth(), 100);
  EXPECT_EQ(g_CameraManager.m_viewArea[2], 100);
  // The default camera becomes the active one.
  Camera_SetDefault2D(0, 0, 64, 64, 0);
  EXPECT_EQ(g_CameraManager.GetActiveCamera()->GetId(), static_cast<int32_t>(Num("camera_get_default", {})));
}

TEST_F(CameraTest, ASavedTableComesBackAtItsIdsWithoutMethodScripts) {
  ASSERT_TRUE(StartRoom());
  const double first = Num("camera_create_view", {Real(1), Real(2), Real(30), Real(40)});
  const double second = Num("camera_create", {});
  Do("camera_set_begin_script", {Real(second), Real(7)});
  Do("camera_destroy", {Real(first)});
  IBuffer* b = Buffer_GetByIndex(Buffer_Create(64, eBuffer_Grow, 1));
  g_CameraManager.Serialize(b);
  const int32_t capacity = g_CameraManager.Capacity();
  b->Seek(eSeek_Start, 0);
  CCameraManager loaded;
  ASSERT_TRUE(loaded.Deserialize(b));
  EXPECT_EQ(loaded.Capacity(), capacity);
  EXPECT_EQ(loaded.GetCamera(static_cast<int32_t>(first)), nullptr);
  CCamera* again = loaded.GetCamera(static_cast<int32_t>(second));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(RValue_ToReal(&again->m_beginScript), 7);
  // A damaged table is refused.
  b->Seek(eSeek_Start, 0);
  b->Resize(12);
  CCameraManager damaged;
  EXPECT_FALSE(damaged.Deserialize(b));
  loaded.Clear();
  damaged.Clear();
}

}  // namespace
