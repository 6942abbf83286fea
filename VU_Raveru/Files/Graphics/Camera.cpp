#include "VU_Raveru/Files/Graphics/Camera.h"

#include <cmath>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"

CCameraManager g_CameraManager;

// Keeps the method values in a camera's script slots alive.
class Camera_GCProxy : public XevObjectBase {
 public:
  explicit Camera_GCProxy(CCamera* camera) : XevObjectBase(0, VALUE_UNSET), m_pCamera(camera) {
    XevObjectBase_JoinCollector(this);
    m_kind = OBJECT_KIND_CONTAINER;
    GC_AddRoot(this);
  }
  bool Mark(uint32_t* bitmap, int32_t bitCount) override {
    if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
    if (m_pCamera) {
      RValue_MarkForGC(&m_pCamera->m_beginScript, this);
      RValue_MarkForGC(&m_pCamera->m_endScript, this);
      RValue_MarkForGC(&m_pCamera->m_updateScript, this);
    }
    return true;
  }
  void Free(bool keepMap) override {
    ReleaseVariables(keepMap, nullptr);
    delete this;
  }
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override {
    ReleaseVariables(keepMap, list);
    delete this;
  }
  CCamera* m_pCamera;
};

namespace {

constexpr double kEpsilon = 0.00001;

void Detach(CCamera* camera) {
  if (!camera->m_pProxy) return;
  camera->m_pProxy->m_pCamera = nullptr;
  GC_RemoveRoot(camera->m_pProxy);
  camera->m_pProxy = nullptr;
}

void Up(float angle, float up[3]) {
  const float a = -angle * 0.017453292f;
  up[0] = std::sin(a);
  up[1] = std::cos(a);
  up[2] = 0;
}

// The 2D view cache: the last 16 distinct 2D views with their matrices;
// the stamp is the frame number of the last use (-1 empty).
struct ViewCacheEntry {
  int64_t stamp = -1;
  float x = 0, y = 0, w = 0, h = 0, angle = 0;
  float proj[16], view[16];
};
ViewCacheEntry s_viewCache[16];

bool Near(double a, double b) { return std::fabs(a - b) <= kEpsilon; }

}  // namespace

// --- matrices --------------------------------------------------------------------

void Matrix_Identity(float out[16]) {
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix_Multiply(float out[16], const float a[16], const float b[16]) {
  float r[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = s;
    }
  std::memcpy(out, r, sizeof r);
}

bool Matrix_Inverse(float out[16], const float m[16]) {
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 8; ++j) a[i][j] = j < 4 ? m[i * 4 + j] : (j - 4 == i ? 1.0 : 0.0);
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) {
      Matrix_Identity(out);
      return false;
    }
    if (pivot != c)
      for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
    const double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<float>(a[i][j + 4]);
  return true;
}

