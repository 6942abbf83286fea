#include "VU_Raveru/Files/Function/Function_DS_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_Main.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_Grid";

bool IsString(const RValue* v) { return v->kind == VALUE_STRING; }

void GridDestroy(void* structure) { delete static_cast<CDS_Grid*>(structure); }

void GridMark(void* structure, XevObjectBase* proxy) {
  CDS_Grid* grid = static_cast<CDS_Grid*>(structure);
  if (grid->m_pCells == nullptr) return;
  const int64_t count = static_cast<int64_t>(grid->m_width) * grid->m_height;
  for (int64_t i = 0; i < count; ++i) RValue_MarkForGC(&grid->m_pCells[i], proxy);
}

void EnsureKindRegistered() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DsKind_Register(DS_TYPE_GRID, DsKindOps{GridDestroy, GridMark});
}

// Rectangle rule: corners in any order, clipped to the grid.
struct Span {
  int32_t x0, x1, y0, y1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
};

Span Rect(const CDS_Grid* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Span s;
  s.x0 = std::max(std::min(x1, x2), 0);
  s.x1 = std::min(std::max(x1, x2), g->m_width - 1);
  s.y0 = std::max(std::min(y1, y2), 0);
  s.y1 = std::min(std::max(y1, y2), g->m_height - 1);
  if (g->m_pCells == nullptr) s.x1 = -1;
  return s;
}

// Disk bounding box; cells are then tested with InDisk.
Span DiskBox(const CDS_Grid* g, double x, double y, double r) {
  Span s;
  s.x0 = static_cast<int32_t>(std::max(0.0, std::floor(x - r)));
  s.x1 = static_cast<int32_t>(std::min(static_cast<double>(g->m_width - 1), std::ceil(x + r)));
  s.y0 = static_cast<int32_t>(std::max(0.0, std::floor(y - r)));
  s.y1 = static_cast<int32_t>(std::min(static_cast<double>(g->m_height - 1), std::ceil(y + r)));
  if (g->m_pCells == nullptr) s.x1 = -1;
  return s;
}

inline bool InDisk(int32_t i, int32_t j, double x, double y, double r) {
  return (i - x) * (i - x) + (j - y) * (j - y) <= r * r;
}

// Visits every covered cell, x outer, y inner; fn returns false to stop.
template <typename Fn>
void ForRect(const Span& s, Fn fn) {
  if (s.Empty()) return;
  for (int32_t i = s.x0; i <= s.x1; ++i)
    for (int32_t j = s.y0; j <= s.y1; ++j)
      if (!fn(i, j)) return;
}

template <typename Fn>
void ForDisk(const Span& s, double x, double y, double r, Fn fn) {
  if (s.Empty()) return;
  for (int32_t i = s.x0; i <= s.x1; ++i)
    for (int32_t j = s.y0; j <= s.y1; ++j)
      if (InDisk(i, j, x, y, r) && !fn(i, j)) return;
}

// Max (sign 1) or min (sign -1) over the visited cells; compared without
// the ordering flag, like every data-structure comparison.
template <typename Visit>
void Extreme(const CDS_Grid* g, RValue* result, int32_t sign, const char* builtin, Visit visit) {
  const RValue* candidate = nullptr;
  bool mixed = false;
  visit([&](int32_t i, int32_t j) {
    const RValue* cell = g->Cell(i, j);
    if (candidate == nullptr) {
      candidate = cell;
      return true;
    }
    if (g_fCheckedMode && IsString(candidate) != IsString(cell)) mixed = true;
    int32_t c = RValue_Compare(candidate, cell, g_DsPrecision, false);
    if ((sign > 0 && c < 0) || (sign < 0 && c > 0)) candidate = cell;
    return true;
  });
  if (candidate) RValue_Assign(result, candidate);
  if (mixed)
    g_pDebugConsole->Output("Warning:: %s called on grid with mix of strings and numerical values\n", builtin);
}

// The sort's process-wide grid and direction.
CDS_Grid* g_pSortGrid = nullptr;
int32_t g_SortColumn = 0;
int32_t g_SortDirection = 1;

