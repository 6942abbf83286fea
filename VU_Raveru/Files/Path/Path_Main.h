// Paths: control points from which a curve (a polyline with cumulative
// lengths) is computed, the path table and the PATH chunk. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The asset reference type of paths.
constexpr uint32_t REF_TYPE_PATH = 0x1000004;

struct PathPoint {
  float x, y, speed;  // speed: percentage of the mover's path speed
};
struct PathCurvePoint {
  float x, y, speed, l;  // l: curve length from the first point up to here
};

class CPath {
 public:
  CPath() = default;
  ~CPath();
  CPath(const CPath&) = delete;
  CPath& operator=(const CPath&) = delete;

  int32_t AddPoint(float x, float y, float speed);
  void InsertPoint(int32_t index, float x, float y, float speed);
  void ChangePoint(int32_t index, float x, float y, float speed);
  void DeletePoint(int32_t index);
  // Frees both point arrays; kind, closed and precision are kept.
  void Clear();
  void Append(const CPath* other);
  void Assign(const CPath* other);
  void SetKind(int32_t kind);
  void SetClosed(bool closed);
  void SetPrecision(int32_t precision);
  void Shift(float dx, float dy);
  void Flip();
  void Mirror();
  void Rotate(float degrees);
  void Scale(float sx, float sy);
  void Reverse();
  // The control point, or (0, 0, 1) outside the points.
  PathPoint GetPoint(int32_t index) const;
  // x, y and point speed at a fraction of the length.
  void GetPosition(float t, float* x, float* y, float* speed) const;
  float GetXAt(float t) const;
  float GetYAt(float t) const;
  float GetSpeedAt(float t) const;
  int32_t GetPointCount() const { return m_pointCount; }
  int32_t GetKind() const { return m_kind; }
  bool IsClosed() const { return m_closed != 0; }
  int32_t GetPrecision() const { return m_precision; }
  float GetLength() const { return m_length; }
  void GetCenter(float* x, float* y) const;
  // Fills the path from a PATH record; false when it does not fit the file.
  bool LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize);
  // Appends the path as a line strip to the draw batch; absolute: at its
  // own coordinates, else so that it starts at (x, y).
  void Draw(float x, float y, bool absolute) const;

  // Curve access (drawing, tests).
  int32_t GetCurveCount() const { return m_curveCount; }
  const PathCurvePoint* GetCurvePoints() const { return m_pCurve; }

  // Recomputes the curve and the length from the control points.
  void Compute();

 private:
  void AppendCurvePoint(float x, float y, float speed);
  void BuildSmooth();
  void Subdivide(int32_t depth, PathPoint s, PathPoint c, PathPoint e);

  int32_t m_pointCapacity = 0;
  PathPoint* m_pPoints = nullptr;
  int32_t m_curveCapacity = 0;
  PathCurvePoint* m_pCurve = nullptr;
  int32_t m_pointCount = 0;
  int32_t m_kind = 0;
  uint8_t m_closed = 1;
  int32_t m_precision = 4;
  int32_t m_curveCount = 0;
  float m_length = 0;
};

// Path table ------------------------------------------------------------

int32_t Path_Add();
int32_t Path_Duplicate(int32_t source);
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);
bool Path_Exists(int32_t index);
CPath* Path_GetByIndex(int32_t index);
int32_t Path_GetCount();
const char* Path_GetName(int32_t index);
int32_t Path_Find(const char* name);
void Path_CollectIndices(std::vector<int32_t>* out);
// Loader of the PATH chunk.
bool Path_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
void Path_FreeAll();
// Registers the PATH loader with the data-file reader and the path step
// with the frame loop.
void Path_RegisterChunk();
