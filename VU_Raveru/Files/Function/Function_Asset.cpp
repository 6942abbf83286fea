#include "VU_Raveru/Files/Function/Function_Asset.h"

#include <string.h>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Tags/TagManager.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"

void RValue_SetRef(RValue* v, uint32_t type, int32_t index) {
  RValue_Release(v);
  v->flags = 0;
  v->kind = VALUE_REF;
  v->v64 = static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(index));
}

void RValue_SetAssetRef(RValue* v, int32_t kind, int32_t index) { RValue_SetRef(v, AssetKind_RefType(kind), index); }

const char* AssetKind_GetName(int32_t kind) {
  static const char* const kNames[] = {"object", "sprite",   "sound",           "room",
                                       "path",   "script",   "font",            "timeline",
                                       "shader", "sequence", "animation curve", "particle system",
                                       "unknown", "tile set"};
  return kind >= 0 && kind < ASSET_KIND_COUNT ? kNames[kind] : "unknown";
}

// ---------------------------------------------------------------------------
// Names

namespace {

const char* ObjectName(int32_t i) { return Object_Exists(i) ? Object_FindName(i) : nullptr; }
const char* SpriteName(int32_t i) { return Sprite_Exists(i) ? Sprite_GetName(i) : nullptr; }
const char* RoomName(int32_t i) { return Room_Exists(i) ? Room_GetName(i) : nullptr; }
const char* PathName(int32_t i) { return Path_Exists(i) ? Path_GetName(i) : nullptr; }
const char* TimelineName(int32_t i) { return TimeLine_Exists(i) ? TimeLine_GetName(i) : nullptr; }
const char* TilesetName(int32_t i) { return Tileset_Exists(i) ? Tileset_GetName(i) : nullptr; }
// Scripts above 99999, builtins below the builtin count.
const char* ScriptName(int32_t i) {
  if (i >= FUNCTION_INDEX_SCRIPT) return Script_Exists(i) ? Script_GetName(i) : nullptr;
  return i < g_BuiltinFunctionCount ? g_pBuiltinFunctions[i].m_pName : nullptr;
}

// A script by its name with or without the script prefix (100000 + slot),
// else a builtin whose name does not start "@@".
int32_t FindScript(const char* name) {
  const int32_t script = Script_FindByName(name);
  if (script >= 0 || strncmp(name, "@@", 2) == 0) return script;
  return Function_FindBuiltin(name);
}

}  // namespace

const char* Asset_NameOfKind(int32_t kind, int32_t index) {
  if (index < 0) return nullptr;
  switch (kind) {
    case ASSET_OBJECT:
      return ObjectName(index);
    case ASSET_SPRITE:
      return SpriteName(index);
    case ASSET_ROOM:
      return RoomName(index);
    case ASSET_PATH:
      return PathName(index);
    case ASSET_SCRIPT:
      return ScriptName(index);
    case ASSET_TIMELINE:
      return TimelineName(index);
    case ASSET_TILESET:
      return TilesetName(index);
    default:
      return Asset_GetName(index, kind);
  }
}

void Asset_InstallNameSources() {
  Asset_SetNameSource(ASSET_OBJECT, ObjectName, Object_FindByName);
  Asset_SetNameSource(ASSET_SPRITE, SpriteName, Sprite_Find);
  Asset_SetNameSource(ASSET_ROOM, RoomName, Room_Find);
  Asset_SetNameSource(ASSET_PATH, PathName, Path_Find);
  Asset_SetNameSource(ASSET_SCRIPT, ScriptName, FindScript);
  Asset_SetNameSource(ASSET_TIMELINE, TimelineName, TimeLine_Find);
  Asset_SetNameSource(ASSET_TILESET, TilesetName, Tileset_FindByName);
}

int32_t Asset_FindByNameOfKind(int32_t kind, const char* name) {
  if (name == nullptr) return -1;
  switch (kind) {
    case ASSET_OBJECT:
      return Object_FindByName(name);
    case ASSET_SPRITE:
      return Sprite_Find(name);
    case ASSET_TILESET:
      return Tileset_FindByName(name);
    case ASSET_PATH:
      return Path_Find(name);
    case ASSET_TIMELINE:
      return TimeLine_Find(name);
    case ASSET_ROOM:
      return Room_Find(name);
    case ASSET_SCRIPT:
      return FindScript(name);
    case ASSET_TILEMAP:
      return -1;
    default:
      return Asset_FindRecordedName(kind, name);
  }
}

int64_t RefValue_GetAssetKind(const RValue* v, int32_t* kind) {
  if (RValue_Kind(v) != VALUE_REF) return -1;
  const uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32);
  if (type < 0x1000000u || type > 0x100000Du) return -1;
  *kind = static_cast<int32_t>(type - 0x1000000u);
  return v->v64;
}