int CompareRows(const void* a, const void* b) {
  int32_t ra = *static_cast<const int32_t*>(a), rb = *static_cast<const int32_t*>(b);
  return RValue_Compare(g_pSortGrid->Cell(g_SortColumn, ra), g_pSortGrid->Cell(g_SortColumn, rb), g_DsPrecision,
                        false) *
         g_SortDirection;
}

}  // namespace

// --- the grid object -----------------------------------------------------------

CDS_Grid::CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }

CDS_Grid::~CDS_Grid() {
  FreeCells();
  DsProxy_Detach(&m_pProxy);
}

void CDS_Grid::FreeCells() {
  if (m_pCells == nullptr) return;
  const int64_t count = static_cast<int64_t>(m_width) * m_height;
  for (int64_t i = 0; i < count; ++i) RValue_Release(&m_pCells[i]);
  MemoryManager::Free(m_pCells);
  m_pCells = nullptr;
}

void CDS_Grid::SetSize(int32_t width, int32_t height) {
  FreeCells();
  m_width = width;
  m_height = height;
  if (width <= 0 || height <= 0) return;
  const int64_t count = static_cast<int64_t>(width) * height;
  // Zero-filled storage: every cell the real 0.0.
  m_pCells = static_cast<RValue*>(MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(RValue), kTag, 60, true));
  for (int64_t i = 0; i < count; ++i) RValue_InitReal(&m_pCells[i], 0.0);
}

void CDS_Grid::Resize(int32_t width, int32_t height) {
  RValue* old = m_pCells;
  const int32_t oldWidth = m_width, oldHeight = m_height;
  m_pCells = nullptr;
  m_width = 0;
  m_height = 0;
  SetSize(width, height);
  if (old == nullptr) return;
  for (int32_t y = 0; y < oldHeight; ++y) {
    for (int32_t x = 0; x < oldWidth; ++x) {
      RValue* cell = &old[x + y * oldWidth];
      // Overlap cells move as they are; the rest are released.
      if (m_pCells && x < width && y < height)
        *Cell(x, y) = *cell;
      else
        RValue_Release(cell);
    }
  }
  MemoryManager::Free(old);
}

void CDS_Grid::Store(RValue* cell, const RValue* value) {
  DsProxy_Ensure(&m_pProxy, DS_TYPE_GRID, this, value);
  DsProxy_Store(m_pProxy, cell, value);
}

void CDS_Grid::CopyFrom(const CDS_Grid* source) {
  if (source == this) return;
  SetSize(source->m_width, source->m_height);
  if (source->m_pProxy && m_pProxy == nullptr) m_pProxy = new DS_GCProxy(DS_TYPE_GRID, this);
  if (m_pCells == nullptr) return;
  const int64_t count = static_cast<int64_t>(m_width) * m_height;
  for (int64_t i = 0; i < count; ++i) DsProxy_Store(m_pProxy, &m_pCells[i], &source->m_pCells[i]);
}

void CDS_Grid::Clear(const RValue* value) {
  if (m_pCells == nullptr) return;
  const int64_t count = static_cast<int64_t>(m_width) * m_height;
  for (int64_t i = 0; i < count; ++i) Store(&m_pCells[i], value);
}

void CDS_Grid::ApplyToCell(int32_t op, RValue* cell, const RValue* value) {
  switch (op) {
    case DSGRID_OP_ADD:
      if (IsString(cell) && IsString(value)) {
        // The whole concatenation is kept.
        std::string text = RValue_GetStringOrEmpty(cell);
        text += RValue_GetStringOrEmpty(value);
        RValue_SetStringN(cell, text.data(), static_cast<int32_t>(text.size()));
        return;
      }
      if (RValue_Kind(cell) != VALUE_STRING && RValue_Kind(value) != VALUE_STRING &&
          RValue_Kind(cell) != VALUE_OBJECT && RValue_Kind(value) != VALUE_OBJECT) {
        RValue_AssignReal(cell, RValue_AsReal(cell) + RValue_AsReal(value));
        return;
      }
      Store(cell, value);
      return;
    case DSGRID_OP_MULTIPLY:
      if (RValue_Kind(cell) == VALUE_STRING || RValue_Kind(value) == VALUE_STRING) return;
      RValue_AssignReal(cell, RValue_AsReal(cell) * RValue_AsReal(value));
      return;
    default:
      Store(cell, value);
      return;
  }
}

