// The tilemap side of the collision queries: a point, rectangle, ellipse,
// segment or the calling instance moved to a position, tested against the
// solid tiles of one tilemap element (a tile index other than 0 whose
// animation frame shows a tile; with a precise tileset sprite, the tile's
// own mask pixels, mirrored, flipped and turned as its word says).
#include <math.h>

#include "VU_Raveru/Files/Background/Tile_Draw.h"
#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_Collision.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"

namespace {

// What every test needs of one tilemap.
struct TileTest {
  const TilemapElement* e = nullptr;
  const CTileset* ts = nullptr;
  const CSprite* sprite = nullptr;  // the tileset image's collision sprite
  const uint8_t* mask = nullptr;    // its frame 0 mask
  int32_t columns = 0;              // tiles per row of the sprite
  float ox = 0, oy = 0;             // the map's top-left corner in the room
  float tw = 0, th = 0;
  bool precise = false;  // the sprite's collision kind is 1
};

// A solid tile: its image position and word.
struct Tile {
  int32_t row, column;
  uint32_t word;
};

// Steps 1 to 4 of every test; false when nothing can be hit (a missing
// tileset reported under the test's name).
bool Prepare(int64_t ref, const char* name, TileTest* t) {
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = nullptr;
  LayerElement* found = Layer_FindElementById(room, static_cast<int32_t>(ref), &layer);
  if (!found || found->m_kind != LAYER_ELEMENT_TILEMAP || !layer) return false;
  auto* e = static_cast<TilemapElement*>(found);
  Tilemap_EnsureDecompressed(e);
  if (!e->m_pCells) return false;
  t->ts = Tileset_Get(e->m_tileset);
  if (!t->ts) {
    Error_Report("%s() - could not find tileset for this map", name);
    return false;
  }
  t->sprite = Sprite_Get(e->m_maskSprite >= 0 ? e->m_maskSprite : t->ts->maskSprite);
  t->mask = t->sprite ? t->sprite->GetCollisionMask(0) : nullptr;
  const int32_t pitch = t->ts->tileWidth + t->ts->tileSeparationX;
  if (!t->mask || pitch <= 0 || t->ts->tileWidth <= 0 || t->ts->tileHeight <= 0) return false;
  t->columns = t->sprite->width / pitch;
  if (t->columns <= 0) return false;
  t->e = e;
  t->ox = e->m_x + layer->m_x;
  t->oy = e->m_y + layer->m_y;
  t->tw = static_cast<float>(t->ts->tileWidth);
  t->th = static_cast<float>(t->ts->tileHeight);
  t->precise = t->sprite->collision_kind == SPRITE_COLLISION_PRECISE;
  return true;
}

bool SolidTile(const TileTest& t, int32_t i, int32_t j, Tile* out) {
  const uint32_t word =
      t.e->m_pCells[int64_t{j} * t.e->m_width + i] & t.e->m_mask & g_LayerState.m_tilemapGlobalMask;
  const uint32_t index = word & TILE_INDEX_MASK;
  if (index == 0) return false;
  // Indices past the tileset show nothing.
  const uint32_t shown = Tileset_TileAt(t.ts, index, static_cast<int32_t>(truncf(t.e->m_frame)));
  if (shown == 0) return false;
  *out = {static_cast<int32_t>(shown / static_cast<uint32_t>(t.columns)),
          static_cast<int32_t>(shown % static_cast<uint32_t>(t.columns)), word};
  return true;
}

// The tile's pixels in the tileset image for the corners top-left,
// top-right, bottom-right, bottom-left of its cell.
void TileQuad_Compute(float quad[8], int32_t row, int32_t column, float tw, float th, uint32_t word,
                      const CTileset* ts) {
  const float x0 = static_cast<float>(column) * (tw + static_cast<float>(ts->tileSeparationX));
  const float y0 = static_cast<float>(row) * (th + static_cast<float>(ts->tileSeparationY));
  float q[8] = {x0, y0, x0 + tw, y0, x0 + tw, y0 + th, x0, y0 + th};
  auto swap = [&](int a, int b) {
    for (int k = 0; k < 2; ++k) {
      const float v = q[2 * a + k];
      q[2 * a + k] = q[2 * b + k];
      q[2 * b + k] = v;
    }
  };
  if (word & TILE_MIRROR) {
    swap(0, 1);
    swap(2, 3);
  }
  if (word & TILE_FLIP) {
    swap(0, 3);
    swap(1, 2);
  }
  if (word & TILE_ROTATE) {
    const float old[8] = {q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]};
    for (int k = 0; k < 4; ++k) {
      q[2 * k] = old[2 * ((k + 3) % 4)];
      q[2 * k + 1] = old[2 * ((k + 3) % 4) + 1];
    }
  }
  for (int k = 0; k < 8; ++k) quad[k] = q[k];
}