// Left-handed: the eye looks along +z to the target.
void Matrix_BuildLookAt(float out[16], const float from[3], const float to[3], const float up[3]) {
  float z[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  float n = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  if (n > 0)
    for (float& c : z) c /= n;
  float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
  n = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  if (n > 0)
    for (float& c : x) c /= n;
  const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  auto dot = [&](const float* v) { return v[0] * from[0] + v[1] * from[1] + v[2] * from[2]; };
  const float m[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, -dot(x), -dot(y), -dot(z), 1};
  std::memcpy(out, m, sizeof m);
}

void Matrix_BuildOrtho(float out[16], float width, float height, float nearZ, float farZ) {
  Matrix_Identity(out);
  if (width == 0 || height == 0 || farZ == nearZ) return;
  out[0] = 2.0f / width;
  out[5] = 2.0f / height;
  out[10] = 1.0f / (farZ - nearZ);
  out[14] = nearZ / (nearZ - farZ);
}

void Matrix_BuildPerspective(float out[16], float width, float height, float nearZ, float farZ) {
  Matrix_Identity(out);
  if (width == 0 || height == 0 || farZ - nearZ == 0) return;
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 2 * nearZ / width;
  out[5] = 2 * nearZ / height;
  out[10] = farZ / (farZ - nearZ);
  out[11] = 1;
  out[14] = -nearZ * farZ / (farZ - nearZ);
}

// --- a camera ----------------------------------------------------------------------

CCamera::CCamera() {
  for (float* m : {m_proj, m_view, m_viewProj, m_invProj, m_invView, m_invViewProj}) Matrix_Identity(m);
  for (RValue* s : {&m_beginScript, &m_endScript, &m_updateScript}) {
    s->flags = 0;
    RValue_InitReal(s, -1);
  }
}

CCamera::~CCamera() {
  Detach(this);
  for (RValue* s : {&m_beginScript, &m_endScript, &m_updateScript}) RValue_Release(s);
}

void CCamera::GetViewMat(float out[16]) const { std::memcpy(out, m_view, sizeof m_view); }
void CCamera::GetProjMat(float out[16]) const { std::memcpy(out, m_proj, sizeof m_proj); }
void CCamera::GetViewProjMatrix(float out[16]) const { std::memcpy(out, m_viewProj, sizeof m_viewProj); }
void CCamera::GetInvViewProjMatrix(float out[16]) const { std::memcpy(out, m_invViewProj, sizeof m_invViewProj); }

void CCamera::Recompute() {
  Matrix_Multiply(m_viewProj, m_view, m_proj);
  Matrix_Inverse(m_invViewProj, m_viewProj);
  m_is2D = m_proj[1] == 0 && m_proj[2] == 0 && m_proj[4] == 0 && m_proj[6] == 0 && m_proj[8] == 0 &&
           m_proj[9] == 0 && m_proj[11] == 0 && m_view[2] == 0 && m_view[6] == 0;
}

void CCamera::SetViewMat(const float m[16]) {
  std::memcpy(m_view, m, sizeof m_view);
  Matrix_Inverse(m_invView, m_view);
  Recompute();
}

void CCamera::SetProjMat(const float m[16]) {
  std::memcpy(m_proj, m, sizeof m_proj);
  Matrix_Inverse(m_invProj, m_proj);
  Recompute();
}

void CCamera::Build2D(float cx, float cy) {
  float up[3], view[16], proj[16];
  Up(m_angle, up);
  const float from[3] = {cx, cy, -16000}, to[3] = {cx, cy, 0};
  Matrix_BuildLookAt(view, from, to, up);
  Matrix_BuildOrtho(proj, m_viewWidth, m_viewHeight, 0, 32000);
  SetViewMat(view);
  SetProjMat(proj);
  m_dirty = false;
}

void CCamera::Build3D(float cx, float cy) {
  float up[3], view[16], proj[16];
  Up(m_angle, up);
  const float from[3] = {cx, cy, -m_viewWidth}, to[3] = {cx, cy, 0};
  Matrix_BuildLookAt(view, from, to, up);
  Matrix_BuildPerspective(proj, 1, m_viewWidth != 0 ? -(m_viewHeight / m_viewWidth) : 0, 1, 32000);
  SetViewMat(view);
  SetProjMat(proj);
  m_dirty = false;
}

void CCamera::Rebuild() {
  const float cx = m_viewX + m_viewWidth / 2, cy = m_viewY + m_viewHeight / 2;
  if (m_proj[11] == 0)
    Build2D(cx, cy);
  else
    Build3D(cx, cy);
}

void CCamera::Apply() {
  if (m_dirty) Rebuild();
  CCameraManager& m = g_CameraManager;
  std::memcpy(m.m_deviceView, m_view, sizeof m_view);
  const float flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Matrix_Multiply(m.m_deviceProj, m_proj, flip);
  m.m_viewArea[0] = m_viewX;
  m.m_viewArea[1] = m_viewY;
  m.m_viewArea[2] = m_viewWidth;
  m.m_viewArea[3] = m_viewHeight;
}

void CCamera::Update() {
  if (!RunScript(&m_updateScript) && m_target >= 0) {
    CInstance* found = nullptr;
    if (m_target >= 100000) {
      CInstance* inst = InstanceIdMap_Find(m_target);
      if (inst && !(inst->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | 0x100000))) found = inst;
    } else {
      InstanceIterator it;
      for (it.Begin(m_target, nullptr, nullptr, false); XevObjectBase* o = it.Current(); it.Advance()) {
        CInstance* inst = static_cast<CInstance*>(o);
        if (!(inst->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | 0x100000))) {
          found = inst;
          break;
        }
      }
    }
    if (found) {
      if (found->m_instFlags & INSTFLAG_BBOX_DIRTY) found->ComputeBoundingBox(true);
      const float px = std::floor(found->x), py = std::floor(found->y);
      const float w = m_viewWidth, h = m_viewHeight;
      auto follow = [](float p, float border, float size, float view) {
        if (2 * border >= size) return p - size / 2;
        if (view > p - border) return p - border;
        if (p + border > view + size) return p + border - size;
        return view;
      };
      float x = follow(px, m_borderX, w, m_viewX), y = follow(py, m_borderY, h, m_viewY);
      x = std::max(0.0f, x);
      y = std::max(0.0f, y);
      if (CRoom* room = Run_GetCurrentRoom()) {
        if (x + w > room->m_width) x = room->m_width - w;
        if (y + h > room->m_height) y = room->m_height - h;
      }
      auto limit = [](float target, float old, float speed) {
        if (speed < 0) return target;
        if (old - target > speed) return old - speed;
        if (target - old > speed) return old + speed;
        return target;
      };
      m_viewX = limit(x, m_viewX, m_speedX);
      m_viewY = limit(y, m_viewY, m_speedY);
      Rebuild();
    }
  }
  if (m_dirty) Rebuild();
}