void CDS_Grid::ApplyAt(int32_t gridIndex, int32_t op, int32_t x, int32_t y, const RValue* value) {
  if (!InRange(x, y)) {
    g_pDebugConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridIndex, x, y,
                            m_width, m_height);
    return;
  }
  DsProxy_Ensure(&m_pProxy, DS_TYPE_GRID, this, value);
  ApplyToCell(op, Cell(x, y), value);
}

void CDS_Grid::ApplyRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) {
  Span s = Rect(this, x1, y1, x2, y2);
  if (s.Empty()) return;
  DsProxy_Ensure(&m_pProxy, DS_TYPE_GRID, this, value);
  ForRect(s, [&](int32_t i, int32_t j) {
    ApplyToCell(op, Cell(i, j), value);
    return true;
  });
}

void CDS_Grid::ApplyDisk(int32_t op, double x, double y, double r, const RValue* value) {
  Span s = DiskBox(this, x, y, r);
  if (s.Empty()) return;
  DsProxy_Ensure(&m_pProxy, DS_TYPE_GRID, this, value);
  ForDisk(s, x, y, r, [&](int32_t i, int32_t j) {
    ApplyToCell(op, Cell(i, j), value);
    return true;
  });
}

void CDS_Grid::ApplyGridRegion(int32_t op, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t x, int32_t y) {
  if (source == nullptr || source->m_pCells == nullptr || m_pCells == nullptr) return;
  int32_t sx0 = std::max(std::min(x1, x2), 0), sx1 = std::min(std::max(x1, x2), source->m_width - 1);
  int32_t sy0 = std::max(std::min(y1, y2), 0), sy1 = std::min(std::max(y1, y2), source->m_height - 1);
  int32_t dx0 = std::max(x, 0), dy0 = std::max(y, 0);
  if (x < 0) sx0 -= x;
  if (y < 0) sy0 -= y;
  sx1 = std::min(sx1, m_width - 1 - (dx0 - sx0));
  sy1 = std::min(sy1, m_height - 1 - (dy0 - sy0));
  if (sx0 > sx1 || sy0 > sy1) return;
  if (source->m_pProxy && m_pProxy == nullptr) m_pProxy = new DS_GCProxy(DS_TYPE_GRID, this);
  const int32_t ox = dx0 - sx0, oy = dy0 - sy0;
  const bool backX = dx0 > sx0, backY = dy0 > sy0;
  for (int32_t ci = 0; ci <= sx1 - sx0; ++ci) {
    const int32_t sx = backX ? sx1 - ci : sx0 + ci;
    for (int32_t cj = 0; cj <= sy1 - sy0; ++cj) {
      const int32_t sy = backY ? sy1 - cj : sy0 + cj;
      if (!source->InRange(sx, sy) || !InRange(sx + ox, sy + oy)) continue;
      ApplyToCell(op, Cell(sx + ox, sy + oy), source->Cell(sx, sy));
    }
  }
}

void CDS_Grid::GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Span s = Rect(this, x1, y1, x2, y2);
  Extreme(this, result, 1, "ds_grid_get_max", [&](auto fn) { ForRect(s, fn); });
}
void CDS_Grid::GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Span s = Rect(this, x1, y1, x2, y2);
  Extreme(this, result, -1, "ds_grid_get_min", [&](auto fn) { ForRect(s, fn); });
}
void CDS_Grid::GetDiskMax(RValue* result, double x, double y, double r) const {
  Span s = DiskBox(this, x, y, r);
  Extreme(this, result, 1, "ds_grid_get_disk_max", [&](auto fn) { ForDisk(s, x, y, r, fn); });
}
void CDS_Grid::GetDiskMin(RValue* result, double x, double y, double r) const {
  Span s = DiskBox(this, x, y, r);
  Extreme(this, result, -1, "ds_grid_get_disk_min", [&](auto fn) { ForDisk(s, x, y, r, fn); });
}

double CDS_Grid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  double sum = 0;
  ForRect(Rect(this, x1, y1, x2, y2), [&](int32_t i, int32_t j) {
    // Read as a numeric builtin argument is read.
    sum += BuiltinArg_GetReal(const_cast<RValue*>(Cell(i, j)), 0);
    return true;
  });
  return sum;
}

