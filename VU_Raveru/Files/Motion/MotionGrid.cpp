#include "VU_Raveru/Files/Motion/MotionGrid.h"

#include <cstring>
#include <vector>

#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
constexpr const char* kTag = "VU_Raveru\\Files\\Motion\\MotionGrid.cpp";
// The most cells a grid holds (the cell array stays below 2 GB).
constexpr int64_t kMaxCells = 0x1FFFFFFF;

std::vector<CGrid*> s_grids;

// The cell queue of every search: a ring of cell indices whose capacity is
// a power of two; one slot always stays empty.
struct CellQueue {
  int32_t* m_pItems = nullptr;
  int32_t m_capacity = 0;
  int32_t m_head = 0;
  int32_t m_tail = 0;
  int32_t m_count = 0;

  void Clear() { m_head = m_tail = m_count = 0; }
  bool Empty() const { return m_count == 0; }
  void Push(int32_t cell) {
    if (m_capacity == 0) {
      m_capacity = 4096;
      m_pItems = static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * m_capacity, kTag, __LINE__, false));
    } else if (((m_tail + 1) & (m_capacity - 1)) == m_head) {
      const int32_t bigger = m_capacity * 2;
      int32_t* items = static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * bigger, kTag, __LINE__, false));
      for (int32_t i = 0; i < m_count; ++i) items[i] = m_pItems[(m_head + i) & (m_capacity - 1)];
      MemoryManager::Free(m_pItems);
      m_pItems = items;
      m_capacity = bigger;
      m_head = 0;
      m_tail = m_count;
    }
    m_pItems[m_tail] = cell;
    m_tail = (m_tail + 1) & (m_capacity - 1);
    ++m_count;
  }
  int32_t Pop() {
    int32_t cell = m_pItems[m_head];
    m_head = (m_head + 1) & (m_capacity - 1);
    --m_count;
    return cell;
  }
};
CellQueue s_queue;

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_hcells(hcells), m_vcells(vcells) {
  const int64_t count = static_cast<int64_t>(hcells) * vcells;
  // Cells without a size, or more than memory can hold, make an empty grid.
  if (hcells <= 0 || vcells <= 0 || cellWidth <= 0 || cellHeight <= 0 || count > kMaxCells) return;
  m_cellCount = static_cast<int32_t>(count);
  m_pCells = static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * m_cellCount, kTag, __LINE__, true));
}

CGrid::~CGrid() { MemoryManager::Free(m_pCells); }

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  if (!m_pCells) return;
  int32_t h1 = ((x1 < x2 ? x1 : x2) - m_left) / m_cellWidth, h2 = ((x1 < x2 ? x2 : x1) - m_left) / m_cellWidth;
  int32_t v1 = ((y1 < y2 ? y1 : y2) - m_top) / m_cellHeight, v2 = ((y1 < y2 ? y2 : y1) - m_top) / m_cellHeight;
  if (h1 < 0) h1 = 0;
  if (v1 < 0) v1 = 0;
  if (h2 > m_hcells - 1) h2 = m_hcells - 1;
  if (v2 > m_vcells - 1) v2 = m_vcells - 1;
  for (int32_t h = h1; h <= h2; ++h)
    for (int32_t v = v1; v <= v2; ++v) Cell(h, v) = value;
}