bool CCamera::RunScript(const RValue* script) {
  const int32_t savedObject = g_CurrentEventObject;
  g_CurrentEventObject = m_id;
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  bool ran = true;
  CInstance* self = g_CameraManager.m_pScriptInstance;
  if ((script->kind & KIND_MASK) == VALUE_OBJECT) {
    Method_CallIfMethod(self, self, script, 0, nullptr, &result);
  } else {
    const int32_t index = RValue_ToInt32(script);
    if (index == -1) {
      ran = false;
    } else if (self) {
      Script_Run(index <= 99999 ? index + 100000 : index, self, self, 0, &result, nullptr);
    }
  }
  RValue_Release(&result);
  g_CurrentEventObject = savedObject;
  return ran;
}

void CCamera::SetScript(RValue* slot, const RValue* v, const char* builtin) {
  if (!RValue_CheckScriptRef(v, builtin)) return;
  if ((v->kind & KIND_MASK) == VALUE_OBJECT && !m_pProxy) m_pProxy = new Camera_GCProxy(this);
  if (m_pProxy) GC_PushRoot(m_pProxy);
  RValue_Assign(slot, v);
  if (m_pProxy) {
    if ((v->kind & KIND_MASK) == VALUE_OBJECT) GC_WriteBarrier(m_pProxy, v->pObj);
    GC_PopRoots(1);
  }
}

void CCamera::SetBeginScript(const RValue* v) { SetScript(&m_beginScript, v, "camera_set_begin_script"); }
void CCamera::SetEndScript(const RValue* v) { SetScript(&m_endScript, v, "camera_set_end_script"); }
void CCamera::SetUpdateScript(const RValue* v) { SetScript(&m_updateScript, v, "camera_set_update_script"); }

void CCamera::CopyViewFrom(const CCamera& s) {
  std::memcpy(m_proj, s.m_proj, sizeof m_proj);
  std::memcpy(m_view, s.m_view, sizeof m_view);
  std::memcpy(m_viewProj, s.m_viewProj, sizeof m_viewProj);
  std::memcpy(m_invProj, s.m_invProj, sizeof m_invProj);
  std::memcpy(m_invView, s.m_invView, sizeof m_invView);
  std::memcpy(m_invViewProj, s.m_invViewProj, sizeof m_invViewProj);
  m_viewX = s.m_viewX;
  m_viewY = s.m_viewY;
  m_viewWidth = s.m_viewWidth;
  m_viewHeight = s.m_viewHeight;
  m_angle = s.m_angle;
  m_is2D = s.m_is2D;
}

