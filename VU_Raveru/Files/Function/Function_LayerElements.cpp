// The element builtins of the layer family: backgrounds
// (layer_background_*), sprites (layer_sprite_*) and legacy tiles
// (layer_tile_*).
#include <math.h>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"

namespace {

CRoom* Room() { return Layer_GetTargetRoom(); }

// The first element of a layer's list with an id.
LayerElement* FirstWithId(const RoomLayer* layer, int32_t id) {
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext)
    if (e->m_id == id) return e;
  return nullptr;
}

// The first element of a layer's list whose name equals name, case ignored.
LayerElement* FirstNamed(const RoomLayer* layer, const char* name) {
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
    if (!e->m_pName) continue;
    const char *a = e->m_pName, *b = name;
    for (; *a && *b; ++a, ++b) {
      char x = *a, y = *b;
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
      if (x != y) break;
    }
    if (*a == 0 && *b == 0) return e;
  }
  return nullptr;
}

// A new element on a layer of the target room (its run-time object made in
// the current room); -1 when the layer is not found.
int32_t AddToLayer(RValue* args, LayerElement* (*make)(RValue* args), bool warn, const char* message) {
  CRoom* room = Room();
  RoomLayer* layer = LayerArgs_Layer(room, args, 0);
  if (!layer) {
    if (warn)
      Error_ReportWarning("%s", message);
    else
      Error_Report("%s", message);
    return -1;
  }
  return Layer_AddElement(room, layer, make(args), Layer_TargetIsCurrentRoom(room));
}

float WrapFrameIndex(float frame, int32_t count) {
  if (count <= 0 || (frame >= 0.0f && frame < static_cast<float>(count))) return frame;
  return fmodf(fmodf(frame, static_cast<float>(count)) + static_cast<float>(count), static_cast<float>(count));
}

int32_t SpriteFrameCount(int32_t sprite) {
  const CSprite* s = Sprite_Get(sprite);
  return s ? s->num_subimages : 0;
}

double Unsigned(int32_t colour) { return static_cast<double>(static_cast<uint32_t>(colour)); }

// --- backgrounds -------------------------------------------------------------------

BackgroundData* BackgroundArg(RValue* args) {
  auto* e = LayerArgs_ElementOf<BackgroundElement>(Room(), args, 0, LAYER_ELEMENT_BACKGROUND);
  return e ? e->m_pData : nullptr;
}

BUILTIN(F_BackgroundCreate) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  LayerResult_Real(result, AddToLayer(
                               args,
                               [](RValue* a) -> LayerElement* {
                                 BackgroundElement* e = Layer_AllocBackgroundElement();
                                 e->m_pData = new BackgroundData();
                                 e->m_pData->sprite = BuiltinArg_GetInt32(a, 1);
                                 return e;
                               },
                               false, "layer_background_create() - could not find specified layer in current room"));
}

BUILTIN(F_ElementDestroy) {
  LayerElement_DestroyBuiltin(result, argc, args);
}

BUILTIN(F_BackgroundExists) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  const LayerElement* e = layer ? FirstWithId(layer, BuiltinArg_GetInt32(args, 1)) : nullptr;
  if (e && e->m_kind == LAYER_ELEMENT_BACKGROUND) LayerResult_Real(result, 1.0);
}

BUILTIN(F_BackgroundGetId) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  if (!layer) return;
  if (layer->m_pName)
    if (const LayerElement* named = FirstNamed(layer, layer->m_pName); named && named->m_kind == LAYER_ELEMENT_BACKGROUND)
      return LayerResult_Real(result, named->m_id);
  for (LayerElement* e = layer->m_pLast; e; e = e->m_pPrev)
    if (e->m_kind == LAYER_ELEMENT_BACKGROUND) return LayerResult_Real(result, e->m_id);
}

template <bool BackgroundData::*kField>
BUILTIN(F_BackgroundSetBool) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (BackgroundData* b = BackgroundArg(args)) b->*kField = BuiltinArg_GetBool(args, 1);
}

template <float BackgroundData::*kField>
BUILTIN(F_BackgroundSetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (BackgroundData* b = BackgroundArg(args)) b->*kField = BuiltinArg_GetFloat(args, 1);
}

