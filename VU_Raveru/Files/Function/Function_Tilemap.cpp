// The tilemap builtins: tile words taken apart and put together (tile_*),
// tilemap elements created, found and destroyed with their collision mask
// (layer_tilemap_*), cells read and written by cell and by pixel and the
// element's fields (tilemap_*), and tile drawing (draw_tile, draw_tilemap).
#include <math.h>
#include <strings.h>

#include "VU_Raveru/Files/Background/Tile_Draw.h"
#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"

namespace {

CRoom* Room() { return Layer_GetTargetRoom(); }

void SetBool(RValue* result, bool b) { RValue_AssignBool(result, b); }
double Unsigned(uint32_t word) { return static_cast<double>(word); }
// A tile word: a real is truncated to a 64-bit integer whose low 32 bits
// are kept, so that a word with bit 31 set survives as a number.
uint32_t Word(RValue* args, int i) {
  const uint32_t kind = RValue_Kind(&args[i]);
  if (kind == VALUE_REAL || kind == VALUE_BOOL) return static_cast<uint32_t>(BuiltinArg_GetInt64(args, i));
  return static_cast<uint32_t>(BuiltinArg_GetInt32(args, i));
}

float ClampDepth(float depth) { return depth < -16000.0f ? -16000.0f : depth > 16000.0f ? 16000.0f : depth; }

// --- tile words ----------------------------------------------------------------------

// The tile_get_* builtins name themselves with "tilemap_" in front.
bool TileGetCount(int argc, const char* name) {
  if (argc == 1) return true;
  Error_Report("tilemap_%s() - wrong number of arguments", name);
  return false;
}

template <uint32_t kBit>
BUILTIN(F_TileGetBit) {
  LayerResult_Real(result, -1.0);
  const char* name = kBit == TILE_MIRROR ? "tile_get_mirror" : kBit == TILE_FLIP ? "tile_get_flip" : "tile_get_rotate";
  if (!TileGetCount(argc, name)) return;
  LayerResult_Real(result, (Word(args, 0) & kBit) ? 1.0 : 0.0);
}

BUILTIN(F_TileGetIndex) {
  LayerResult_Real(result, -1.0);
  if (!TileGetCount(argc, "tile_get_index")) return;
  LayerResult_Real(result, Word(args, 0) & TILE_INDEX_MASK);
}

BUILTIN(F_TileGetEmpty) {
  LayerResult_Real(result, -1.0);
  if (!TileGetCount(argc, "tile_get_empty")) return;
  LayerResult_Real(result, (Word(args, 0) & TILE_INDEX_MASK) == 0 ? 1.0 : 0.0);
}

void SetWord(RValue* result, uint32_t word) { LayerResult_Real(result, static_cast<int32_t>(word)); }

BUILTIN(F_TileSetIndex) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  // The index is or-ed in as given.
  SetWord(result, (Word(args, 0) & ~TILE_INDEX_MASK) | Word(args, 1));
}

BUILTIN(F_TileSetEmpty) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  SetWord(result, Word(args, 0) & ~TILE_INDEX_MASK);
}

template <uint32_t kBit>
BUILTIN(F_TileSetBit) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  const uint32_t word = Word(args, 0);
  SetWord(result, BuiltinArg_GetFloat(args, 1) > 0.5f ? word | kBit : word & ~kBit);
}

// --- tilemap elements ----------------------------------------------------------------

// The tilemap of args[0] (not queued for removal); with warn, "<name>() -
// couldn't find specified tilemap\n" when there is none.
TilemapElement* TilemapArg(RValue* args, bool warn, RoomLayer** layer = nullptr) {
  auto* e = LayerArgs_ElementOf<TilemapElement>(Room(), args, 0, LAYER_ELEMENT_TILEMAP);
  if (e && layer) {
    *layer = e->m_pLayer;
    if (!*layer) e = nullptr;
  }
  if (!e && warn) Error_ReportWarning("%s() - couldn't find specified tilemap\n", Builtin_GetName());
  return e;
}