double CDS_Grid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Span s = Rect(this, x1, y1, x2, y2);
  if (s.Empty()) return 0;
  const double count = static_cast<double>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1);
  return GetSum(x1, y1, x2, y2) / count;
}

namespace {
// Sum and count of the real cells of a disk.
void DiskReals(const CDS_Grid* g, double x, double y, double r, double* sum, int32_t* count) {
  *sum = 0;
  *count = 0;
  ForDisk(DiskBox(g, x, y, r), x, y, r, [&](int32_t i, int32_t j) {
    const RValue* cell = g->Cell(i, j);
    if (cell->kind == VALUE_REAL) {
      *sum += cell->val;
      ++*count;
    }
    return true;
  });
}
}  // namespace

double CDS_Grid::GetDiskSum(double x, double y, double r) const {
  double sum;
  int32_t count;
  DiskReals(this, x, y, r, &sum, &count);
  return sum;
}

double CDS_Grid::GetDiskMean(double x, double y, double r) const {
  double sum;
  int32_t count;
  DiskReals(this, x, y, r, &sum, &count);
  return count > 0 ? sum / count : 0.0;
}

bool CDS_Grid::FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value, int32_t* fx,
                         int32_t* fy) const {
  bool found = false;
  ForRect(Rect(this, x1, y1, x2, y2), [&](int32_t i, int32_t j) {
    if (RValue_Compare(Cell(i, j), value, g_DsPrecision, false) != 0) return true;
    found = true;
    *fx = i;
    *fy = j;
    return false;
  });
  return found;
}

bool CDS_Grid::FindValueDisk(double x, double y, double r, const RValue* value, int32_t* fx, int32_t* fy) const {
  bool found = false;
  ForDisk(DiskBox(this, x, y, r), x, y, r, [&](int32_t i, int32_t j) {
    if (RValue_Compare(Cell(i, j), value, g_DsPrecision, false) != 0) return true;
    found = true;
    *fx = i;
    *fy = j;
    return false;
  });
  return found;
}

void CDS_Grid::Shuffle() {
  if (m_pCells == nullptr) return;
  const int64_t rounds = 8 * static_cast<int64_t>(m_width) * m_height;
  for (int64_t n = 0; n < rounds; ++n) {
    int32_t x1 = Random_Int(m_width);
    int32_t x2 = Random_Int(m_width);
    int32_t y1 = Random_Int(m_height);
    int32_t y2 = Random_Int(m_height);
    if (x1 == x2 && y1 == y2) continue;
    std::swap(*Cell(x1, y1), *Cell(x2, y2));
  }
}

void CDS_Grid::SortByColumn(int32_t column, int32_t direction) {
  if (column < 0 || column >= m_width || m_pCells == nullptr) return;
  int32_t* order = static_cast<int32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(m_height) * sizeof(int32_t), kTag, 390, false));
  for (int32_t r = 0; r < m_height; ++r) order[r] = r;
  g_pSortGrid = this;
  g_SortColumn = column;
  g_SortDirection = direction;
  qsort(order, static_cast<size_t>(m_height), sizeof(int32_t), CompareRows);
  g_pSortGrid = nullptr;
  // Whole rows move; values are moved, not copied.
  const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(RValue);
  RValue* copy = static_cast<RValue*>(MemoryManager::Alloc(rowBytes * m_height, kTag, 400, false));
  memcpy(copy, m_pCells, rowBytes * m_height);
  for (int32_t r = 0; r < m_height; ++r)
    if (order[r] != r) memcpy(Cell(0, r), &copy[static_cast<size_t>(order[r]) * m_width], rowBytes);
  MemoryManager::Free(copy);
  MemoryManager::Free(order);
}

// --- table -----------------------------------------------------------------------

CDS_Grid* DsGrid_Get(int32_t index) {
  return static_cast<CDS_Grid*>(DsTable_Get(&DsTable(DS_TYPE_GRID), index));
}

int32_t DsGrid_Create(int32_t width, int32_t height) {
  EnsureKindRegistered();
  DsHandleTable& table = DsTable(DS_TYPE_GRID);
  int32_t index = DsTable_AllocIndex(&table);
  table.m_pEntries[index] = new CDS_Grid(width, height);
  return index;
}