// The room corners of cell (i, j), in the quad's order.
void CellQuad(const TileTest& t, int32_t i, int32_t j, float quad[8]) {
  const float l = t.ox + static_cast<float>(i) * t.tw, top = t.oy + static_cast<float>(j) * t.th;
  const float r = l + t.tw, b = top + t.th;
  const float q[8] = {l, top, r, top, r, b, l, b};
  for (int k = 0; k < 8; ++k) quad[k] = q[k];
}

// The columns (or rows) a span covers: from trunc(max(low, 0)) while not
// past min(high, count - 1); false when none.
bool CellSpan(float a, float b, float origin, float size, int32_t count, int32_t* first, int32_t* last) {
  float low = (a - origin) / size, high = (b - origin) / size;
  if (low > high) {
    const float v = low;
    low = high;
    high = v;
  }
  if (!(high >= 0.0f) || !(low < static_cast<float>(count))) return false;
  *first = static_cast<int32_t>(truncf(fmaxf(low, 0.0f)));
  const float top = fminf(high, static_cast<float>(count - 1));
  *last = static_cast<int32_t>(floorf(top));
  return *first <= *last;
}

bool Overlaps(const float cell[8], float minX, float minY, float maxX, float maxY) {
  return !(cell[2] <= minX) && !(cell[0] > maxX) && !(cell[5] <= minY) && !(cell[1] > maxY);
}

// Walks the solid tiles of a cell range, columns outer; true at the first
// the visitor calls a hit.
template <typename Visit>
bool AnyTile(const TileTest& t, int32_t c0, int32_t c1, int32_t r0, int32_t r1, Visit visit) {
  for (int32_t i = c0; i <= c1; ++i)
    for (int32_t j = r0; j <= r1; ++j) {
      Tile tile;
      if (SolidTile(t, i, j, &tile) && visit(i, j, tile)) return true;
    }
  return false;
}

bool PointPlace(float x, float y, int64_t ref) {
  TileTest t;
  if (!Prepare(ref, "Tilemap_PointPlace", &t)) return false;
  const float cx = (x - t.ox) / t.tw, cy = (y - t.oy) / t.th;
  if (!(cx >= 0.0f) || !(cy >= 0.0f) || cx >= static_cast<float>(t.e->m_width) ||
      cy >= static_cast<float>(t.e->m_height))
    return false;
  const auto i = static_cast<int32_t>(truncf(cx)), j = static_cast<int32_t>(truncf(cy));
  Tile tile;
  if (!SolidTile(t, i, j, &tile)) return false;
  if (!t.precise) return true;
  const float u = (x - (t.ox + static_cast<float>(i) * t.tw)) / t.tw;
  const float v = (y - (t.oy + static_cast<float>(j) * t.th)) / t.th;
  float q[8];
  TileQuad_Compute(q, tile.row, tile.column, t.tw, t.th, tile.word, t.ts);
  float px = rintf(q[0] + (q[2] - q[0]) * u + (q[6] - q[0]) * v);
  float py = rintf(q[1] + (q[3] - q[1]) * u + (q[7] - q[1]) * v);
  // The sample stays inside the tile's own pixels, which start at column x
  // (tile width + separation): with a separation the tile's area is not
  // column x tile width.
  const float left = fminf(q[0], q[4]), top = fminf(q[1], q[5]);
  px = fminf(fmaxf(px, left), left + t.tw - 1.0f);
  py = fminf(fmaxf(py, top), top + t.th - 1.0f);
  return t.sprite->MaskPixelSet(px, py, t.mask, 1.0f, 1.0f, false);
}