// An element that should have cells and has none (a map of width or
// height 0 has none and is only empty).
bool Corrupt(const TilemapElement* e) { return e->m_pCells == nullptr && e->m_width > 0 && e->m_height > 0; }

bool ReportCorrupt(const TilemapElement* e, const char* end = "") {
  if (!Corrupt(e)) return false;
  Error_Report("%s() - tilemap element corrupted%s", Builtin_GetName(), end);
  return true;
}

const CTileset* TilesetOrReport(const TilemapElement* e, const char* end = "") {
  const CTileset* t = Tileset_Get(e->m_tileset);
  if (!t) Error_Report("%s() - could not find tileset for this map%s", Builtin_GetName(), end);
  return t;
}

bool HasCell(const TilemapElement* e, int32_t x, int32_t y) {
  return e->m_pCells != nullptr && x >= 0 && y >= 0 && x < e->m_width && y < e->m_height;
}
uint32_t& Cell(TilemapElement* e, int32_t x, int32_t y) { return e->m_pCells[int64_t{y} * e->m_width + x]; }

// The masked tile index of a word against the element's masks.
uint32_t MaskedIndex(const TilemapElement* e, uint32_t word) {
  return word & e->m_mask & g_LayerState.m_tilemapGlobalMask & TILE_INDEX_MASK;
}

// Room position to cell: false when outside; column and row unclamped.
bool PixelToCell(const TilemapElement* e, const RoomLayer* layer, const CTileset* ts, float x, float y, int32_t* column,
                 int32_t* row) {
  const float left = e->m_x + layer->m_x, top = e->m_y + layer->m_y;
  const auto pw = static_cast<float>(ts->tileWidth * e->m_width);
  const auto ph = static_cast<float>(ts->tileHeight * e->m_height);
  const float dx = x - left, dy = y - top;
  if (!(dx >= 0.0f) || dx >= pw || !(dy >= 0.0f) || dy >= ph) return false;
  const float rx = 1.0f / static_cast<float>(ts->tileWidth), ry = 1.0f / static_cast<float>(ts->tileHeight);
  *column = static_cast<int32_t>(floorf(dx * rx));
  *row = static_cast<int32_t>(floorf(dy * ry));
  return true;
}

void ClampCell(const TilemapElement* e, int32_t* column, int32_t* row) {
  if (*column > e->m_width - 1) *column = e->m_width - 1;
  if (*row > e->m_height - 1) *row = e->m_height - 1;
  if (*column < 0) *column = 0;
  if (*row < 0) *row = 0;
}

BUILTIN(F_LayerTilemapCreate) {
  LayerResult_Ref(result, REFTYPE_TILEMAP, -1);
  if (!LayerArgs_Count(argc, 6)) return;
  CRoom* room = Room();
  RoomLayer* layer = LayerArgs_Layer(room, args, 0);
  if (!layer) {
    Error_Report("layer_tilemap_create() - could not find specified layer in current room\n");
    return;
  }
  TilemapElement* e = Layer_AllocTilemapElement();
  e->m_tileset = BuiltinArg_GetInt32(args, 3);
  e->m_x = BuiltinArg_GetFloat(args, 1);
  e->m_y = BuiltinArg_GetFloat(args, 2);
  const int32_t width = BuiltinArg_GetInt32(args, 4), height = BuiltinArg_GetInt32(args, 5);
  // A negative size is an empty map; cells that cannot be made leave one too.
  e->m_pCells = Tilemap_NewCells(Tilemap_CellCount(width < 0 ? 0 : width, height < 0 ? 0 : height));
  if (e->m_pCells) {
    e->m_width = width;
    e->m_height = height;
  }
  LayerResult_Ref(result, REFTYPE_TILEMAP, Layer_AddElement(room, layer, e, Layer_TargetIsCurrentRoom(room)));
}

BUILTIN(F_LayerTilemapDestroy) {
  LayerElement_DestroyBuiltin(result, argc, args);
}

