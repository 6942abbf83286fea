#include "VU_Raveru/Files/Background/Tile_Draw.h"

#include <math.h>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"

namespace {

// Draws tile t of the tileset with its top-left corner at (x, y), turned as
// the word says and kept inside the cell it fills.
void DrawTurned(const CTileset* ts, uint32_t t, uint32_t word, float x, float y, uint32_t colour, float alpha) {
  if (ts->columns <= 0) return;
  const int64_t column = t % static_cast<uint32_t>(ts->columns), row = t / static_cast<uint32_t>(ts->columns);
  const float left = static_cast<float>(column * (ts->tileWidth + 2 * ts->borderX) + ts->borderX);
  const float top = static_cast<float>(row * (ts->tileHeight + 2 * ts->borderY) + ts->borderY);
  const float w = static_cast<float>(ts->tileWidth), h = static_cast<float>(ts->tileHeight);
  const float sx = (word & TILE_MIRROR) ? -1.0f : 1.0f, sy = (word & TILE_FLIP) ? -1.0f : 1.0f;
  const float angle = (word & TILE_ROTATE) ? -90.0f : 0.0f;
  // Where the corners of the part land around the anchor: the anchor moves
  // so that the smallest of them lies on the cell's corner.
  const float radians = angle * 3.1415927f / 180.0f;
  const float s = sinf(radians), c = cosf(radians);
  float minX = 0.0f, minY = 0.0f;
  const float dx[4] = {0, w * sx, w * sx, 0}, dy[4] = {0, 0, h * sy, h * sy};
  for (int k = 0; k < 4; ++k) {
    minX = fminf(minX, c * dx[k] + s * dy[k]);
    minY = fminf(minY, -s * dx[k] + c * dy[k]);
  }
  ts->DrawPart(left, top, w, h, x - roundf(minX), y - roundf(minY), sx, sy, angle, colour, colour, colour, colour,
               alpha);
}

}  // namespace

uint32_t Tileset_TileAt(const CTileset* tileset, uint32_t index, int32_t frame) {
  if (!tileset || tileset->frameCount <= 0 || index >= static_cast<uint32_t>(tileset->tileCount)) return 0;
  frame %= tileset->frameCount;
  if (frame < 0) frame += tileset->frameCount;
  return tileset->TileId(static_cast<int32_t>(index), frame);
}

void Tile_Draw(const CTileset* tileset, uint32_t word, int32_t frame, float x, float y, float depth) {
  if (!tileset || !tileset->GetTexture(nullptr)) return;
  word &= g_LayerState.m_tilemapGlobalMask;
  const uint32_t t = Tileset_TileAt(tileset, word & TILE_INDEX_MASK, frame);
  if ((word & TILE_INDEX_MASK) == 0 || t == 0) return;
  const float saved = GR_Draw_Get_Depth();
  GR_Draw_Set_Depth(depth);
  const uint32_t colour = GR_Draw_Get_Colour();
  DrawTurned(tileset, t, word, x, y, colour & 0xFFFFFF, static_cast<float>(colour >> 24) / 255.0f);
  GR_Draw_Set_Depth(saved);
}

void Tilemap_Draw(const RoomLayer* layer, const TilemapElement* element, float x, float y, float depth) {
  if (!element || !element->m_pCells) return;
  const CTileset* tileset = Tileset_Get(element->m_tileset);
  if (!tileset || !tileset->GetTexture(nullptr)) return;
  float ox = x, oy = y;
  const float saved = GR_Draw_Get_Depth();
  if (layer) {
    ox = layer->m_x + element->m_x;
    oy = layer->m_y + element->m_y;
  } else {
    GR_Draw_Set_Depth(depth);
  }
  const uint32_t mask = element->m_mask & g_LayerState.m_tilemapGlobalMask;
  const auto frame = static_cast<int32_t>(element->m_frame);
  for (int32_t cy = 0; cy < element->m_height; ++cy)
    for (int32_t cx = 0; cx < element->m_width; ++cx) {
      const uint32_t word = element->m_pCells[int64_t{cy} * element->m_width + cx] & mask;
      if ((word & TILE_INDEX_MASK) == 0) continue;
      const uint32_t t = Tileset_TileAt(tileset, word & TILE_INDEX_MASK, frame);
      if (t == 0) continue;
      DrawTurned(tileset, t, word, ox + static_cast<float>(cx * tileset->tileWidth),
                 oy + static_cast<float>(cy * tileset->tileHeight), 0xFFFFFF, 1.0f);
    }
  GR_Draw_Set_Depth(saved);
}
