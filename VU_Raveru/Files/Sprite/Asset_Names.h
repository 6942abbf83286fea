// Names of assets by asset kind and index. A kind whose table lives higher
// up is named and found through the sources its owner plugs in at start-up
// (the resource builtins do so for every table they know); the other kinds'
// loaders fill the table (Asset_SetName) as they read their chunks. The
// value runtime reads it for the text of asset refs.
#pragma once
#include <cstdint>

enum AssetKind : int32_t {
  ASSET_OBJECT = 0,
  ASSET_SPRITE = 1,
  ASSET_SOUND = 2,
  ASSET_ROOM = 3,
  ASSET_PATH = 4,
  ASSET_SCRIPT = 5,
  ASSET_FONT = 6,
  ASSET_TIMELINE = 7,
  ASSET_SHADER = 8,
  ASSET_SEQUENCE = 9,
  ASSET_ANIMCURVE = 10,
  ASSET_PARTICLE_SYSTEM = 11,
  ASSET_TILEMAP = 12,
  ASSET_TILESET = 13,
  ASSET_KIND_COUNT = 14,
};

// The name of an asset, or null when there is none (a negative index, a
// kind without names, an asset that does not exist): from the kind's
// source, else from the recorded names.
const char* Asset_GetName(int32_t index, int32_t kind);
// The index of the asset named name and, through kind, its kind, trying
// objects, sprites, sounds, tile sets, paths, fonts, timelines, scripts
// (and builtins), rooms, shaders, sequences, animation curves and particle
// systems in that order; -1 (kind -1) when none holds it.
int32_t Asset_FindByName(const char* name, int32_t* kind);

// A kind's names: the name of an existing asset, or null; and the index of
// the asset of exactly a name, or -1.
typedef const char* (*TAssetNameSource)(int32_t index);
typedef int32_t (*TAssetFindSource)(const char* name);
// Plugs in (or, with null, removes) the sources of a kind.
void Asset_SetNameSource(int32_t kind, TAssetNameSource name, TAssetFindSource find);

// Records the name of an asset; the text is not copied and must outlive the
// table (loaders pass names that live in the loaded game data).
void Asset_SetName(int32_t kind, int32_t index, const char* name);
// The lowest index whose recorded name is exactly name, or -1 (the
// recorded names alone).
int32_t Asset_FindRecordedName(int32_t kind, const char* name);
// Forgets every recorded name.
void Asset_ClearNames();