void CGrid::AddInstance(CInstance* inst, bool precise) {
  if (!m_pCells) return;
  const float e = Collision_CompatibilityMode() ? 0.0f : 0.0001f;
  if (inst->m_instFlags & INSTFLAG_BBOX_DIRTY) inst->ComputeBoundingBox(true);
  const InstanceBBox& b = inst->m_bbox;
  const float cw = static_cast<float>(m_cellWidth), ch = static_cast<float>(m_cellHeight);
  int32_t h1 = static_cast<int32_t>((b.left + e - m_left) / cw);
  int32_t h2 = static_cast<int32_t>((b.right - e - m_left) / cw);
  int32_t v1 = static_cast<int32_t>((b.top + e - m_top) / ch);
  int32_t v2 = static_cast<int32_t>((b.bottom - e - m_top) / ch);
  if (h1 < 0) h1 = 0;
  if (v1 < 0) v1 = 0;
  if (h2 > m_hcells - 1) h2 = m_hcells - 1;
  if (v2 > m_vcells - 1) v2 = m_vcells - 1;
  SpriteCollisionInfo info;
  const bool qualifies = inst->mask_index < 0 && Sprite_GetCollisionInfo(inst->sprite_index, &info) &&
                         info.collisionKind == SPRITE_COLLISION_ROTATED_RECT;
  for (int32_t h = h1; h <= h2; ++h)
    for (int32_t v = v1; v <= v2; ++v) {
      int32_t& cell = Cell(h, v);
      if (!precise && !qualifies) {
        cell = MOTIONGRID_FORBIDDEN;
        continue;
      }
      if (cell == MOTIONGRID_FORBIDDEN) continue;
      const float x1 = static_cast<float>(h * m_cellWidth + m_left), y1 = static_cast<float>(v * m_cellHeight + m_top);
      if (inst->CollisionRectangle(x1, y1, x1 + cw - 1.0f, y1 + ch - 1.0f, true)) cell = MOTIONGRID_FORBIDDEN;
    }
}

bool CGrid::FindPath(CPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool diagonals) {
  if (!m_pCells) return false;
  const int32_t sh = (x1 - m_left) / m_cellWidth, sv = (y1 - m_top) / m_cellHeight;
  const int32_t gh = (x2 - m_left) / m_cellWidth, gv = (y2 - m_top) / m_cellHeight;
  if (!InGrid(sh, sv) || !InGrid(gh, gv)) return false;
  if (Cell(sh, sv) == MOTIONGRID_FORBIDDEN || Cell(gh, gv) == MOTIONGRID_FORBIDDEN) return false;

  auto value = [this](int32_t h, int32_t v) { return InGrid(h, v) ? Cell(h, v) : MOTIONGRID_FORBIDDEN; };
  Cell(sh, sv) = 1;
  s_queue.Clear();
  s_queue.Push(sh * m_vcells + sv);
  bool found = false;
  while (!s_queue.Empty()) {
    const int32_t index = s_queue.Pop();
    const int32_t h = index / m_vcells, v = index % m_vcells;
    if (h == gh && v == gv) {
      found = true;
      break;
    }
    const int32_t d = Cell(h, v) + 1;
    const bool left = value(h - 1, v) == 0, right = value(h + 1, v) == 0;
    const bool up = value(h, v - 1) == 0, down = value(h, v + 1) == 0;
    auto reach = [&](int32_t nh, int32_t nv) {
      Cell(nh, nv) = d;
      s_queue.Push(nh * m_vcells + nv);
    };
    if (left) reach(h - 1, v);
    if (right) reach(h + 1, v);
    if (up) reach(h, v - 1);
    if (down) reach(h, v + 1);
    if (diagonals) {
      if (down && left && value(h - 1, v + 1) == 0) reach(h - 1, v + 1);
      if (up && left && value(h - 1, v - 1) == 0) reach(h - 1, v - 1);
      if (down && right && value(h + 1, v + 1) == 0) reach(h + 1, v + 1);
      if (up && right && value(h + 1, v - 1) == 0) reach(h + 1, v - 1);
    }
  }

  if (found) {
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->AddPoint(static_cast<float>(x2), static_cast<float>(y2), 100.0f);
    int32_t h = gh, v = gv;
    auto open = [&](int32_t ch, int32_t cv) { return value(ch, cv) != MOTIONGRID_FORBIDDEN; };
    while (h != sh || v != sv) {
      const int32_t want = Cell(h, v) - 1;
      auto is = [&](int32_t ch, int32_t cv) { return InGrid(ch, cv) && Cell(ch, cv) == want; };
      int32_t nh = h, nv = v;
      if (is(h - 1, v)) nh = h - 1;
      else if (is(h + 1, v)) nh = h + 1;
      else if (is(h, v - 1)) nv = v - 1;
      else if (is(h, v + 1)) nv = v + 1;
      else if (diagonals && is(h - 1, v + 1) && open(h - 1, v) && open(h, v + 1)) nh = h - 1, nv = v + 1;
      else if (diagonals && is(h + 1, v + 1) && open(h + 1, v) && open(h, v + 1)) nh = h + 1, nv = v + 1;
      else if (diagonals && is(h - 1, v - 1) && open(h - 1, v) && open(h, v - 1)) nh = h - 1, nv = v - 1;
      else if (diagonals && is(h + 1, v - 1) && open(h + 1, v) && open(h, v - 1)) nh = h + 1, nv = v - 1;
      else break;  // cannot happen: every reached cell has its predecessor
      h = nh;
      v = nv;
      if (h != sh || v != sv)
        path->AddPoint(static_cast<float>(h * m_cellWidth + m_left) + m_cellWidth * 0.5f,
                       static_cast<float>(v * m_cellHeight + m_top) + m_cellHeight * 0.5f, 100.0f);
    }
    path->AddPoint(static_cast<float>(x1), static_cast<float>(y1), 100.0f);
    path->Reverse();
  }
  for (int32_t i = 0; i < m_cellCount; ++i)
    if (m_pCells[i] > 0) m_pCells[i] = 0;
  return found;
}