void DsGrid_DestroyIndex(int32_t index) {
  DsHandleTable& table = DsTable(DS_TYPE_GRID);
  CDS_Grid* grid = DsGrid_Get(index);
  if (grid == nullptr) return;
  table.m_pEntries[index] = nullptr;
  delete grid;
}

void Grid_SetCellString(CDS_Grid* grid, int32_t column, int32_t row, const char* text) {
  if (grid == nullptr || !grid->InRange(column, row)) return;
  RValue_SetString(grid->Cell(column, row), text);
}

// --- fast paths ----------------------------------------------------------------------

void ds_grid_create_direct(RValue* result, int32_t width, int32_t height) {
  RValue_Destroy(result);
  RValue_InitDsHandle(result, REFTYPE_DS_GRID, -1);
  if (width < 0 || height < 0) {
    Error_Report("ds_grid_create :: invalid ds_grid size (%d, %d)", width, height);
    return;
  }
  RValue_InitDsHandle(result, REFTYPE_DS_GRID, DsGrid_Create(width, height));
}

void ds_grid_get_direct(RValue* result, int32_t index, int32_t x, int32_t y) {
  CDS_Grid* grid = DsGrid_Get(index);
  if (grid == nullptr) {
    // Without the checks a bad index is the caller's fault; stay safe.
    if (g_fCheckedMode) Error_Report("Data structure with index does not exist.");
    return;
  }
  if (!grid->InRange(x, y)) {
    if (g_fCheckedMode)
      Error_ReportWarning("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", index, x, y,
                          grid->m_width, grid->m_height);
    return;
  }
  RValue_Assign(result, grid->Cell(x, y));
}

void ds_grid_set_direct(int32_t index, int32_t x, int32_t y, const RValue* value) {
  CDS_Grid* grid = DsGrid_Get(index);
  if (grid == nullptr) {
    if (g_fCheckedMode) Error_Report("Data structure with index does not exist.");
    return;
  }
  if (!grid->InRange(x, y)) {
    if (g_fCheckedMode)
      Error_ReportWarning("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", index, x, y,
                          grid->m_width, grid->m_height);
    return;
  }
  grid->Store(grid->Cell(x, y), value);
}

// --- builtins ----------------------------------------------------------------------

namespace {

#define GRID_UNUSED \
  (void)self;       \
  (void)other;      \
  (void)argc

inline CDS_Grid* GridArg(RValue* args, int i, int32_t* index = nullptr) {
  return static_cast<CDS_Grid*>(DsHandle_Arg(args, i, DS_TYPE_GRID, index));
}

BUILTIN(F_DsGridCreate) {
  GRID_UNUSED;
  ds_grid_create_direct(result, BuiltinArg_GetInt32(args, 0), BuiltinArg_GetInt32(args, 1));
}

BUILTIN(F_DsGridDestroy) {
  GRID_UNUSED;
  (void)result;
  int32_t index;
  if (GridArg(args, 0, &index)) DsGrid_DestroyIndex(index);
}

BUILTIN(F_DsGridCopy) {
  GRID_UNUSED;
  (void)result;
  CDS_Grid* dest = GridArg(args, 0);
  if (!dest) return;
  if (CDS_Grid* source = GridArg(args, 1)) dest->CopyFrom(source);
}

BUILTIN(F_DsGridResize) {
  GRID_UNUSED;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0)) g->Resize(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2));
}

BUILTIN(F_DsGridWidth) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->m_width);
}

BUILTIN(F_DsGridHeight) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->m_height);
}

BUILTIN(F_DsGridClear) {
  GRID_UNUSED;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0)) g->Clear(&args[1]);
}

// The checked set: the cell (or null after the warning).
RValue* CheckedCell(RValue* args, bool checked, int32_t* indexOut = nullptr) {
  int32_t index;
  CDS_Grid* g = GridArg(args, 0, &index);
  if (!g) return nullptr;
  if (indexOut) *indexOut = index;
  int32_t x = BuiltinArg_GetInt32(args, 1), y = BuiltinArg_GetInt32(args, 2);
  if (!g->InRange(x, y)) {
    if (checked)
      Error_ReportWarning("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", index, x, y,
                          g->m_width, g->m_height);
    return nullptr;
  }
  return g->Cell(x, y);
}

void SetCell(RValue* args, bool checked) {
  int32_t index = -1;
  if (RValue* cell = CheckedCell(args, checked, &index)) DsGrid_Get(index)->Store(cell, &args[3]);
}

