#include "VU_Raveru/Files/Path/Path_Main.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/MemoryManager_Table.h"

namespace {

constexpr const char* kTag = "Files\\Path\\Path_Main.cpp";

PathPoint Mid(const PathPoint& a, const PathPoint& b) {
  return PathPoint{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.speed + b.speed) * 0.5f};
}
bool FarApart(const PathPoint& a, const PathPoint& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return dx * dx + dy * dy > 16.0f;
}

template <typename T>
T* Resize(T* items, int32_t count) {
  return static_cast<T*>(MemoryManager::ReAlloc(items, sizeof(T) * static_cast<size_t>(count), kTag, __LINE__, false));
}

}  // namespace

// ---------------------------------------------------------------------------
// CPath

CPath::~CPath() {
  MemoryManager::Free(m_pPoints);
  MemoryManager::Free(m_pCurve);
}

void CPath::AppendCurvePoint(float x, float y, float speed) {
  if (m_curveCapacity < m_curveCount + 1) {
    m_curveCapacity = m_curveCount + 10;
    m_pCurve = Resize(m_pCurve, m_curveCapacity);
  }
  m_pCurve[m_curveCount++] = PathCurvePoint{x, y, speed, 0.0f};
}

void CPath::Subdivide(int32_t depth, PathPoint s, PathPoint c, PathPoint e) {
  for (; depth > 0; --depth) {
    PathPoint m{(s.x + 2.0f * c.x + e.x) * 0.25f, (s.y + 2.0f * c.y + e.y) * 0.25f,
                (s.speed + 2.0f * c.speed + e.speed) * 0.25f};
    if (FarApart(c, s)) Subdivide(depth - 1, s, Mid(s, c), m);
    AppendCurvePoint(m.x, m.y, m.speed);
    if (!FarApart(c, e)) return;
    s = m;
    c = Mid(c, e);
  }
}

void CPath::BuildSmooth() {
  m_curveCount = 0;
  const int32_t n = m_pointCount;
  if (n <= 0) return;
  const PathPoint* p = m_pPoints;
  const bool closed = m_closed != 0;
  if (!closed) AppendCurvePoint(p[0].x, p[0].y, p[0].speed);
  const int32_t last = closed ? n - 1 : n - 3;
  for (int32_t i = 0; i <= last; ++i) {
    int32_t h = i % n, c = (i + 1) % n, g = (i + 2) % n;
    if (closed && m_precision <= 0) {
      // Without subdivision a closed path runs through its edge middles.
      PathPoint s = Mid(p[h], p[c]);
      AppendCurvePoint(s.x, s.y, s.speed);
      continue;
    }
    Subdivide(m_precision, Mid(p[h], p[c]), p[c], Mid(p[c], p[g]));
  }
  if (closed) {
    if (m_curveCount > 0) {
      PathCurvePoint first = m_pCurve[0];
      AppendCurvePoint(first.x, first.y, first.speed);
    }
  } else {
    AppendCurvePoint(p[n - 1].x, p[n - 1].y, p[n - 1].speed);
  }
}

void CPath::Compute() {
  if (m_kind == 1) {
    BuildSmooth();
  } else {
    m_curveCount = 0;
    for (int32_t i = 0; i < m_pointCount; ++i) AppendCurvePoint(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].speed);
    if (m_closed && m_pointCount > 0) AppendCurvePoint(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].speed);
  }
  m_length = 0.0f;
  if (m_curveCount <= 0) return;
  m_pCurve[0].l = 0.0f;
  for (int32_t i = 1; i < m_curveCount; ++i) {
    float dx = m_pCurve[i].x - m_pCurve[i - 1].x;
    float dy = m_pCurve[i].y - m_pCurve[i - 1].y;
    m_length += std::sqrt(dx * dx + dy * dy);
    m_pCurve[i].l = m_length;
  }
}

int32_t CPath::AddPoint(float x, float y, float speed) {
  int32_t index = m_pointCount;
  InsertPoint(index, x, y, speed);
  return index;
}

void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
  if (index < 0 || index > m_pointCount) return;
  if (m_pointCount >= m_pointCapacity) {
    m_pointCapacity = m_pointCount + 6;
    m_pPoints = Resize(m_pPoints, m_pointCapacity);
  }
  std::memmove(m_pPoints + index + 1, m_pPoints + index, sizeof(PathPoint) * static_cast<size_t>(m_pointCount - index));
  m_pPoints[index] = PathPoint{x, y, speed};
  ++m_pointCount;
  Compute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
  if (index < 0 || index >= m_pointCount) return;
  m_pPoints[index] = PathPoint{x, y, speed};
  Compute();
}