BUILTIN(F_BackgroundBlend) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (BackgroundData* b = BackgroundArg(args)) b->blend = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_BackgroundIndex) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (BackgroundData* b = BackgroundArg(args))
    b->imageIndex = WrapFrameIndex(BuiltinArg_GetFloat(args, 1), SpriteFrameCount(b->sprite));
}

BUILTIN(F_BackgroundSprite) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (BackgroundData* b = BackgroundArg(args))
    b->sprite = BuiltinArg_GetRefInRange(args, 1, REF_TYPE_SPRITE, 0, nullptr, true, false);
}

template <bool BackgroundData::*kField, int kNeutral>
BUILTIN(F_BackgroundGetBool) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, kNeutral);
  if (const BackgroundData* b = BackgroundArg(args)) LayerResult_Real(result, b->*kField ? 1.0 : 0.0);
}

template <float BackgroundData::*kField, int kNeutral>
BUILTIN(F_BackgroundGetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, kNeutral);
  if (const BackgroundData* b = BackgroundArg(args)) LayerResult_Real(result, b->*kField);
}

BUILTIN(F_BackgroundGetBlend) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, 0.0);
  if (const BackgroundData* b = BackgroundArg(args)) LayerResult_Real(result, Unsigned(b->blend));
}

BUILTIN(F_BackgroundGetSprite) {
  LayerResult_Ref(result, REF_TYPE_SPRITE, -1);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const BackgroundData* b = BackgroundArg(args)) LayerResult_Ref(result, REF_TYPE_SPRITE, b->sprite);
}

// --- sprites -------------------------------------------------------------------------

SpriteElement* SpriteArg(RValue* args) {
  return LayerArgs_ElementOf<SpriteElement>(Room(), args, 0, LAYER_ELEMENT_SPRITE);
}

BUILTIN(F_SpriteCreate) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 4)) return;
  LayerResult_Real(result, AddToLayer(
                               args,
                               [](RValue* a) -> LayerElement* {
                                 SpriteElement* e = Layer_AllocSpriteElement();
                                 e->m_sprite = BuiltinArg_GetInt32(a, 3);
                                 e->m_x = BuiltinArg_GetFloat(a, 1);
                                 e->m_y = BuiltinArg_GetFloat(a, 2);
                                 return e;
                               },
                               false, "layer_sprite_create() - could not find specified layer in current room\n"));
}

BUILTIN(F_SpriteExists) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  const LayerElement* e = layer ? FirstWithId(layer, BuiltinArg_GetInt32(args, 1)) : nullptr;
  if (e && e->m_kind == LAYER_ELEMENT_SPRITE) LayerResult_Real(result, 1.0);
}

BUILTIN(F_SpriteGetId) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = LayerArgs_Layer(Room(), args, 0);
  if (!layer) return;
  const LayerElement* e = FirstNamed(layer, BuiltinArg_GetString(args, 1));
  if (e && e->m_kind == LAYER_ELEMENT_SPRITE) LayerResult_Real(result, e->m_id);
}

BUILTIN(F_SpriteChange) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (SpriteElement* e = SpriteArg(args)) e->m_sprite = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_SpriteIndex) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 2)) return;
  // Sprites carry no frame sequences here: the frame is stored as given
  // and the room's step wraps it.
  if (SpriteElement* e = SpriteArg(args)) e->m_imageIndex = BuiltinArg_GetFloat(args, 1);
}

template <float SpriteElement::*kField>
BUILTIN(F_SpriteSetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (SpriteElement* e = SpriteArg(args)) e->*kField = BuiltinArg_GetFloat(args, 1);
}

BUILTIN(F_SpriteBlend) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (SpriteElement* e = SpriteArg(args)) e->m_blend = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_SpriteGetSprite) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (const SpriteElement* e = SpriteArg(args)) LayerResult_Real(result, e->m_sprite);
}

template <float SpriteElement::*kField, int kNeutral>
BUILTIN(F_SpriteGetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, kNeutral);
  if (const SpriteElement* e = SpriteArg(args)) LayerResult_Real(result, e->*kField);
}