BUILTIN(F_DsGridSet) {
  GRID_UNUSED;
  (void)result;
  SetCell(args, true);
}

BUILTIN(F_DsGridSetUnchecked) {
  GRID_UNUSED;
  (void)result;
  SetCell(args, false);
}

BUILTIN(F_DsGridSetPre) {
  GRID_UNUSED;
  int32_t index = -1;
  if (RValue* cell = CheckedCell(args, true, &index)) {
    DsGrid_Get(index)->Store(cell, &args[3]);
    RValue_Assign(result, &args[3]);
  }
}

BUILTIN(F_DsGridSetPost) {
  GRID_UNUSED;
  int32_t index = -1;
  if (RValue* cell = CheckedCell(args, true, &index)) {
    RValue_Assign(result, cell);
    DsGrid_Get(index)->Store(cell, &args[3]);
  }
}

void GetCell(RValue* result, RValue* args, bool checked) {
  int32_t index;
  CDS_Grid* g = GridArg(args, 0, &index);
  if (!g) return;
  int32_t x = BuiltinArg_GetInt32(args, 1), y = BuiltinArg_GetInt32(args, 2);
  if (!g->InRange(x, y)) {
    if (checked)
      Error_ReportWarning("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", index, x, y,
                          g->m_width, g->m_height);
    return;
  }
  RValue_Assign(result, g->Cell(x, y));
}

BUILTIN(F_DsGridGet) {
  GRID_UNUSED;
  GetCell(result, args, true);
}

BUILTIN(F_DsGridGetUnchecked) {
  GRID_UNUSED;
  GetCell(result, args, false);
}

template <int32_t Op>
BUILTIN(F_DsGridApplyAt) {
  GRID_UNUSED;
  (void)result;
  int32_t index;
  if (CDS_Grid* g = GridArg(args, 0, &index))
    g->ApplyAt(index, Op, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), &args[3]);
}

template <int32_t Op>
BUILTIN(F_DsGridApplyRegion) {
  GRID_UNUSED;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0))
    g->ApplyRegion(Op, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), BuiltinArg_GetInt32(args, 3),
                   BuiltinArg_GetInt32(args, 4), &args[5]);
}

template <int32_t Op>
BUILTIN(F_DsGridApplyDisk) {
  GRID_UNUSED;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0))
    g->ApplyDisk(Op, BuiltinArg_GetReal(args, 1), BuiltinArg_GetReal(args, 2), BuiltinArg_GetReal(args, 3), &args[4]);
}

template <int32_t Op>
BUILTIN(F_DsGridApplyGridRegion) {
  GRID_UNUSED;
  (void)result;
  CDS_Grid* g = GridArg(args, 0);
  if (!g) return;
  CDS_Grid* source = GridArg(args, 1);
  if (!source) return;
  g->ApplyGridRegion(Op, source, BuiltinArg_GetInt32(args, 2), BuiltinArg_GetInt32(args, 3),
                     BuiltinArg_GetInt32(args, 4), BuiltinArg_GetInt32(args, 5), BuiltinArg_GetInt32(args, 6),
                     BuiltinArg_GetInt32(args, 7));
}

// Rectangle arguments 1..4.
#define RECT_ARGS \
  BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), BuiltinArg_GetInt32(args, 3), BuiltinArg_GetInt32(args, 4)
#define DISK_ARGS BuiltinArg_GetReal(args, 1), BuiltinArg_GetReal(args, 2), BuiltinArg_GetReal(args, 3)

BUILTIN(F_DsGridGetMax) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) g->GetMax(result, RECT_ARGS);
}
BUILTIN(F_DsGridGetMin) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) g->GetMin(result, RECT_ARGS);
}
BUILTIN(F_DsGridGetSum) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->GetSum(RECT_ARGS));
}
BUILTIN(F_DsGridGetMean) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->GetMean(RECT_ARGS));
}
BUILTIN(F_DsGridGetDiskMax) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) g->GetDiskMax(result, DISK_ARGS);
}
BUILTIN(F_DsGridGetDiskMin) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) g->GetDiskMin(result, DISK_ARGS);
}
BUILTIN(F_DsGridGetDiskSum) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->GetDiskSum(DISK_ARGS));
}
BUILTIN(F_DsGridGetDiskMean) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) RValue_AssignReal(result, g->GetDiskMean(DISK_ARGS));
}

