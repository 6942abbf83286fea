// Assets of every kind: their names, lookups by name, references and
// listings, and the asset and tag builtins of the resource family.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"

// The reference type of an asset kind.
inline uint32_t AssetKind_RefType(int32_t kind) { return 0x1000000u + static_cast<uint32_t>(kind); }
// Makes v a reference to asset index of a kind (v is released first).
void RValue_SetAssetRef(RValue* v, int32_t kind, int32_t index);
// Makes v a reference of any type.
void RValue_SetRef(RValue* v, uint32_t type, int32_t index);

// "object", "sprite" ... "tile set"; "unknown" for 12 and other kinds.
const char* AssetKind_GetName(int32_t kind);
// The name of an existing asset of a kind, or null: from the kind's table,
// else from the recorded names.
const char* Asset_NameOfKind(int32_t kind, int32_t index);
// The index of the asset of one kind with exactly that name, or -1 (scripts
// as 100000 + slot, with or without the script prefix, else builtins whose
// names do not start "@@").
int32_t Asset_FindByNameOfKind(int32_t kind, const char* name);
// For an asset reference: its payload, with the kind in *kind; else -1
// (kind untouched).
int64_t RefValue_GetAssetKind(const RValue* v, int32_t* kind);
// Every existing asset of a kind in the kind's listing order (scripts as
// 100000 + slot); nothing for kinds without a listing.
void Asset_ListIndices(int32_t kind, std::vector<int32_t>* out);
// Argument i as a list of texts: a string alone, or the strings of an array
// (other items skipped). False, after a line on the debug console, for an
// array without items or another kind.
bool BuiltinArg_GetStringList(RValue* args, int i, const char* builtin, std::vector<const char*>* out);

// Plugs the asset tables into Asset_GetName and Asset_FindByName.
void Asset_InstallNameSources();
// asset_get_index, asset_get_type, asset_get_ids, the asset_*_tags builtins,
// tag_get_asset_ids and tag_get_assets.
void Asset_AddBuiltins();