BUILTIN(F_SpriteGetBlend) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, 0.0);
  if (const SpriteElement* e = SpriteArg(args)) LayerResult_Real(result, Unsigned(e->m_blend));
}

// --- tiles ---------------------------------------------------------------------------------

TileElement* TileArg(RValue* args) { return LayerArgs_ElementOf<TileElement>(Room(), args, 0, LAYER_ELEMENT_TILE); }

// Sixteen of the tile builtins name themselves in double quotes.
bool QuotedCount(int argc, int count) {
  if (argc == count) return true;
  Error_Report("\"%s\"() - wrong number of arguments", Builtin_GetName());
  return false;
}

BUILTIN(F_TileCreate) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 8)) return;
  LayerResult_Real(result, AddToLayer(
                               args,
                               [](RValue* a) -> LayerElement* {
                                 TileElement* e = Layer_AllocTileElement();
                                 e->m_sprite = BuiltinArg_GetInt32(a, 3);
                                 e->m_x = BuiltinArg_GetFloat(a, 1);
                                 e->m_y = BuiltinArg_GetFloat(a, 2);
                                 e->m_left = BuiltinArg_GetInt32(a, 4);
                                 e->m_top = BuiltinArg_GetInt32(a, 5);
                                 e->m_width = BuiltinArg_GetInt32(a, 6);
                                 e->m_height = BuiltinArg_GetInt32(a, 7);
                                 e->m_tileVisible = true;
                                 return e;
                               },
                               true, "layer_tile_create() - could not find specified layer in current room\n"));
}

BUILTIN(F_TileExists) {
  LayerResult_Real(result, 0.0);
  if (argc < 1 || argc > 2) {
    Error_Report("layer_tile_exists() - takes one or two parameters");
    return;
  }
  CRoom* room = Room();
  if (argc == 1) {
    if (LayerArgs_Element(room, args, 0, 0)) LayerResult_Real(result, 1.0);
    return;
  }
  RoomLayer* layer = LayerArgs_Layer(room, args, 0);
  const LayerElement* e = layer ? FirstWithId(layer, BuiltinArg_GetInt32(args, 1)) : nullptr;
  if (e && e->m_kind == LAYER_ELEMENT_TILE) LayerResult_Real(result, 1.0);
}

BUILTIN(F_TileChange) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 2)) return;
  if (TileElement* e = TileArg(args)) e->m_sprite = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_TileRegion) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 5)) return;
  TileElement* e = TileArg(args);
  if (!e) return;
  e->m_left = BuiltinArg_GetInt32(args, 1);
  e->m_top = BuiltinArg_GetInt32(args, 2);
  e->m_width = BuiltinArg_GetInt32(args, 3);
  e->m_height = BuiltinArg_GetInt32(args, 4);
}

BUILTIN(F_TileVisible) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 2)) return;
  // A NaN counts as not 0.
  if (TileElement* e = TileArg(args)) e->m_tileVisible = !(BuiltinArg_GetFloat(args, 1) == 0.0f);
}

template <float TileElement::*kField>
BUILTIN(F_TileSetFloat) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 2)) return;
  if (TileElement* e = TileArg(args)) e->*kField = BuiltinArg_GetFloat(args, 1);
}

BUILTIN(F_TileBlend) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 2)) return;
  if (TileElement* e = TileArg(args)) e->m_blend = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_TileGetSprite) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 1)) return;
  if (const TileElement* e = TileArg(args)) LayerResult_Real(result, e->m_sprite);
}

BUILTIN(F_TileGetRegion) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  const TileElement* e = TileArg(args);
  if (!e) return;
  const int32_t region[4] = {e->m_left, e->m_top, e->m_width, e->m_height};
  RValue_Release(result);
  *result = RValue_Undefined();
  RValue_MakeArray(result, 4);
  for (int32_t i = 0; i < 4; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(result, i), region[i]);
}

BUILTIN(F_TileGetVisible) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 1)) return;
  LayerResult_Real(result, 0.0);
  if (const TileElement* e = TileArg(args)) LayerResult_Real(result, e->m_tileVisible ? 1.0 : 0.0);
}