// What a search returns: 0 exists, 1 x, 2 y.
template <int32_t What>
BUILTIN(F_DsGridValue) {
  GRID_UNUSED;
  CDS_Grid* g = GridArg(args, 0);
  if (!g) return;
  int32_t fx = -1, fy = -1;
  bool found = g->FindValue(RECT_ARGS, &args[5], &fx, &fy);
  RValue_AssignReal(result, What == 0 ? (found ? 1.0 : 0.0) : What == 1 ? fx : fy);
}

template <int32_t What>
BUILTIN(F_DsGridValueDisk) {
  GRID_UNUSED;
  CDS_Grid* g = GridArg(args, 0);
  if (!g) return;
  int32_t fx = -1, fy = -1;
  bool found = g->FindValueDisk(DISK_ARGS, &args[4], &fx, &fy);
  RValue_AssignReal(result, What == 0 ? (found ? 1.0 : 0.0) : What == 1 ? fx : fy);
}

BUILTIN(F_DsGridShuffle) {
  GRID_UNUSED;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0)) g->Shuffle();
}

BUILTIN(F_DsGridSort) {
  GRID_UNUSED;
  (void)result;
  CDS_Grid* g = GridArg(args, 0);
  if (!g) return;
  int32_t column = BuiltinArg_GetInt32(args, 1);
  g->SortByColumn(column, BuiltinArg_GetBool(args, 2) ? 1 : -1);
}

BUILTIN(F_DsGridWrite) {
  GRID_UNUSED;
  if (CDS_Grid* g = GridArg(args, 0)) DsText_SetResult(result, g->WriteText());
}

BUILTIN(F_DsGridRead) {
  (void)self;
  (void)other;
  (void)result;
  if (CDS_Grid* g = GridArg(args, 0)) g->ReadText(BuiltinArg_GetString(args, 1), DsText_LegacyArg(argc, args));
}

}  // namespace

void DsGrid_SelectAccessors(bool checked) {
  Function_Replace("ds_grid_set", checked ? F_DsGridSet : F_DsGridSetUnchecked);
  Function_Replace("ds_grid_get", checked ? F_DsGridGet : F_DsGridGetUnchecked);
}

