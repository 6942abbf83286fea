// Cameras: a view of the room as a view and a projection matrix, built
// from a 2D description (position, size, angle), following an instance,
// with begin, end and update scripts; the camera manager that owns them by
// id, the active and default camera and the cameras of the current room's
// views. Matrices are 16 floats, row-major, used with row vectors.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class IBuffer;
class CRoom;
class CInstance;
class Camera_GCProxy;

// The matrix routines the cameras build with.
void Matrix_Identity(float out[16]);
void Matrix_Multiply(float out[16], const float a[16], const float b[16]);
// false (and the identity) when m has no inverse.
bool Matrix_Inverse(float out[16], const float m[16]);
void Matrix_BuildLookAt(float out[16], const float from[3], const float to[3], const float up[3]);
void Matrix_BuildOrtho(float out[16], float width, float height, float nearZ, float farZ);
void Matrix_BuildPerspective(float out[16], float width, float height, float nearZ, float farZ);

class CCamera {
 public:
  CCamera();
  ~CCamera();
  CCamera(const CCamera&) = delete;
  CCamera& operator=(const CCamera&) = delete;

  int32_t GetId() const { return m_id; }
  float GetViewX() const { return m_viewX; }
  float GetViewY() const { return m_viewY; }
  float GetViewWidth() const { return m_viewWidth; }
  float GetViewHeight() const { return m_viewHeight; }
  float GetViewAngle() const { return m_angle; }
  bool Is2D() const { return m_is2D; }
  bool IsViewDirty() const { return m_dirty; }
  void SetViewX(float v) { m_viewX = v; }
  void SetViewY(float v) { m_viewY = v; }
  void SetViewWidth(float v) { m_viewWidth = v; }
  void SetViewHeight(float v) { m_viewHeight = v; }
  void SetViewAngle(float v) { m_angle = v; }
  void GetViewMat(float out[16]) const;
  void GetProjMat(float out[16]) const;
  void GetViewProjMatrix(float out[16]) const;
  void GetInvViewProjMatrix(float out[16]) const;

  void SetViewMat(const float m[16]);
  void SetProjMat(const float m[16]);
  void Build2D(float cx, float cy);
  void Build3D(float cx, float cy);
  void Rebuild();
  void Apply();
  void Update();
  bool RunScript(const RValue* script);
  void RunBeginScript() { RunScript(&m_beginScript); }
  void RunEndScript() { RunScript(&m_endScript); }
  void SetBeginScript(const RValue* v);
  void SetEndScript(const RValue* v);
  void SetUpdateScript(const RValue* v);
  void CopyViewFrom(const CCamera& source);
  void Serialize(IBuffer* b) const;
  bool Deserialize(IBuffer* b);
  // The four corners of the view rectangle in the room (rotated by the
  // angle about its centre), rebuilt first when dirty.
  void ViewCorners(float corners[8]);

  Camera_GCProxy* m_pProxy = nullptr;
  float m_proj[16], m_view[16], m_viewProj[16], m_invProj[16], m_invView[16], m_invViewProj[16];
  float m_viewX = 0, m_viewY = 0, m_viewWidth = 0, m_viewHeight = 0;
  float m_speedX = 0, m_speedY = 0, m_borderX = 0, m_borderY = 0;
  float m_angle = 0;
  int32_t m_target = -1;
  int32_t m_id = -1;
  RValue m_beginScript, m_endScript, m_updateScript;
  bool m_is2D = true;
  bool m_dirty = false;
  bool m_roomCamera = false;
  bool m_kept = false;

 private:
  void SetScript(RValue* slot, const RValue* v, const char* builtin);
  void Recompute();
};

// The camera manager (one, g_CameraManager) with the default camera id and
// what the device was last handed by an applied camera.
class CCameraManager {
 public:
  CCamera* CreateCamera();
  CCamera* CloneCamera(int32_t id);
  void AddCameraAt(CCamera* camera, int32_t index);
  void DestroyCamera(int32_t id);
  CCamera* GetCamera(int32_t id);
  int32_t FindIndex(int32_t id) const;
  CCamera* GetActiveCamera() const { return m_pActive; }
  void SetActiveCamera(int32_t id) { m_pActive = GetCamera(id); }
  CCamera* GetFallbackCamera();
  void RefreshCache();
  // Room start: every view of the room gets a camera of its own from its
  // definition (a room camera); room end: room cameras not kept go.
  void RoomStart(CRoom* room);
  void RoomEnd(CRoom* room);
  void Clear();
  void Serialize(IBuffer* b) const;
  bool Deserialize(IBuffer* b);
  int32_t Capacity() const { return m_capacity; }

  CCamera* m_pActive = nullptr;
  // Self of the camera scripts: an instance of the internal object made at
  // room start, let go at room end.
  CInstance* m_pScriptInstance = nullptr;
  CCamera** m_ppCameras = nullptr;
  CCamera* m_pCache[9] = {};
  int32_t m_capacity = 0;
  int32_t m_firstFree = 0;
  int32_t m_cachedIndex = -1;
  CCamera* m_pOwn = nullptr;
  int32_t m_defaultId = -1;
  // The device's view and projection (the projection's y negated) as the
  // last applied camera set them; the view area (x, y, width, height).
  float m_deviceView[16], m_deviceProj[16];
  float m_viewArea[4] = {};

 private:
  void Grow(int32_t capacity);
  int32_t Store(CCamera* camera, int32_t index);
};
extern CCameraManager g_CameraManager;

void Camera_SetView2D(float x, float y, float width, float height, float angle, CCamera* camera);
CCamera* Camera_SetDefault2D(float x, float y, float width, float height, float angle);
// At data initialisation: the manager emptied, then the default camera.
void Camera_CreateDefault();
// The camera id of view v of the current room (-1 none).
int32_t Camera_ViewCameraId(int32_t view);
// The corners of view v's camera rectangle; false without a camera.
bool Camera_ViewCorners(int32_t view, float corners[8]);