template <float TileElement::*kField, int kNeutral>
BUILTIN(F_TileGetFloat) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 1)) return;
  LayerResult_Real(result, kNeutral);
  if (const TileElement* e = TileArg(args)) LayerResult_Real(result, e->*kField);
}

BUILTIN(F_TileGetBlend) {
  LayerResult_Real(result, -1.0);
  if (!QuotedCount(argc, 1)) return;
  LayerResult_Real(result, 0.0);
  if (const TileElement* e = TileArg(args)) LayerResult_Real(result, Unsigned(e->m_blend));
}

}  // namespace

void LayerBackground_AddBuiltins() {
  Function_Add("layer_background_create", F_BackgroundCreate, 2);
  Function_Add("layer_background_destroy", F_ElementDestroy, 1);
  Function_Add("layer_background_exists", F_BackgroundExists, 2);
  Function_Add("layer_background_get_id", F_BackgroundGetId, 1);
  Function_Add("layer_background_visible", F_BackgroundSetBool<&BackgroundData::visible>, 2);
  Function_Add("layer_background_htiled", F_BackgroundSetBool<&BackgroundData::htiled>, 2);
  Function_Add("layer_background_vtiled", F_BackgroundSetBool<&BackgroundData::vtiled>, 2);
  Function_Add("layer_background_stretch", F_BackgroundSetBool<&BackgroundData::stretch>, 2);
  Function_Add("layer_background_xscale", F_BackgroundSetFloat<&BackgroundData::xscale>, 2);
  Function_Add("layer_background_yscale", F_BackgroundSetFloat<&BackgroundData::yscale>, 2);
  Function_Add("layer_background_blend", F_BackgroundBlend, 2);
  Function_Add("layer_background_alpha", F_BackgroundSetFloat<&BackgroundData::alpha>, 2);
  Function_Add("layer_background_index", F_BackgroundIndex, 2);
  Function_Add("layer_background_speed", F_BackgroundSetFloat<&BackgroundData::imageSpeed>, 2);
  Function_Add("layer_background_sprite", F_BackgroundSprite, 2);
  Function_Add("layer_background_change", F_BackgroundSprite, 2);
  Function_Add("layer_background_get_visible", F_BackgroundGetBool<&BackgroundData::visible, 1>, 1);
  Function_Add("layer_background_get_htiled", F_BackgroundGetBool<&BackgroundData::htiled, 0>, 1);
  Function_Add("layer_background_get_vtiled", F_BackgroundGetBool<&BackgroundData::vtiled, 0>, 1);
  Function_Add("layer_background_get_stretch", F_BackgroundGetBool<&BackgroundData::stretch, 0>, 1);
  Function_Add("layer_background_get_xscale", F_BackgroundGetFloat<&BackgroundData::xscale, 1>, 1);
  Function_Add("layer_background_get_yscale", F_BackgroundGetFloat<&BackgroundData::yscale, 1>, 1);
  Function_Add("layer_background_get_blend", F_BackgroundGetBlend, 1);
  Function_Add("layer_background_get_alpha", F_BackgroundGetFloat<&BackgroundData::alpha, 0>, 1);
  Function_Add("layer_background_get_index", F_BackgroundGetFloat<&BackgroundData::imageIndex, -1>, 1);
  Function_Add("layer_background_get_speed", F_BackgroundGetFloat<&BackgroundData::imageSpeed, 0>, 1);
  Function_Add("layer_background_get_sprite", F_BackgroundGetSprite, 1);
}