void Asset_ListIndices(int32_t kind, std::vector<int32_t>* out) {
  switch (kind) {
    case ASSET_OBJECT:
      Object_CollectIndices(out);
      break;
    case ASSET_SPRITE:
      Sprite_ListIndices(out);
      break;
    case ASSET_ROOM:
      Room_CollectIndices(*out);
      break;
    case ASSET_PATH:
      Path_CollectIndices(out);
      break;
    case ASSET_SCRIPT:
      Script_GetIds(*out);
      break;
    case ASSET_TIMELINE:
      TimeLine_CollectIndices(out);
      break;
    case ASSET_TILESET:
      Tileset_ListIndices(out);
      break;
    default:
      // Sounds, fonts, shaders, sequences, curves and particle systems come
      // with their subsystems.
      break;
  }
}

bool BuiltinArg_GetStringList(RValue* args, int i, const char* builtin, std::vector<const char*>* out) {
  out->clear();
  const RValue* v = &args[i];
  if (RValue_Kind(v) == VALUE_STRING) {
    out->push_back(v->pStr != nullptr ? v->pStr->m_pText : "");
    return true;
  }
  if (RValue_Kind(v) == VALUE_ARRAY) {
    const RefArray* a = v->pArr;
    if (a == nullptr || a->m_length <= 0 || a->m_pItems == nullptr) {
      g_pDebugConsole->Output("%s: array parameter %d invalid\n", builtin, i + 1);
      return false;
    }
    for (int32_t k = 0; k < a->m_length; ++k) {
      const RValue* item = &a->m_pItems[k];
      if (RValue_Kind(item) == VALUE_STRING && item->pStr != nullptr) out->push_back(item->pStr->m_pText);
    }
    return true;
  }
  g_pDebugConsole->Output("%s: parameter %d should be string or array of strings\n", builtin, i + 1);
  return false;
}

// ---------------------------------------------------------------------------
// Builtins

namespace {

BUILTIN(F_AssetGetIndex) {
  if (RValue_Kind(&args[0]) == VALUE_REF) {
    int32_t kind;
    const int64_t payload = RefValue_GetAssetKind(&args[0], &kind);
    RValue_AssignReal(result, payload == -1 ? -1.0 : static_cast<double>(static_cast<uint32_t>(payload)));
    return;
  }
  Asset_FindRef(BuiltinArg_GetString(args, 0), result);
}

BUILTIN(F_AssetGetType) {
  if (args[0].kind == VALUE_REF) {
    const uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(args[0].v64) >> 32);
    RValue_AssignReal(result, (type & 0x1000000u) != 0 ? static_cast<double>(type & 0xffu) : -1.0);
    return;
  }
  int32_t kind = -1;
  Asset_FindByName(BuiltinArg_GetString(args, 0), &kind);
  RValue_AssignReal(result, kind);
}

BUILTIN(F_AssetGetIds) {
  const int32_t kind = BuiltinArg_GetInt32(args, 0);
  std::vector<int32_t> ids;
  Asset_ListIndices(kind, &ids);
  RValue_MakeArray(result, 0);
  for (size_t i = 0; i < ids.size(); ++i)
    RValue_SetAssetRef(RValue_ArrayElementForWrite(result, static_cast<int32_t>(i)), kind, ids[i]);
}

// The asset a tag builtin names: args[0], with the optional kind at
// kindArg. False after a report.
bool TaggedAsset(const char* builtin, int argc, RValue* args, int kindArg, int32_t* index, int32_t* kind) {
  const bool hasKind = argc > kindArg;
  const uint32_t k = RValue_Kind(&args[0]);
  const int32_t given = hasKind ? BuiltinArg_GetInt32(args, kindArg) : -1;
  *index = -1;
  *kind = given;
  if (k == VALUE_STRING) {
    *index = Asset_FindByName(args[0].pStr != nullptr ? args[0].pStr->m_pText : "", kind);
  } else if (k == VALUE_REF) {
    const int64_t payload = RefValue_GetAssetKind(&args[0], kind);
    if (payload != -1) *index = static_cast<int32_t>(payload);
  } else {
    if (!hasKind) {
      Error_Report("%s() - asset type argument is required for numeric asset indexes", builtin);
      return false;
    }
    *index = BuiltinArg_GetInt32(args, 0);
    return true;
  }
  if (*index >= 0 && hasKind && *kind != given) {
    const char* name = k == VALUE_STRING ? args[0].pStr->m_pText : Asset_GetName(*index, *kind);
    Error_Report("%s() - asset '%s' is a %s, but optional asset type argument specified a %s", builtin,
                 name != nullptr ? name : "", AssetKind_GetName(*kind), AssetKind_GetName(given));
    return false;
  }
  return true;
}

bool CountIs(const char* builtin, int argc, int low, int high) {
  if (argc >= low && argc <= high) return true;
  Error_Report("%s() - wrong number of arguments", builtin);
  return false;
}