void CPath::DeletePoint(int32_t index) {
  if (index < 0 || index >= m_pointCount) return;
  std::memmove(m_pPoints + index, m_pPoints + index + 1,
               sizeof(PathPoint) * static_cast<size_t>(m_pointCount - index - 1));
  --m_pointCount;
  Compute();
}

void CPath::Clear() {
  MemoryManager::Free(m_pPoints);
  MemoryManager::Free(m_pCurve);
  m_pPoints = nullptr;
  m_pCurve = nullptr;
  m_pointCount = m_curveCount = m_pointCapacity = m_curveCapacity = 0;
  m_length = 0.0f;
}

void CPath::Append(const CPath* other) {
  if (!other || other->m_pointCount <= 0) return;
  // Appending a path to itself reads the points from a copy.
  const int32_t added = other->m_pointCount;
  const int32_t total = m_pointCount + added;
  auto* points = static_cast<PathPoint*>(MemoryManager::Alloc(sizeof(PathPoint) * static_cast<size_t>(total), kTag, __LINE__, false));
  if (m_pointCount > 0) std::memcpy(points, m_pPoints, sizeof(PathPoint) * static_cast<size_t>(m_pointCount));
  std::memcpy(points + m_pointCount, other->m_pPoints, sizeof(PathPoint) * static_cast<size_t>(added));
  MemoryManager::Free(m_pPoints);
  m_pPoints = points;
  m_pointCount = m_pointCapacity = total;
  Compute();
}

void CPath::Assign(const CPath* other) {
  if (!other || other == this) return;
  m_kind = other->m_kind;
  m_closed = other->m_closed;
  m_precision = other->m_precision;
  MemoryManager::Free(m_pPoints);
  m_pPoints = nullptr;
  m_pointCount = m_pointCapacity = other->m_pointCount;
  if (m_pointCount > 0) {
    m_pPoints = Resize<PathPoint>(nullptr, m_pointCount);
    std::memcpy(m_pPoints, other->m_pPoints, sizeof(PathPoint) * static_cast<size_t>(m_pointCount));
  }
  Compute();
}

void CPath::SetKind(int32_t kind) {
  m_kind = static_cast<uint32_t>(kind) <= 1u ? kind : 0;
  Compute();
}

void CPath::SetClosed(bool closed) {
  m_closed = closed ? 1 : 0;
  Compute();
}

void CPath::SetPrecision(int32_t precision) {
  m_precision = precision < 0 ? 0 : (precision > 8 ? 8 : precision);
  Compute();
}

void CPath::Shift(float dx, float dy) {
  for (int32_t i = 0; i < m_pointCount; ++i) {
    m_pPoints[i].x += dx;
    m_pPoints[i].y += dy;
  }
  Compute();
}

void CPath::GetCenter(float* x, float* y) const {
  if (m_pointCount <= 0) {
    *x = *y = 0.0f;
    return;
  }
  float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
  for (int32_t i = 0; i < m_pointCount; ++i) {
    minX = std::fmin(minX, m_pPoints[i].x);
    maxX = std::fmax(maxX, m_pPoints[i].x);
    minY = std::fmin(minY, m_pPoints[i].y);
    maxY = std::fmax(maxY, m_pPoints[i].y);
  }
  *x = (minX + maxX) * 0.5f;
  *y = (minY + maxY) * 0.5f;
}

namespace {
// Applies a per-point change about the centre of the control points.
template <typename F>
void AboutCentre(CPath* path, PathPoint* points, int32_t count, F change) {
  float cx, cy;
  path->GetCenter(&cx, &cy);
  path->Shift(-cx, -cy);
  for (int32_t i = 0; i < count; ++i) change(points[i]);
  path->Shift(cx, cy);
}
}  // namespace

void CPath::Flip() {
  AboutCentre(this, m_pPoints, m_pointCount, [](PathPoint& p) { p.y = -p.y; });
}

void CPath::Mirror() {
  AboutCentre(this, m_pPoints, m_pointCount, [](PathPoint& p) { p.x = -p.x; });
}

void CPath::Rotate(float degrees) {
  float r = degrees * 3.1415927f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  AboutCentre(this, m_pPoints, m_pointCount, [c, s](PathPoint& p) {
    float x = c * p.x + s * p.y;
    float y = c * p.y - s * p.x;
    p.x = x;
    p.y = y;
  });
}

void CPath::Scale(float sx, float sy) {
  AboutCentre(this, m_pPoints, m_pointCount, [sx, sy](PathPoint& p) {
    p.x *= sx;
    p.y *= sy;
  });
}