void CCamera::ViewCorners(float c[8]) {
  if (m_dirty) Rebuild();
  const double cx = m_viewX + m_viewWidth / 2.0, cy = m_viewY + m_viewHeight / 2.0;
  const double a = m_angle * 3.14159265358979323846 / 180.0, cs = std::cos(a), sn = std::sin(a);
  const double xs[4] = {m_viewX, m_viewX + m_viewWidth, m_viewX + m_viewWidth, m_viewX};
  const double ys[4] = {m_viewY, m_viewY, m_viewY + m_viewHeight, m_viewY + m_viewHeight};
  for (int k = 0; k < 4; ++k) {
    c[2 * k] = static_cast<float>((xs[k] - cx) * cs - (ys[k] - cy) * sn + cx);
    c[2 * k + 1] = static_cast<float>((xs[k] - cx) * sn + (ys[k] - cy) * cs + cy);
  }
}

// --- the manager ----------------------------------------------------------------------

void CCameraManager::Grow(int32_t capacity) {
  CCamera** cameras = new CCamera*[capacity]();
  for (int32_t i = 0; i < m_capacity; ++i) cameras[i] = m_ppCameras[i];
  delete[] m_ppCameras;
  m_ppCameras = cameras;
  m_capacity = capacity;
}

int32_t CCameraManager::Store(CCamera* camera, int32_t index) {
  camera->m_id = index;
  m_ppCameras[index] = camera;
  m_cachedIndex = index;
  return index;
}

CCamera* CCameraManager::CreateCamera() {
  if (m_capacity == 0) Grow(1);
  int32_t slot = -1;
  for (int32_t i = m_firstFree; i < m_capacity && slot < 0; ++i)
    if (!m_ppCameras[i]) slot = i;
  if (slot < 0) {
    slot = m_capacity;
    Grow(m_capacity * 2);
  }
  CCamera* camera = new CCamera();
  Store(camera, slot);
  return camera;
}

void CCameraManager::AddCameraAt(CCamera* camera, int32_t index) {
  if (index < 0) {
    CCamera* made = CreateCamera();
    const int32_t slot = made->m_id;
    m_ppCameras[slot] = nullptr;
    delete made;
    Store(camera, slot);
    return;
  }
  if (m_capacity == 0) Grow(1);
  if (index >= 2 * m_capacity)
    Grow(index + 16);
  else if (index >= m_capacity)
    Grow(m_capacity * 2);
  if (m_ppCameras[index]) DestroyCamera(index);
  Store(camera, index);
}

CCamera* CCameraManager::CloneCamera(int32_t id) {
  CCamera* source = GetCamera(id);
  if (!source) return nullptr;
  CCamera* c = CreateCamera();
  c->m_viewX = source->m_viewX;
  c->m_viewY = source->m_viewY;
  c->m_viewWidth = source->m_viewWidth;
  c->m_viewHeight = source->m_viewHeight;
  c->m_speedX = source->m_speedX;
  c->m_speedY = source->m_speedY;
  c->m_borderX = source->m_borderX;
  c->m_borderY = source->m_borderY;
  c->m_angle = source->m_angle;
  c->m_target = source->m_target;
  c->SetBeginScript(&source->m_beginScript);
  c->SetEndScript(&source->m_endScript);
  c->SetUpdateScript(&source->m_updateScript);
  c->SetViewMat(source->m_view);
  c->SetProjMat(source->m_proj);
  c->m_roomCamera = true;
  c->m_kept = source->m_kept;
  return c;
}

int32_t CCameraManager::FindIndex(int32_t id) const {
  if (id < 0) return -1;
  for (int32_t i = 0; i < m_capacity; ++i)
    if (m_ppCameras[i] && m_ppCameras[i]->m_id == id) return i;
  return -1;
}