// asset_add_tags, asset_remove_tags, asset_has_tags, asset_has_any_tag:
// asset, tags, optional kind.
template <int kOperation>
BUILTIN(F_AssetTags) {
  static const char* const kNames[] = {"asset_add_tags", "asset_remove_tags", "asset_has_tags", "asset_has_any_tag"};
  static const char* const kListNames[] = {"asset_add_tags", "asset_remove_tags", "asset_has_tag", "asset_has_tag"};
  const char* builtin = kNames[kOperation];
  RValue_AssignReal(result, 0.0);
  if (!CountIs(builtin, argc, 2, 3)) return;
  int32_t index, kind;
  if (!TaggedAsset(builtin, argc, args, 2, &index, &kind)) return;
  std::vector<const char*> tags;
  if (!BuiltinArg_GetStringList(args, 1, kListNames[kOperation], &tags)) return;
  const int32_t n = static_cast<int32_t>(tags.size());
  bool done = false;
  switch (kOperation) {
    case 0:
      done = g_TagManager.AddTags(index, kind, tags.data(), n);
      break;
    case 1:
      done = g_TagManager.RemoveTags(index, kind, tags.data(), n);
      break;
    default:
      done = g_TagManager.HasTags(index, kind, tags.data(), n, kOperation == 2);
      break;
  }
  RValue_AssignReal(result, done ? 1.0 : 0.0);
}

BUILTIN(F_AssetClearTags) {
  RValue_AssignReal(result, 0.0);
  if (!CountIs("asset_clear_tags", argc, 1, 2)) return;
  int32_t index, kind;
  if (!TaggedAsset("asset_clear_tags", argc, args, 1, &index, &kind)) return;
  RValue_AssignReal(result, g_TagManager.ClearTags(index, kind) ? 1.0 : 0.0);
}

BUILTIN(F_AssetGetTags) {
  RValue_MakeArray(result, 0);
  if (!CountIs("asset_get_tags", argc, 1, 2)) return;
  int32_t index, kind;
  if (!TaggedAsset("asset_get_tags", argc, args, 1, &index, &kind)) return;
  const TagList* list = g_TagManager.GetTags(index, kind);
  for (int32_t i = 0; list != nullptr && i < list->count; ++i)
    RValue_SetString(RValue_ArrayElementForWrite(result, i), list->tags[i]);
}

BUILTIN(F_TagGetAssetIds) {
  RValue_MakeArray(result, 0);
  if (!CountIs("tag_get_asset_ids", argc, 2, 2)) return;
  std::vector<const char*> tags;
  if (!BuiltinArg_GetStringList(args, 0, "tag_get_asset_ids", &tags)) return;
  const int32_t kind = BuiltinArg_GetInt32(args, 1);
  std::vector<int32_t> keys;
  g_TagManager.GetAssetKeys(tags.data(), static_cast<int32_t>(tags.size()), kind, &keys);
  int32_t n = 0;
  for (int32_t key : keys) {
    // With any kind (-1) each asset keeps its own kind.
    const int32_t assetKind = kind == -1 ? static_cast<int32_t>(static_cast<uint32_t>(key) >> 24) : kind;
    int32_t index = key & 0xffffff;
    if (assetKind == ASSET_SCRIPT) {
      int32_t found = ASSET_SCRIPT;
      index = Asset_FindByName(Script_GetName(index), &found);
    }
    RValue_SetAssetRef(RValue_ArrayElementForWrite(result, n++), assetKind, index);
  }
}

BUILTIN(F_TagGetAssets) {
  RValue_MakeArray(result, 0);
  if (!CountIs("tag_get_assets", argc, 1, 1)) return;
  std::vector<const char*> tags;
  if (!BuiltinArg_GetStringList(args, 0, "tag_get_assets", &tags)) return;
  std::vector<int32_t> keys;
  g_TagManager.GetAssetKeys(tags.data(), static_cast<int32_t>(tags.size()), -1, &keys);
  int32_t n = 0;
  for (int32_t key : keys) {
    const char* name = Asset_GetName(key & 0xffffff, static_cast<int32_t>(static_cast<uint32_t>(key) >> 24));
    if (name != nullptr) RValue_SetString(RValue_ArrayElementForWrite(result, n++), name);
  }
}

}  // namespace

void Asset_AddBuiltins() {
  Asset_InstallNameSources();
  Function_Add("asset_get_index", F_AssetGetIndex, 1);
  Function_Add("asset_get_type", F_AssetGetType, 1);
  Function_Add("asset_get_ids", F_AssetGetIds, 1);
  Function_Add("asset_add_tags", F_AssetTags<0>, 2);
  Function_Add("asset_remove_tags", F_AssetTags<1>, 2);
  Function_Add("asset_clear_tags", F_AssetClearTags, 1);
  Function_Add("asset_get_tags", F_AssetGetTags, 1);
  Function_Add("asset_has_tags", F_AssetTags<2>, 2);
  Function_Add("asset_has_any_tag", F_AssetTags<3>, 2);
  Function_Add("tag_get_asset_ids", F_TagGetAssetIds, 2);
  Function_Add("tag_get_assets", F_TagGetAssets, 1);
}