void CPath::Reverse() {
  const int32_t n = m_pointCount;
  if (n <= 1) return;
  for (int32_t i = 0; i <= (n - 1) / 2; ++i) {
    PathPoint t = m_pPoints[i];
    m_pPoints[i] = m_pPoints[n - 1 - i];
    m_pPoints[n - 1 - i] = t;
  }
  Compute();
}

PathPoint CPath::GetPoint(int32_t index) const {
  if (index < 0 || index >= m_pointCount) return PathPoint{0.0f, 0.0f, 1.0f};
  return m_pPoints[index];
}

void CPath::GetPosition(float t, float* x, float* y, float* speed) const {
  *x = 0.0f;
  *y = 0.0f;
  *speed = 100.0f;
  if (m_curveCount <= 0) return;
  const PathCurvePoint* c = m_pCurve;
  if (m_curveCount == 1 || m_length == 0.0f) {
    *x = c[0].x, *y = c[0].y, *speed = c[0].speed;
    return;
  }
  if (!(t > 0.0f)) t = 0.0f;  // NaN starts at the beginning
  if (t > 1.0f) t = 1.0f;
  if (t == 0.0f) {
    *x = c[0].x, *y = c[0].y, *speed = c[0].speed;
    return;
  }
  if (t == 1.0f) {
    const PathCurvePoint& e = c[m_curveCount - 1];
    *x = e.x, *y = e.y, *speed = e.speed;
    return;
  }
  float d = m_length * t;
  int32_t b = m_curveCount - 2;
  for (int32_t i = 0; i <= m_curveCount - 3; ++i) {
    if (d < c[i + 1].l) {
      b = i;
      break;
    }
  }
  *x = c[b].x, *y = c[b].y, *speed = c[b].speed;
  float span = c[b + 1].l - c[b].l;
  if (span != 0.0f) {
    float f = (d - c[b].l) / span;
    *x = c[b].x + (c[b + 1].x - c[b].x) * f;
    *y = c[b].y + (c[b + 1].y - c[b].y) * f;
    *speed = c[b].speed + (c[b + 1].speed - c[b].speed) * f;
  }
}

float CPath::GetXAt(float t) const {
  float x, y, s;
  GetPosition(t, &x, &y, &s);
  return x;
}

float CPath::GetYAt(float t) const {
  float x, y, s;
  GetPosition(t, &x, &y, &s);
  return y;
}

float CPath::GetSpeedAt(float t) const {
  float x, y, s;
  GetPosition(t, &x, &y, &s);
  return s;
}

bool CPath::LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize) {
  uint64_t at = static_cast<uint64_t>(record - fileStart);
  if (!ByteRangeFits(fileSize, at, 20)) return false;
  uint32_t p = ReadU32(record + 16);
  if (p > 0x7fffffffu || !ByteRangeFits(fileSize, at + 20, static_cast<uint64_t>(p) * 12)) return false;
  Clear();
  m_kind = static_cast<int32_t>(ReadU32(record + 4));
  m_closed = ReadU32(record + 8) != 0 ? 1 : 0;
  m_precision = static_cast<int32_t>(ReadU32(record + 12));
  m_pointCount = m_pointCapacity = static_cast<int32_t>(p);
  if (p > 0) {
    m_pPoints = Resize<PathPoint>(nullptr, m_pointCount);
    for (uint32_t i = 0; i < p; ++i) {
      const uint8_t* q = record + 20 + 12 * static_cast<size_t>(i);
      m_pPoints[i] = PathPoint{ReadF32(q), ReadF32(q + 4), ReadF32(q + 8)};
    }
  }
  Compute();
  return true;
}

void CPath::Draw(float x, float y, bool absolute) const {
  float ox = x, oy = y;
  if (!absolute) {
    ox = x - GetXAt(0.0f);
    oy = y - GetYAt(0.0f);
  }
  int32_t n = static_cast<int32_t>(std::nearbyint(m_length * 0.25f));
  if (n == 0) return;
  if (m_closed) ++n;
  auto* v = static_cast<LineVertex*>(
      VertexBuilder_AllocVerts(PR_LINESTRIP, GR_Draw_LineTexture(), sizeof(LineVertex), n));
  if (!v) return;
  const float z = GR_Draw_Get_Depth();
  const uint32_t colour = GR_Draw_Get_Colour();
  for (int32_t i = 0; i < n; ++i) {
    float px, py, ps;
    GetPosition(static_cast<float>(i) / static_cast<float>(n), &px, &py, &ps);
    v[i] = LineVertex{px + ox, py + oy, z, colour};
  }
}

// ---------------------------------------------------------------------------
// Path table