BUILTIN(F_LayerTilemapExists) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  if (!layer) {
    Error_ReportWarning("layer_tilemap_exists() - specified tilemap not found\n");
    return;
  }
  const int32_t id = BuiltinArg_GetInt32(args, 1);
  for (const LayerElement* e = layer->m_pFirst; e; e = e->m_pNext)
    if (e->m_id == id) {
      if (e->m_kind == LAYER_ELEMENT_TILEMAP) LayerResult_Real(result, 1.0);
      return;
    }
}

BUILTIN(F_LayerTilemapGetId) {
  LayerResult_Ref(result, REFTYPE_TILEMAP, -1);
  if (!LayerArgs_Count(argc, 1)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  if (!layer) {
    Error_ReportWarning("layer_tilemap_get_id() - specified tilemap not found\n");
    return;
  }
  LayerElement* found = nullptr;
  if (layer->m_pName)
    for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
      if (!e->m_pName || strcasecmp(e->m_pName, layer->m_pName) != 0) continue;
      if (e->m_kind == LAYER_ELEMENT_TILEMAP) found = e;
      break;
    }
  for (LayerElement* e = layer->m_pLast; e && !found; e = e->m_pPrev)
    if (e->m_kind == LAYER_ELEMENT_TILEMAP) found = e;
  if (!found) return;
  Tilemap_EnsureDecompressed(static_cast<TilemapElement*>(found));
  LayerResult_Ref(result, REFTYPE_TILEMAP, found->m_id);
}

BUILTIN(F_LayerTilemapGetColmask) {
  LayerResult_Ref(result, REF_TYPE_SPRITE, -1);
  RoomLayer* layer;
  const TilemapElement* e = TilemapArg(args, false, &layer);
  if (!e || !e->m_pCells) return;
  if (e->m_maskSprite >= 0) return LayerResult_Ref(result, REF_TYPE_SPRITE, e->m_maskSprite);
  if (const CTileset* t = Tileset_Get(e->m_tileset)) LayerResult_Ref(result, REF_TYPE_SPRITE, t->maskSprite);
}

BUILTIN(F_LayerTilemapSetColmask) {
  LayerResult_Real(result, -1.0);
  RoomLayer* layer;
  TilemapElement* e = TilemapArg(args, false, &layer);
  if (!e || !e->m_pCells) return;
  const int32_t sprite = BuiltinArg_GetRefInRange(args, 1, REF_TYPE_SPRITE, Sprite_GetCount(), nullptr, false, false);
  // An empty slot of the table counts as outside it.
  if (sprite >= 0 && sprite < Sprite_GetCount() && !Sprite_Get(sprite))
    Error_Report("%s argument %d invalid reference to (%s) - requested %d max is %d", Builtin_GetName(), 2, "sprite",
                 sprite, Sprite_GetCount());
  const CSprite* fresh = Sprite_Get(sprite);
  const CTileset* t = Tileset_Get(e->m_tileset);
  const CSprite* current = t ? Sprite_Get(t->maskSprite) : nullptr;
  if (!fresh || !current) return;
  if (fresh->width != current->width || fresh->height != current->height)
    Error_Report("layer_tilemap_set_colmask size mismatch, expecting %d by %d and received %d by %d\n", current->width,
                 current->height, fresh->width, fresh->height);
  e->m_maskSprite = sprite;
  LayerResult_Real(result, 0.0);
}

BUILTIN(F_TilemapGet) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 3)) return;
  TilemapElement* e = TilemapArg(args, true);
  if (!e || ReportCorrupt(e)) return;
  Tilemap_EnsureDecompressed(e);
  const int32_t x = BuiltinArg_GetInt32(args, 1), y = BuiltinArg_GetInt32(args, 2);
  if (HasCell(e, x, y)) LayerResult_Real(result, Unsigned(Cell(e, x, y)));
}