void LayerSprite_AddBuiltins() {
  Function_Add("layer_sprite_create", F_SpriteCreate, 4);
  Function_Add("layer_sprite_destroy", F_ElementDestroy, 1);
  Function_Add("layer_sprite_exists", F_SpriteExists, 2);
  Function_Add("layer_sprite_get_id", F_SpriteGetId, 2);
  Function_Add("layer_sprite_change", F_SpriteChange, 2);
  Function_Add("layer_sprite_index", F_SpriteIndex, 2);
  Function_Add("layer_sprite_speed", F_SpriteSetFloat<&SpriteElement::m_imageSpeed>, 2);
  Function_Add("layer_sprite_xscale", F_SpriteSetFloat<&SpriteElement::m_xscale>, 2);
  Function_Add("layer_sprite_yscale", F_SpriteSetFloat<&SpriteElement::m_yscale>, 2);
  Function_Add("layer_sprite_angle", F_SpriteSetFloat<&SpriteElement::m_angle>, 2);
  Function_Add("layer_sprite_blend", F_SpriteBlend, 2);
  Function_Add("layer_sprite_alpha", F_SpriteSetFloat<&SpriteElement::m_alpha>, 2);
  Function_Add("layer_sprite_x", F_SpriteSetFloat<&SpriteElement::m_x>, 2);
  Function_Add("layer_sprite_y", F_SpriteSetFloat<&SpriteElement::m_y>, 2);
  Function_Add("layer_sprite_get_sprite", F_SpriteGetSprite, 1);
  Function_Add("layer_sprite_get_index", F_SpriteGetFloat<&SpriteElement::m_imageIndex, -1>, 1);
  Function_Add("layer_sprite_get_speed", F_SpriteGetFloat<&SpriteElement::m_imageSpeed, 0>, 1);
  Function_Add("layer_sprite_get_xscale", F_SpriteGetFloat<&SpriteElement::m_xscale, 1>, 1);
  Function_Add("layer_sprite_get_yscale", F_SpriteGetFloat<&SpriteElement::m_yscale, 1>, 1);
  Function_Add("layer_sprite_get_angle", F_SpriteGetFloat<&SpriteElement::m_angle, 0>, 1);
  Function_Add("layer_sprite_get_blend", F_SpriteGetBlend, 1);
  Function_Add("layer_sprite_get_alpha", F_SpriteGetFloat<&SpriteElement::m_alpha, 0>, 1);
  Function_Add("layer_sprite_get_x", F_SpriteGetFloat<&SpriteElement::m_x, 0>, 1);
  Function_Add("layer_sprite_get_y", F_SpriteGetFloat<&SpriteElement::m_y, 0>, 1);
}

void LayerTile_AddBuiltins() {
  Function_Add("layer_tile_create", F_TileCreate, 8);
  Function_Add("layer_tile_destroy", F_ElementDestroy, 1);
  Function_Add("layer_tile_exists", F_TileExists, 2);
  Function_Add("layer_tile_change", F_TileChange, 2);
  Function_Add("layer_tile_region", F_TileRegion, 5);
  Function_Add("layer_tile_visible", F_TileVisible, 2);
  Function_Add("layer_tile_x", F_TileSetFloat<&TileElement::m_x>, 2);
  Function_Add("layer_tile_y", F_TileSetFloat<&TileElement::m_y>, 2);
  Function_Add("layer_tile_xscale", F_TileSetFloat<&TileElement::m_xscale>, 2);
  Function_Add("layer_tile_yscale", F_TileSetFloat<&TileElement::m_yscale>, 2);
  Function_Add("layer_tile_blend", F_TileBlend, 2);
  Function_Add("layer_tile_alpha", F_TileSetFloat<&TileElement::m_alpha>, 2);
  Function_Add("layer_tile_get_sprite", F_TileGetSprite, 1);
  Function_Add("layer_tile_get_region", F_TileGetRegion, 1);
  Function_Add("layer_tile_get_visible", F_TileGetVisible, 1);
  Function_Add("layer_tile_get_x", F_TileGetFloat<&TileElement::m_x, 0>, 1);
  Function_Add("layer_tile_get_y", F_TileGetFloat<&TileElement::m_y, 0>, 1);
  Function_Add("layer_tile_get_xscale", F_TileGetFloat<&TileElement::m_xscale, 1>, 1);
  Function_Add("layer_tile_get_yscale", F_TileGetFloat<&TileElement::m_yscale, 1>, 1);
  Function_Add("layer_tile_get_blend", F_TileGetBlend, 1);
  Function_Add("layer_tile_get_alpha", F_TileGetFloat<&TileElement::m_alpha, 0>, 1);
}