namespace {
CPath** s_ppPaths = nullptr;
char** s_ppNames = nullptr;
int32_t s_count = 0;
int32_t s_capacity = 0;

void GrowTo(int32_t capacity) {
  s_ppPaths = Resize(s_ppPaths, capacity);
  s_ppNames = Resize(s_ppNames, capacity);
  for (int32_t i = s_capacity; i < capacity; ++i) {
    s_ppPaths[i] = nullptr;
    s_ppNames[i] = nullptr;
  }
  s_capacity = capacity;
}

char* NewPathName(int32_t index) {
  char text[256];
  std::snprintf(text, sizeof text, "__newpath%d", index);
  return String_Duplicate(text);
}

bool Holds(int32_t index) { return index >= 0 && index < s_count && s_ppPaths[index]; }
}  // namespace

int32_t Path_Add() {
  int32_t index = s_count;
  ++s_count;
  if (s_capacity < s_count) {
    int32_t grown = s_capacity * 3 / 2;
    GrowTo(grown >= s_count ? grown : s_count + 10);
  }
  s_ppNames[index] = NewPathName(index);
  s_ppPaths[index] = new CPath();
  return index;
}

int32_t Path_Duplicate(int32_t source) {
  if (!Holds(source)) return -1;
  int32_t index = s_count;
  if (s_capacity < s_count + 1) GrowTo(s_count + 1);
  ++s_count;
  s_ppNames[index] = NewPathName(index);
  s_ppPaths[index] = new CPath();
  s_ppPaths[index]->Assign(s_ppPaths[source]);
  return index;
}

bool Path_Assign(int32_t target, int32_t source) {
  if (!Holds(source) || target < 0 || target >= s_count) return false;
  if (target == source) {
    Error_Report("ERROR: Can not assign a path to itself!");
    return false;
  }
  if (!s_ppPaths[target]) s_ppPaths[target] = new CPath();
  s_ppPaths[target]->Assign(s_ppPaths[source]);
  return true;
}

bool Path_Delete(int32_t index) {
  if (!Holds(index)) return false;
  delete s_ppPaths[index];
  MemoryManager::Free(s_ppNames[index]);
  s_ppPaths[index] = nullptr;
  s_ppNames[index] = nullptr;
  return true;
}

bool Path_Exists(int32_t index) { return Holds(index); }

CPath* Path_GetByIndex(int32_t index) { return index >= 0 && index < s_count ? s_ppPaths[index] : nullptr; }

int32_t Path_GetCount() { return s_count; }

const char* Path_GetName(int32_t index) {
  if (!Holds(index) || !s_ppNames[index]) return "<undefined>";
  return s_ppNames[index];
}

int32_t Path_Find(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppPaths[i] && s_ppNames[i] && std::strcmp(s_ppNames[i], name) == 0) return i;
  return -1;
}

void Path_CollectIndices(std::vector<int32_t>* out) {
  if (!out) return;
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppPaths[i]) out->push_back(i);
}

void Path_FreeAll() {
  MemoryManager_FreeNamedTable(s_ppPaths, s_ppNames, s_count);
  s_count = s_capacity = 0;
}

bool Path_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  Path_FreeAll();
  if (size == 0) return true;
  if (size < 4) return false;
  size_t fileSize = static_cast<size_t>(chunk - fileStart) + size;
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize != 0) fileSize = g_GameCode.m_fileSize;
  uint32_t n = ReadU32(chunk);
  if (static_cast<uint64_t>(n) * 4 > size - 4) return false;
  if (n > 0) GrowTo(static_cast<int32_t>(n));
  s_count = static_cast<int32_t>(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = ReadU32(chunk + 4 + 4 * static_cast<size_t>(i));
    if (at == 0) continue;
    auto* path = new CPath();
    // A record cut off by the end of the file is corrupt.
    if (!path->LoadFromRecord(fileStart + at, fileStart, fileSize)) {
      delete path;
      return false;
    }
    s_ppPaths[i] = path;
    uint32_t name = ReadU32(fileStart + at);
    if (name != 0 && name < fileSize) {
      const char* text = reinterpret_cast<const char*>(fileStart + name);
      size_t length = strnlen(text, fileSize - name);
      char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, kTag, __LINE__, false));
      std::memcpy(copy, text, length);
      copy[length] = '\0';
      s_ppNames[i] = copy;
    }
  }
  return true;
}

void Path_RegisterChunk() {
  GameData_RegisterChunkLoader("PATH", Path_Load, Path_FreeAll, nullptr);
  g_RunHooks.AdvancePath = CInstance_AdvancePath;
}