BUILTIN(F_TilemapSet) {
  SetBool(result, false);
  if (argc != 4) {
    Error_Report("tilemap_set() - wrong number of arguments\n");
    return;
  }
  TilemapElement* e = TilemapArg(args, true);
  if (!e) return;
  if (!e->m_pCells) {
    Error_ReportWarning("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    return;
  }
  Tilemap_EnsureDecompressed(e);
  const int32_t x = BuiltinArg_GetInt32(args, 2), y = BuiltinArg_GetInt32(args, 3);
  if (!HasCell(e, x, y)) return;
  const uint32_t word = Word(args, 1);
  // Without a tileset the word is kept as given; drawing and the collision
  // tests look every tile index up against the tileset they then find.
  const CTileset* t = Tileset_Get(e->m_tileset);
  if (t && MaskedIndex(e, word) >= static_cast<uint32_t>(t->tileCount)) {
    Error_ReportWarning("tilemap_set() - tile index outside tile set size\n");
    return;
  }
  Cell(e, x, y) = word;
  SetBool(result, true);
}

// The start of every at-pixel builtin: the element with its layer and
// tileset and its own cells, else null after the reports.
TilemapElement* AtPixelArg(RValue* args, RoomLayer** layer, const CTileset** tileset, const char* end = "") {
  TilemapElement* e = TilemapArg(args, true, layer);
  if (!e || ReportCorrupt(e, end)) return nullptr;
  *tileset = TilesetOrReport(e, end);
  if (!*tileset) return nullptr;
  Tilemap_EnsureDecompressed(e);
  return e;
}

BUILTIN(F_TilemapGetAtPixel) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 3)) return;
  RoomLayer* layer;
  const CTileset* ts;
  TilemapElement* e = AtPixelArg(args, &layer, &ts);
  int32_t column, row;
  if (!e || !e->m_pCells ||
      !PixelToCell(e, layer, ts, BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2), &column, &row))
    return;
  ClampCell(e, &column, &row);
  LayerResult_Real(result, Unsigned(Cell(e, column, row)));
}

BUILTIN(F_TilemapSetAtPixel) {
  SetBool(result, false);
  if (!LayerArgs_Count(argc, 4)) return;
  RoomLayer* layer;
  const CTileset* ts;
  TilemapElement* e = AtPixelArg(args, &layer, &ts, "\n");
  int32_t column, row;
  if (!e || !e->m_pCells ||
      !PixelToCell(e, layer, ts, BuiltinArg_GetFloat(args, 2), BuiltinArg_GetFloat(args, 3), &column, &row))
    return;
  ClampCell(e, &column, &row);
  const uint32_t word = Word(args, 1);
  if (MaskedIndex(e, word) >= static_cast<uint32_t>(ts->tileCount)) {
    Error_ReportWarning("tilemap_set_at_pixel() - tile index outside tile set count\n");
    return;
  }
  Cell(e, column, row) = word;
  SetBool(result, true);
}

template <bool kColumn>
BUILTIN(F_TilemapGetCellAtPixel) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 3)) return;
  RoomLayer* layer;
  TilemapElement* e = TilemapArg(args, true, &layer);
  if (!e || ReportCorrupt(e)) return;
  const CTileset* ts = TilesetOrReport(e);
  int32_t column, row;
  if (!ts || !PixelToCell(e, layer, ts, BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2), &column, &row))
    return;
  LayerResult_Real(result, kColumn ? column : row);
}

BUILTIN(F_TilemapClear) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer;
  TilemapElement* e = TilemapArg(args, false, &layer);
  if (!e || ReportCorrupt(e)) return;
  Tilemap_EnsureDecompressed(e);
  if (!e->m_pCells) return;
  const uint32_t word = Word(args, 1);
  const int64_t count = int64_t{e->m_width} * e->m_height;
  for (int64_t i = 0; i < count; ++i) e->m_pCells[i] = word;
}

template <int32_t TilemapElement::*kField>
BUILTIN(F_TilemapGetInt) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const TilemapElement* e = TilemapArg(args, false)) LayerResult_Real(result, e->*kField);
}