bool ShapeTest(float x1, float y1, float x2, float y2, int64_t ref, bool precise, bool ellipse) {
  TileTest t;
  if (!Prepare(ref, "Tilemap_CollisionRect", &t)) return false;
  const float minX = fminf(x1, x2), maxX = fmaxf(x1, x2), minY = fminf(y1, y2), maxY = fmaxf(y1, y2);
  int32_t c0, c1, r0, r1;
  if (!CellSpan(minX, maxX, t.ox, t.tw, t.e->m_width, &c0, &c1) ||
      !CellSpan(minY, maxY, t.oy, t.th, t.e->m_height, &r0, &r1))
    return false;
  const float rect[4] = {minX, minY, maxX, maxY};
  return AnyTile(t, c0, c1, r0, r1, [&](int32_t i, int32_t j, const Tile& tile) {
    float cell[8];
    CellQuad(t, i, j, cell);
    if (!precise || !t.precise) {
      if (!ellipse) return true;
      const float box[4] = {cell[0], cell[1], cell[4], cell[5]};
      return Sprite_EllipseHitsRect(box, minX, minY, maxX, maxY);
    }
    if (!Overlaps(cell, minX, minY, maxX, maxY)) return false;
    float corners[8];
    TileQuad_Compute(corners, tile.row, tile.column, t.tw, t.th, tile.word, t.ts);
    return ellipse ? Sprite_TileCollisionEllipse(t.sprite, t.mask, cell, corners, rect)
                   : Sprite_TileCollisionRectangle(t.sprite, t.mask, cell, corners, rect);
  });
}

bool CollisionRect(float x1, float y1, float x2, float y2, int64_t ref, bool precise) {
  return ShapeTest(x1, y1, x2, y2, ref, precise, false);
}

bool CollisionEllipse(float x1, float y1, float x2, float y2, int64_t ref, bool precise) {
  return ShapeTest(x1, y1, x2, y2, ref, precise, true);
}

bool CollisionLine(float x1, float y1, float x2, float y2, int64_t ref, bool precise) {
  TileTest t;
  if (!Prepare(ref, "Tilemap_CollisionLine", &t)) return false;
  if (x2 < x1) {
    float v = x1;
    x1 = x2;
    x2 = v;
    v = y1;
    y1 = y2;
    y2 = v;
  }
  const float minY = fminf(y1, y2), maxY = fmaxf(y1, y2);
  int32_t c0, c1, r0, r1;
  if (!CellSpan(x1, x2, t.ox, t.tw, t.e->m_width, &c0, &c1) ||
      !CellSpan(minY, maxY, t.oy, t.th, t.e->m_height, &r0, &r1))
    return false;
  return AnyTile(t, c0, c1, r0, r1, [&](int32_t i, int32_t j, const Tile& tile) {
    float cell[8];
    CellQuad(t, i, j, cell);
    if (!precise || !t.precise) {
      const float box[4] = {cell[0], cell[1], cell[4], cell[5]};
      return Sprite_LineHitsRect(box, x1, y1, x2, y2);
    }
    if (!Overlaps(cell, x1, minY, x2, maxY)) return false;
    float ax = x1, ay = y1, bx = x2, by = y2;
    if (x1 != x2) {
      const float slope = (y2 - y1) / (x2 - x1);
      ax = fmaxf(x1, cell[0]);
      bx = fminf(x2, cell[2]);
      ay = y1 + (ax - x1) * slope;
      by = y1 + (bx - x1) * slope;
      if ((ay < cell[1] && by < cell[1]) || (ay >= cell[5] && by >= cell[5])) return false;
    }
    float corners[8];
    TileQuad_Compute(corners, tile.row, tile.column, t.tw, t.th, tile.word, t.ts);
    return Sprite_TileCollisionLine(t.sprite, t.mask, cell, corners, ax, ay, bx, by);
  });
}