// ---------------------------------------------------------------------------
// The table

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight) {
  CGrid* grid = new CGrid(left, top, hcells, vcells, cellWidth, cellHeight);
  for (size_t i = 0; i < s_grids.size(); ++i)
    if (!s_grids[i]) {
      s_grids[i] = grid;
      return static_cast<int32_t>(i);
    }
  s_grids.push_back(grid);
  return static_cast<int32_t>(s_grids.size() - 1);
}

CGrid* MotionGrid_Get(int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < s_grids.size() ? s_grids[id] : nullptr;
}

void MotionGrid_Destroy(int32_t id) {
  if (CGrid* grid = MotionGrid_Get(id)) {
    delete grid;
    s_grids[id] = nullptr;
  }
}

void MotionGrid_ClearAll(int32_t id) {
  CGrid* grid = MotionGrid_Get(id);
  if (grid && grid->m_pCells) memset(grid->m_pCells, 0, sizeof(int32_t) * grid->m_cellCount);
}

void MotionGrid_ClearCell(int32_t id, int32_t h, int32_t v) {
  CGrid* grid = MotionGrid_Get(id);
  if (grid && grid->InGrid(h, v)) grid->Cell(h, v) = MOTIONGRID_FREE;
}

void MotionGrid_AddCell(int32_t id, int32_t h, int32_t v) {
  CGrid* grid = MotionGrid_Get(id);
  if (grid && grid->InGrid(h, v)) grid->Cell(h, v) = MOTIONGRID_FORBIDDEN;
}

void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (CGrid* grid = MotionGrid_Get(id)) grid->SetRectangle(x1, y1, x2, y2, MOTIONGRID_FREE);
}

void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (CGrid* grid = MotionGrid_Get(id)) grid->SetRectangle(x1, y1, x2, y2, MOTIONGRID_FORBIDDEN);
}

void MotionGrid_AddInstance(int32_t id, CInstance* instance, bool precise) {
  if (CGrid* grid = MotionGrid_Get(id)) grid->AddInstance(instance, precise);
}

int32_t MotionGrid_GetCell(int32_t id, int32_t h, int32_t v) {
  CGrid* grid = MotionGrid_Get(id);
  return grid && grid->InGrid(h, v) ? grid->Cell(h, v) : -1;
}

bool MotionGrid_Path(int32_t id, CPath* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool diagonals) {
  CGrid* grid = MotionGrid_Get(id);
  return grid && path && grid->FindPath(path, x1, y1, x2, y2, diagonals);
}

int32_t MotionGrid_CountUsed(int32_t* highestIndex, int32_t* tableSize) {
  int32_t used = 0, highest = -1;
  for (size_t i = 0; i < s_grids.size(); ++i)
    if (s_grids[i]) {
      ++used;
      highest = static_cast<int32_t>(i);
    }
  if (highestIndex) *highestIndex = highest;
  if (tableSize) *tableSize = static_cast<int32_t>(s_grids.size());
  return used;
}

void MotionGrid_FreeAll() {
  for (CGrid* grid : s_grids) delete grid;
  std::vector<CGrid*>().swap(s_grids);
}
