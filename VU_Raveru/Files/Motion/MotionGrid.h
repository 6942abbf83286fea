// Motion grids: a rectangle of the room cut into equal cells, each free (0)
// or forbidden (-1), and a breadth-first search for the shortest route of
// cells between two points, written into a path. Grids live in a table
// whose slot indices are the grid ids. Main thread only: every search
// shares one cell queue.
#pragma once
#include <cstdint>

class CInstance;
class CPath;

constexpr int32_t MOTIONGRID_FREE = 0;
constexpr int32_t MOTIONGRID_FORBIDDEN = -1;

class CGrid {
 public:
  // Cells are allocated (all free) only for a positive cell count that
  // fits in memory; otherwise the grid has no cells.
  CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
  virtual ~CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;

  bool InGrid(int32_t h, int32_t v) const {
    return m_pCells && h >= 0 && h < m_hcells && v >= 0 && v < m_vcells;
  }
  // Cell (h, v), column-major.
  int32_t& Cell(int32_t h, int32_t v) { return m_pCells[h * m_vcells + v]; }
  // The cells the instance covers become forbidden (per cell with the
  // exact rectangle test when precise or the instance's mask is a rotated
  // rectangle).
  void AddInstance(CInstance* instance, bool precise);
  // Marks every cell whose column and row touch the room rectangle.
  void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
  // The shortest cell route from (x1, y1) to (x2, y2) into the path; false
  // (path untouched) when either end is outside the grid or forbidden, or
  // no route exists.
  bool FindPath(CPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool diagonals);

  int32_t m_left;
  int32_t m_top;
  int32_t m_cellWidth;
  int32_t m_cellHeight;
  int32_t m_hcells;
  int32_t m_vcells;
  int32_t* m_pCells = nullptr;
  int32_t m_cellCount = 0;
};

// A new grid in the first empty slot (the table grows by one slot when
// none is empty); its id.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight);
// The grid of an id, or null.
CGrid* MotionGrid_Get(int32_t id);
void MotionGrid_Destroy(int32_t id);
void MotionGrid_ClearAll(int32_t id);
void MotionGrid_ClearCell(int32_t id, int32_t h, int32_t v);
void MotionGrid_AddCell(int32_t id, int32_t h, int32_t v);
void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddInstance(int32_t id, CInstance* instance, bool precise);
// The cell value, or -1 for a bad grid or cell.
int32_t MotionGrid_GetCell(int32_t id, int32_t h, int32_t v);
bool MotionGrid_Path(int32_t id, CPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool diagonals);
// Live grids; the last live slot (-1 when none) and the table size.
int32_t MotionGrid_CountUsed(int32_t* highestIndex, int32_t* tableSize);
// Deletes every grid and frees the table (game end).
void MotionGrid_FreeAll();