// The instance moved to a position for the test and put back exactly as it
// was afterwards (position, box and the box's dirty mark).
class TrialPosition {
 public:
  TrialPosition(CInstance* instance, float x, float y)
      : m_pInstance(instance),
        m_x(instance->x),
        m_y(instance->y),
        m_box(instance->m_bbox),
        m_dirty(instance->m_instFlags & INSTFLAG_BBOX_DIRTY) {
    instance->SetPosition(x, y);
    if (instance->m_instFlags & INSTFLAG_BBOX_DIRTY) instance->ComputeBoundingBox(false);
  }
  ~TrialPosition() {
    m_pInstance->x = m_x;
    m_pInstance->y = m_y;
    m_pInstance->m_bbox = m_box;
    m_pInstance->m_instFlags = (m_pInstance->m_instFlags & ~INSTFLAG_BBOX_DIRTY) | m_dirty;
  }
  TrialPosition(const TrialPosition&) = delete;
  TrialPosition& operator=(const TrialPosition&) = delete;

 private:
  CInstance* m_pInstance;
  float m_x, m_y;
  InstanceBBox m_box;
  uint32_t m_dirty;
};

bool InstancePlace(CInstance* instance, float x, float y, int64_t ref, bool precise) {
  if (!instance) return false;
  TrialPosition trial(instance, x, y);
  const CSprite* own = Sprite_Get(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index);
  if (!own || !own->GetCollisionMask(0)) return false;
  TileTest t;
  if (!Prepare(ref, "Tilemap_InstancePlace", &t)) return false;
  const InstanceBBox& box = instance->m_bbox;
  const float mapRight = t.ox + t.tw * static_cast<float>(t.e->m_width);
  const float mapBottom = t.oy + t.th * static_cast<float>(t.e->m_height);
  int32_t c0, c1, r0, r1;
  if (!CellSpan(fmaxf(box.left, t.ox), fminf(box.right, mapRight), t.ox, t.tw, t.e->m_width, &c0, &c1) ||
      !CellSpan(fmaxf(box.top, t.oy), fminf(box.bottom, mapBottom), t.oy, t.th, t.e->m_height, &r0, &r1))
    return false;
  const bool pixels = precise && (t.precise || own->collision_kind == SPRITE_COLLISION_PRECISE);
  const float bounds[4] = {box.left, box.top, box.right, box.bottom};
  return AnyTile(t, c0, c1, r0, r1, [&](int32_t i, int32_t j, const Tile& tile) {
    float cell[8];
    CellQuad(t, i, j, cell);
    if (pixels) {
      float corners[8];
      TileQuad_Compute(corners, tile.row, tile.column, t.tw, t.th, tile.word, t.ts);
      return own->CollisionTile(static_cast<int32_t>(truncf(instance->image_index)), bounds, instance->x, instance->y,
                                instance->image_xscale, instance->image_yscale, instance->image_angle, cell, corners,
                                t.mask, t.sprite);
    }
    const float a = floorf(fmaxf(box.left, cell[0]) + 0.49999f), b = floorf(fminf(box.right, cell[2]) + 0.5f);
    if (a == b) return false;
    const float c = floorf(fmaxf(box.top, cell[1]) + 0.49999f), d = floorf(fminf(box.bottom, cell[5]) + 0.5f);
    return c != d;
  });
}

bool ElementPosition(int64_t ref, float* x, float* y) {
  LayerElement* e = Layer_FindElementById(Layer_GetTargetRoom(), static_cast<int32_t>(ref), nullptr);
  if (!e || e->m_kind != LAYER_ELEMENT_TILEMAP) return false;
  *x = static_cast<TilemapElement*>(e)->m_x;
  *y = static_cast<TilemapElement*>(e)->m_y;
  return true;
}

}  // namespace

void TilemapCollision_Install() {
  g_CollisionTilemapTests.PointPlace = PointPlace;
  g_CollisionTilemapTests.CollisionRect = CollisionRect;
  g_CollisionTilemapTests.CollisionEllipse = CollisionEllipse;
  g_CollisionTilemapTests.CollisionLine = CollisionLine;
  g_CollisionTilemapTests.InstancePlace = InstancePlace;
  g_CollisionTilemapTests.ElementPosition = ElementPosition;
}