template <bool kWidth>
BUILTIN(F_TilemapSetSize) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  TilemapElement* e = TilemapArg(args, false);
  if (!e) return;
  const int32_t value = BuiltinArg_GetInt32(args, 1);
  Tilemap_EnsureDecompressed(e);
  Tilemap_Resize(e, kWidth ? value : e->m_width, kWidth ? e->m_height : value);
}

template <float TilemapElement::*kField>
BUILTIN(F_TilemapGetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const TilemapElement* e = TilemapArg(args, false)) LayerResult_Real(result, e->*kField);
}

template <float TilemapElement::*kField>
BUILTIN(F_TilemapSetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (TilemapElement* e = TilemapArg(args, false)) e->*kField = BuiltinArg_GetFloat(args, 1);
}

BUILTIN(F_TilemapGetTileset) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Ref(result, REF_TYPE_TILESET, -1);
  if (const TilemapElement* e = TilemapArg(args, false)) LayerResult_Ref(result, REF_TYPE_TILESET, e->m_tileset);
}

BUILTIN(F_TilemapTileset) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (TilemapElement* e = TilemapArg(args, false)) e->m_tileset = BuiltinArg_GetInt32(args, 1);
}

template <bool kWidth>
BUILTIN(F_TilemapGetTileSize) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  const TilemapElement* e = TilemapArg(args, false);
  if (!e) return;
  if (const CTileset* t = TilesetOrReport(e)) LayerResult_Real(result, kWidth ? t->tileWidth : t->tileHeight);
}

BUILTIN(F_TilemapGetFrame) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const TilemapElement* e = TilemapArg(args, true)) LayerResult_Real(result, e->m_frame);
}

BUILTIN(F_TilemapGetMask) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const TilemapElement* e = TilemapArg(args, true)) LayerResult_Real(result, Unsigned(e->m_mask));
}

BUILTIN(F_TilemapSetMask) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (TilemapElement* e = TilemapArg(args, true)) e->m_mask = BuiltinArg_GetUInt32(args, 1);
}

BUILTIN(F_TilemapGetGlobalMask) {
  LayerResult_Real(result, Unsigned(g_LayerState.m_tilemapGlobalMask));
}

BUILTIN(F_TilemapSetGlobalMask) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  g_LayerState.m_tilemapGlobalMask = BuiltinArg_GetUInt32(args, 0);
}

// --- drawing ---------------------------------------------------------------------------

BUILTIN(F_DrawTilemap) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 3)) return;
  TilemapElement* e = TilemapArg(args, true);
  if (!e || ReportCorrupt(e)) return;
  Tilemap_EnsureDecompressed(e);
  const float depth =
      g_LayerState.m_forceDrawDepth ? g_LayerState.m_forcedDrawDepth : ClampDepth(GR_Draw_Get_Depth());
  Tilemap_Draw(nullptr, e, BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2), depth);
}

BUILTIN(F_DrawTile) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 5)) return;
  const CTileset* t = Tileset_Get(BuiltinArg_GetInt32(args, 0));
  if (!t) {
    Error_ReportWarning("draw_tile() - couldn't find specified tilemap\n");
    return;
  }
  const uint32_t word = Word(args, 1);
  if ((word & TILE_INDEX_MASK) >= static_cast<uint32_t>(t->tileCount)) {
    Error_ReportWarning("draw_tile() - tile index outside tile set count\n");
    return;
  }
  const int32_t frame = BuiltinArg_GetInt32(args, 2);
  const float x = BuiltinArg_GetFloat(args, 3), y = BuiltinArg_GetFloat(args, 4);
  float depth = g_LayerState.m_forcedDrawDepth;
  if (!g_LayerState.m_forceDrawDepth)
    depth = ClampDepth(self && self->m_kind == OBJECT_KIND_INSTANCE ? self->depth : GR_Draw_Get_Depth());
  Tile_Draw(t, word, frame, x, y, depth);
}

}  // namespace