CCamera* CCameraManager::GetCamera(int32_t id) {
  if (m_cachedIndex >= 0 && m_cachedIndex < m_capacity && m_ppCameras[m_cachedIndex] &&
      m_ppCameras[m_cachedIndex]->m_id == id)
    return m_ppCameras[m_cachedIndex];
  for (CCamera* c : m_pCache)
    if (c && c->m_id == id) return c;
  if (id == -1) return nullptr;
  const int32_t i = FindIndex(id);
  if (i < 0) return nullptr;
  m_cachedIndex = i;
  return m_ppCameras[i];
}

void CCameraManager::DestroyCamera(int32_t id) {
  if (id == -1) return;
  const int32_t i = FindIndex(id);
  if (i < 0) return;
  CCamera* camera = m_ppCameras[i];
  if (m_pActive == camera) m_pActive = nullptr;
  if (m_pOwn == camera) m_pOwn = nullptr;
  m_ppCameras[i] = nullptr;
  if (m_cachedIndex == i) m_cachedIndex = -1;
  delete camera;
  RefreshCache();
}

CCamera* CCameraManager::GetFallbackCamera() {
  if (!m_pOwn) m_pOwn = new CCamera();
  return m_pOwn;
}

void CCameraManager::RefreshCache() {
  for (CCamera*& c : m_pCache) c = nullptr;
  CRoom* room = Run_GetCurrentRoom();
  if (!room) return;
  m_pCache[0] = m_defaultId >= 0 && FindIndex(m_defaultId) >= 0 ? m_ppCameras[FindIndex(m_defaultId)] : nullptr;
  for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
    const int32_t id = room->m_pViews[v] ? room->m_pViews[v]->m_cameraId : -1;
    const int32_t i = FindIndex(id);
    m_pCache[v + 1] = i >= 0 ? m_ppCameras[i] : nullptr;
  }
}

void CCameraManager::RoomStart(CRoom* room) {
  if (!m_pScriptInstance) {
    m_pScriptInstance = new CInstance(0.0f, 0.0f, 0, g_InternalObjectIndex, false);
    GC_AddRoot(m_pScriptInstance);
  }
  if (room) {
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
      RoomView* view = room->m_pViews[v];
      if (!view) continue;
      // A persistent room entered again keeps its cameras.
      if (view->m_cameraId >= 0 && FindIndex(view->m_cameraId) >= 0) continue;
      CCamera* c = CreateCamera();
      c->m_viewX = view->m_x;
      c->m_viewY = view->m_y;
      c->m_viewWidth = view->m_width;
      c->m_viewHeight = view->m_height;
      c->m_borderX = static_cast<float>(view->m_borderX);
      c->m_borderY = static_cast<float>(view->m_borderY);
      c->m_speedX = static_cast<float>(view->m_speedX);
      c->m_speedY = static_cast<float>(view->m_speedY);
      c->m_target = view->m_followObject;
      c->m_roomCamera = true;
      c->Build2D(c->m_viewX + c->m_viewWidth / 2, c->m_viewY + c->m_viewHeight / 2);
      view->m_cameraId = c->m_id;
    }
  }
  RefreshCache();
}

void CCameraManager::RoomEnd(CRoom* room) {
  // The collector takes the script instance.
  if (m_pScriptInstance) {
    GC_RemoveRoot(m_pScriptInstance);
    m_pScriptInstance = nullptr;
  }
  for (int32_t i = 0; i < m_capacity; ++i) {
    CCamera* c = m_ppCameras[i];
    if (!c || !c->m_roomCamera) continue;
    if (room && room->m_persistent) {
      c->m_kept = true;
      continue;
    }
    if (!c->m_kept) DestroyCamera(c->m_id);
  }
  if (room && !room->m_persistent)
    for (RoomView* view : room->m_pViews)
      if (view) view->m_cameraId = -1;
  for (CCamera*& c : m_pCache) c = nullptr;
}

