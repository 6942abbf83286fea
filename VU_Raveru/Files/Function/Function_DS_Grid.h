// ds_grid: a width x height table of script values behind a grid handle,
// with cell, region, disk and grid-to-grid operations, region statistics,
// searches, shuffling and sorting by a column; its builtins and the direct
// accessors of compiled code.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class DS_GCProxy;

// Cell operations of the writers.
enum DsGridOp : int32_t {
  DSGRID_OP_SET = 1,
  DSGRID_OP_ADD = 2,
  DSGRID_OP_MULTIPLY = 3,
};

class CDS_Grid {
 public:
  CDS_Grid(int32_t width, int32_t height);
  ~CDS_Grid();
  CDS_Grid(const CDS_Grid&) = delete;
  CDS_Grid& operator=(const CDS_Grid&) = delete;

  // Every cell released; new storage of real 0 cells (none when either
  // size is 0 or below). The sizes are stored as given.
  void SetSize(int32_t width, int32_t height);
  // New storage of real 0 cells keeping the overlap of old and new.
  void Resize(int32_t width, int32_t height);
  void CopyFrom(const CDS_Grid* source);
  void Clear(const RValue* value);

  bool InRange(int32_t x, int32_t y) const {
    return m_pCells != nullptr && static_cast<uint32_t>(x) < static_cast<uint32_t>(m_width) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(m_height);
  }
  RValue* Cell(int32_t x, int32_t y) { return &m_pCells[x + y * m_width]; }
  const RValue* Cell(int32_t x, int32_t y) const { return &m_pCells[x + y * m_width]; }
  // Stores a copy of value in a cell (proxy rule included).
  void Store(RValue* cell, const RValue* value);

  void ApplyToCell(int32_t op, RValue* cell, const RValue* value);
  // Out of range: the debug-console line with gridIndex, and no change.
  void ApplyAt(int32_t gridIndex, int32_t op, int32_t x, int32_t y, const RValue* value);
  void ApplyRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value);
  void ApplyDisk(int32_t op, double x, double y, double r, const RValue* value);
  void ApplyGridRegion(int32_t op, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x,
                       int32_t y);

  // result untouched when no cell is covered.
  void GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void GetDiskMax(RValue* result, double x, double y, double r) const;
  void GetDiskMin(RValue* result, double x, double y, double r) const;
  double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  double GetDiskSum(double x, double y, double r) const;
  double GetDiskMean(double x, double y, double r) const;
  // The first equal cell in visiting order: true and its coordinates.
  bool FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value, int32_t* fx,
                 int32_t* fy) const;
  bool FindValueDisk(double x, double y, double r, const RValue* value, int32_t* fx, int32_t* fy) const;

  void Shuffle();
  // direction 1 ascending, -1 descending.
  void SortByColumn(int32_t column, int32_t direction);
  // The text form and its reader; false, nothing changed, for a version
  // that is not a grid's.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  RValue* m_pCells = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  DS_GCProxy* m_pProxy = nullptr;

 private:
  void FreeCells();
};

// The grid of a slot, or null (no report).
CDS_Grid* DsGrid_Get(int32_t index);
// A new grid in a new slot; its index.
int32_t DsGrid_Create(int32_t width, int32_t height);
// Destroys the grid of a slot and frees the slot; nothing for a free slot.
void DsGrid_DestroyIndex(int32_t index);
// Stores a string in a cell inside the grid (no change outside).
void Grid_SetCellString(CDS_Grid* grid, int32_t column, int32_t row, const char* text);

// Fast paths of compiled code (plain arguments; the handle is an index).
void ds_grid_create_direct(RValue* result, int32_t width, int32_t height);
void ds_grid_get_direct(RValue* result, int32_t index, int32_t x, int32_t y);
void ds_grid_set_direct(int32_t index, int32_t x, int32_t y, const RValue* value);

// Binds "ds_grid_get" and "ds_grid_set" to the checked builtins or to the
// forms without the bounds test.
void DsGrid_SelectAccessors(bool checked);
// Registers the ds_grid builtins (family "DS..").
void DsGrid_AddBuiltins();

// load_csv core: the file (save area first, then the game's files) read
// into a new grid; its index, or -1. A grid of more cells than
// LOADCSV_MAX_CELLS is refused with a report.
constexpr int64_t LOADCSV_MAX_CELLS = int64_t{1} << 24;
int32_t LoadCsv(const char* fileName);
// As LoadCsv over text in memory (length bytes, a zero byte also ends it).
int32_t LoadCsv_FromText(const char* text, int32_t length);
