// The tileset argument is read as a 32-bit integer.
#include "VU_Raveru/Files/Function/Function_Tileset.h"

#include <string>
#include <vector>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Sequence/Sequence_Struct.h"

namespace {

// A struct member per animated tile: the tile's ids up to the first 0, for
// tiles whose first id is not 0 and whose ids are not all the tile itself.
void AddFrames(XevObjectBase* info, const CTileset& t) {
  RValue frames = RValue_Undefined();
  XevObjectBase* obj = Struct_NewPlain(&frames);
  for (int32_t tile = 0; tile < t.tileCount; ++tile) {
    if (t.TileId(tile, 0) == 0) continue;
    int32_t n = 0;
    bool animated = false;
    while (n < t.frameCount && t.TileId(tile, n) != 0) {
      if (t.TileId(tile, n) != static_cast<uint32_t>(tile)) animated = true;
      ++n;
    }
    if (!animated) continue;
    RValue ids = RValue_Undefined();
    RValue_MakeArray(&ids, n);
    for (int32_t i = 0; i < n; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(&ids, i), t.TileId(tile, i));
    obj->AddMember(std::to_string(tile).c_str(), &ids);
    RValue_Destroy(&ids);
  }
  info->AddMember("frames", &frames);
  RValue_Destroy(&frames);
}

BUILTIN(F_TilesetGetInfo) {
  const CTileset* t = Tileset_Get(BuiltinArg_GetInt32(args, 0));
  if (t == nullptr) return;
  XevObjectBase* info = Struct_NewPlain(result);
  int32_t texture = -1;
  const TPE* entry = t->GetTexture(&texture);
  info->AddMemberReal("width", t->GetWidth());
  info->AddMemberReal("height", t->GetHeight());
  info->AddMemberReal("texture", entry != nullptr ? entry->texture : texture);
  info->AddMemberReal("tile_width", t->tileWidth);
  info->AddMemberReal("tile_height", t->tileHeight);
  info->AddMemberReal("tile_horizontal_separator", t->tileSeparationX);
  info->AddMemberReal("tile_vertical_separator", t->tileSeparationY);
  info->AddMemberReal("tile_border_x", t->borderX);
  info->AddMemberReal("tile_border_y", t->borderY);
  info->AddMemberReal("tile_columns", t->columns);
  info->AddMemberReal("tile_count", t->tileCount);
  info->AddMemberReal("frame_count", t->frameCount);
  info->AddMemberReal("frame_length_ms", static_cast<double>(t->frameLength / 1000));
  AddFrames(info, *t);
}

BUILTIN(F_TilesetGetName) {
  RValue_SetString(result, Tileset_GetName(BuiltinArg_GetInt32(args, 0)));
}

const CTileset* TextureTileset(RValue* args) {
  const CTileset* t = Tileset_Get(BuiltinArg_GetInt32(args, 0));
  if (t == nullptr) Error_Report("Trying to get texture from non-existing tileset.");
  return t;
}

BUILTIN(F_TilesetGetUVs) {
  if (TextureTileset(args) == nullptr) return;
  // The page's size comes with its texture; until textures exist the whole
  // texture is reported.
  static const double kWhole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  RValue_MakeArray(result, 8);
  for (int32_t i = 0; i < 8; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(result, i), kWhole[i]);
}

BUILTIN(F_TilesetGetTexture) {
  const CTileset* t = TextureTileset(args);
  if (t == nullptr) return;
  int32_t texture = -1;
  const TPE* entry = t->GetTexture(&texture);
  RValue_Destroy(result);
  result->flags = 0;
  result->kind = VALUE_PTR;
  result->ptr = entry != nullptr ? const_cast<TPE*>(entry) : reinterpret_cast<void*>(static_cast<intptr_t>(texture));
}

}  // namespace

void Tileset_AddBuiltins() {
  Function_Add("tileset_get_info", F_TilesetGetInfo, 1);
  Function_Add("tileset_get_name", F_TilesetGetName, 1);
  Function_Add("tileset_get_uvs", F_TilesetGetUVs, 1);
  Function_Add("tileset_get_texture", F_TilesetGetTexture, 1);
}