void Tilemap_AddBuiltins() {
  Function_Add("layer_tilemap_create", F_LayerTilemapCreate, 6);
  Function_Add("layer_tilemap_destroy", F_LayerTilemapDestroy, 1);
  Function_Add("layer_tilemap_exists", F_LayerTilemapExists, 2);
  Function_Add("layer_tilemap_get_id", F_LayerTilemapGetId, 1);
  Function_Add("layer_tilemap_get_colmask", F_LayerTilemapGetColmask, 1);
  Function_Add("layer_tilemap_set_colmask", F_LayerTilemapSetColmask, 2);
  Function_Add("tilemap_get", F_TilemapGet, 3);
  Function_Add("tilemap_set", F_TilemapSet, 4);
  Function_Add("tilemap_get_at_pixel", F_TilemapGetAtPixel, 3);
  Function_Add("tilemap_set_at_pixel", F_TilemapSetAtPixel, 4);
  Function_Add("tilemap_get_cell_x_at_pixel", F_TilemapGetCellAtPixel<true>, 3);
  Function_Add("tilemap_get_cell_y_at_pixel", F_TilemapGetCellAtPixel<false>, 3);
  Function_Add("tilemap_clear", F_TilemapClear, 2);
  Function_Add("tilemap_get_width", F_TilemapGetInt<&TilemapElement::m_width>, 1);
  Function_Add("tilemap_get_height", F_TilemapGetInt<&TilemapElement::m_height>, 1);
  Function_Add("tilemap_set_width", F_TilemapSetSize<true>, 2);
  Function_Add("tilemap_set_height", F_TilemapSetSize<false>, 2);
  Function_Add("tilemap_get_x", F_TilemapGetFloat<&TilemapElement::m_x>, 1);
  Function_Add("tilemap_get_y", F_TilemapGetFloat<&TilemapElement::m_y>, 1);
  Function_Add("tilemap_x", F_TilemapSetFloat<&TilemapElement::m_x>, 2);
  Function_Add("tilemap_y", F_TilemapSetFloat<&TilemapElement::m_y>, 2);
  Function_Add("tilemap_get_tileset", F_TilemapGetTileset, 1);
  Function_Add("tilemap_tileset", F_TilemapTileset, 2);
  Function_Add("tilemap_get_tile_width", F_TilemapGetTileSize<true>, 1);
  Function_Add("tilemap_get_tile_height", F_TilemapGetTileSize<false>, 1);
  Function_Add("tilemap_get_frame", F_TilemapGetFrame, 1);
  Function_Add("tilemap_get_mask", F_TilemapGetMask, 1);
  Function_Add("tilemap_set_mask", F_TilemapSetMask, 2);
  Function_Add("tilemap_get_global_mask", F_TilemapGetGlobalMask, 0);
  Function_Add("tilemap_set_global_mask", F_TilemapSetGlobalMask, 1);
  Function_Add("tile_get_index", F_TileGetIndex, 1);
  Function_Add("tile_get_empty", F_TileGetEmpty, 1);
  Function_Add("tile_get_mirror", F_TileGetBit<TILE_MIRROR>, 1);
  Function_Add("tile_get_flip", F_TileGetBit<TILE_FLIP>, 1);
  Function_Add("tile_get_rotate", F_TileGetBit<TILE_ROTATE>, 1);
  Function_Add("tile_set_index", F_TileSetIndex, 2);
  Function_Add("tile_set_empty", F_TileSetEmpty, 1);
  Function_Add("tile_set_mirror", F_TileSetBit<TILE_MIRROR>, 2);
  Function_Add("tile_set_flip", F_TileSetBit<TILE_FLIP>, 2);
  Function_Add("tile_set_rotate", F_TileSetBit<TILE_ROTATE>, 2);
}

void TileDraw_AddBuiltins() {
  Function_Add("draw_tile", F_DrawTile, 5);
  Function_Add("draw_tilemap", F_DrawTilemap, 3);
}