void DsGrid_AddBuiltins() {
  EnsureKindRegistered();
  Function_Add("ds_grid_create", F_DsGridCreate, 2);
  Function_Add("ds_grid_destroy", F_DsGridDestroy, 1);
  Function_Add("ds_grid_copy", F_DsGridCopy, 2);
  Function_Add("ds_grid_resize", F_DsGridResize, 3);
  Function_Add("ds_grid_width", F_DsGridWidth, 1);
  Function_Add("ds_grid_height", F_DsGridHeight, 1);
  Function_Add("ds_grid_clear", F_DsGridClear, 2);
  Function_Add("ds_grid_set", F_DsGridSet, 4);
  Function_Add("ds_grid_set_pre", F_DsGridSetPre, 4);
  Function_Add("ds_grid_set_post", F_DsGridSetPost, 4);
  Function_Add("ds_grid_add", F_DsGridApplyAt<DSGRID_OP_ADD>, 4);
  Function_Add("ds_grid_multiply", F_DsGridApplyAt<DSGRID_OP_MULTIPLY>, 4);
  Function_Add("ds_grid_set_region", F_DsGridApplyRegion<DSGRID_OP_SET>, 6);
  Function_Add("ds_grid_add_region", F_DsGridApplyRegion<DSGRID_OP_ADD>, 6);
  Function_Add("ds_grid_multiply_region", F_DsGridApplyRegion<DSGRID_OP_MULTIPLY>, 6);
  Function_Add("ds_grid_set_disk", F_DsGridApplyDisk<DSGRID_OP_SET>, 5);
  Function_Add("ds_grid_add_disk", F_DsGridApplyDisk<DSGRID_OP_ADD>, 5);
  Function_Add("ds_grid_multiply_disk", F_DsGridApplyDisk<DSGRID_OP_MULTIPLY>, 5);
  Function_Add("ds_grid_set_grid_region", F_DsGridApplyGridRegion<DSGRID_OP_SET>, 8);
  Function_Add("ds_grid_add_grid_region", F_DsGridApplyGridRegion<DSGRID_OP_ADD>, 8);
  Function_Add("ds_grid_multiply_grid_region", F_DsGridApplyGridRegion<DSGRID_OP_MULTIPLY>, 8);
  Function_Add("ds_grid_get", F_DsGridGet, 3);
  Function_Add("ds_grid_get_sum", F_DsGridGetSum, 5);
  Function_Add("ds_grid_get_max", F_DsGridGetMax, 5);
  Function_Add("ds_grid_get_min", F_DsGridGetMin, 5);
  Function_Add("ds_grid_get_mean", F_DsGridGetMean, 5);
  Function_Add("ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4);
  Function_Add("ds_grid_get_disk_max", F_DsGridGetDiskMax, 4);
  Function_Add("ds_grid_get_disk_min", F_DsGridGetDiskMin, 4);
  Function_Add("ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4);
  Function_Add("ds_grid_value_exists", F_DsGridValue<0>, 6);
  Function_Add("ds_grid_value_x", F_DsGridValue<1>, 6);
  Function_Add("ds_grid_value_y", F_DsGridValue<2>, 6);
  Function_Add("ds_grid_value_disk_exists", F_DsGridValueDisk<0>, 5);
  Function_Add("ds_grid_value_disk_x", F_DsGridValueDisk<1>, 5);
  Function_Add("ds_grid_value_disk_y", F_DsGridValueDisk<2>, 5);
  Function_Add("ds_grid_shuffle", F_DsGridShuffle, 1);
  Function_Add("ds_grid_sort", F_DsGridSort, 3);
  Function_Add("ds_grid_write", F_DsGridWrite, 1);
  Function_Add("ds_grid_read", F_DsGridRead, 2);
  DsGrid_SelectAccessors(g_fCheckedMode);
}

// --- load_csv ---------------------------------------------------------------------------

int32_t LoadCsv_FromText(const char* source, int32_t length) {
  if (source == nullptr || length <= 0) return -1;
  std::string text(source, static_cast<size_t>(length));
  text.resize(strnlen(text.c_str(), text.size()));  // a zero byte ends the text
  size_t pos = 0;
  if (text.size() >= 3 && static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
      static_cast<uint8_t>(text[2]) == 0xBF)
    pos = 3;

  // Rows: line breaks outside quotes end them; empty lines are no rows.
  std::vector<std::string> rows;
  std::string row;
  bool quoted = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\r' || c == '\n')) {
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      if (!row.empty()) rows.push_back(row);
      row.clear();
      continue;
    }
    row += c;
  }
  if (!row.empty()) rows.push_back(row);
  if (rows.empty()) return -1;

  int32_t columns = 1;
  quoted = false;
  for (char c : rows[0]) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++columns;
  }

  // A few bytes of text can ask for billions of cells.
  const int64_t cells = static_cast<int64_t>(columns) * static_cast<int64_t>(rows.size());
  if (cells > LOADCSV_MAX_CELLS) {
    Error_Report("load_csv - %d columns x %d rows is more than %lld cells\n", columns, static_cast<int32_t>(rows.size()),
                 static_cast<long long>(LOADCSV_MAX_CELLS));
    return -1;
  }
  const int32_t index = DsGrid_Create(columns, static_cast<int32_t>(rows.size()));
  CDS_Grid* grid = DsGrid_Get(index);
  for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
    const std::string& line = rows[static_cast<size_t>(r)];
    std::string cell;
    int32_t column = 0;
    quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (quoted) {
        if (c == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          cell += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        Grid_SetCellString(grid, column++, r, cell.c_str());
        cell.clear();
      } else {
        cell += c;
      }
    }
    Grid_SetCellString(grid, column, r, cell.c_str());
  }
  return index;
}

int32_t LoadCsv(const char* fileName) {
  int32_t size = 0;
  char* data = nullptr;
  if (LoadSave_SaveFileExists(fileName)) data = LoadSave_ReadSaveFile(fileName, &size);
  if (data == nullptr) data = LoadSave_ReadBundleFile(fileName, &size);
  if (data == nullptr) return -1;
  int32_t index = LoadCsv_FromText(data, size);
  MemoryManager::Free(data);
  return index;
}