void CCameraManager::Clear() {
  for (int32_t i = 0; i < m_capacity; ++i) {
    delete m_ppCameras[i];
    m_ppCameras[i] = nullptr;
  }
  delete m_pOwn;
  m_pOwn = nullptr;
  m_pActive = nullptr;
  m_cachedIndex = -1;
  m_firstFree = 0;
  for (CCamera*& c : m_pCache) c = nullptr;
  for (ViewCacheEntry& e : s_viewCache) e.stamp = -1;
}

// --- free operations -------------------------------------------------------------------

void Camera_SetView2D(float x, float y, float w, float h, float angle, CCamera* camera) {
  if (!camera) return;
  if (!camera->Is2D()) {
    float up[3], view[16], proj[16];
    Up(angle, up);
    const float from[3] = {x + w / 2, y + h / 2, -w}, to[3] = {x + w / 2, y + h / 2, 0};
    Matrix_BuildLookAt(view, from, to, up);
    Matrix_BuildPerspective(proj, 1, w != 0 ? -(h / w) : 0, 1, 32000);
    camera->SetViewMat(view);
    camera->SetProjMat(proj);
    camera->Apply();
    CCameraManager& m = g_CameraManager;
    m.m_viewArea[0] = x;
    m.m_viewArea[1] = y;
    m.m_viewArea[2] = w;
    m.m_viewArea[3] = h;
    return;
  }
  for (ViewCacheEntry& e : s_viewCache) {
    if (e.stamp == -1 || !Near(e.h, h) || !Near(e.w, w) || !Near(e.x, x) || !Near(e.y, y) || !Near(e.angle, angle))
      continue;
    e.stamp = g_FrameCounter;
    camera->m_viewX = e.x;
    camera->m_viewY = e.y;
    camera->m_viewWidth = e.w;
    camera->m_viewHeight = e.h;
    camera->m_angle = e.angle;
    camera->SetViewMat(e.view);
    camera->SetProjMat(e.proj);
    camera->m_dirty = false;
    camera->Apply();
    return;
  }
  camera->m_viewX = x;
  camera->m_viewY = y;
  camera->m_viewWidth = w;
  camera->m_viewHeight = h;
  camera->m_angle = angle;
  camera->Build2D(x + w / 2, y + h / 2);
  camera->Apply();
  ViewCacheEntry* slot = nullptr;
  for (ViewCacheEntry& e : s_viewCache)
    if (e.stamp == -1) {
      slot = &e;
      break;
    }
  if (!slot) {
    slot = &s_viewCache[0];
    for (ViewCacheEntry& e : s_viewCache)
      if (e.stamp < slot->stamp) slot = &e;
  }
  slot->stamp = g_FrameCounter;
  slot->x = x;
  slot->y = y;
  slot->w = w;
  slot->h = h;
  slot->angle = angle;
  camera->GetViewMat(slot->view);
  camera->GetProjMat(slot->proj);
}

CCamera* Camera_SetDefault2D(float x, float y, float w, float h, float angle) {
  CCameraManager& m = g_CameraManager;
  CCamera* previous = m.m_pActive;
  CCamera* camera = m.GetCamera(m.m_defaultId);
  if (!camera) camera = m.GetFallbackCamera();
  Camera_SetView2D(x, y, w, h, angle, camera);
  m.m_pActive = camera;
  return previous;
}

void Camera_CreateDefault() {
  g_CameraManager.Clear();
  g_CameraManager.m_defaultId = g_CameraManager.CreateCamera()->m_id;
}

int32_t Camera_ViewCameraId(int32_t view) {
  CRoom* room = Run_GetCurrentRoom();
  if (!room) return -1;
  if (view < 0 || view >= ROOM_VIEW_COUNT) view = 0;
  return room->m_pViews[view] ? room->m_pViews[view]->m_cameraId : -1;
}

bool Camera_ViewCorners(int32_t view, float corners[8]) {
  CCamera* camera = g_CameraManager.GetCamera(Camera_ViewCameraId(view));
  if (!camera) return false;
  camera->ViewCorners(corners);
  return true;
}
