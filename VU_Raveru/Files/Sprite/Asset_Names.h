// Names of assets by asset kind and index. A kind whose table lives higher
// up is named through the source its owner plugs in at start-up; the other
// kinds' loaders fill the table (Asset_SetName) as they read their chunks.
// The value runtime reads it for the text of asset refs.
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
// kind without names, an asset that does not exist).
const char* Asset_GetName(int32_t index, int32_t kind);
// A kind's names: the name of an existing asset, or null.
typedef const char* (*TAssetNameSource)(int32_t index);
// Plugs in (or, with null, removes) the source of a kind's names.
void Asset_SetNameSource(int32_t kind, TAssetNameSource source);
// Records the name of an asset; the text is not copied and must outlive the
// table (loaders pass names that live in the loaded game data).
void Asset_SetName(int32_t kind, int32_t index, const char* name);
// The lowest index whose recorded name is exactly name, or -1; the table
// alone (for kinds without a name source).
int32_t Asset_FindRecordedName(int32_t kind, const char* name);
// Forgets every recorded name.
void Asset_ClearNames();
