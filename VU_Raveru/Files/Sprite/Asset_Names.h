// Names of assets by asset kind and index. The asset loaders fill the table
// (Asset_SetName) as they read their chunks; the value runtime reads it for
// the text of asset refs.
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

// The name of an asset, or null when there is none.
const char* Asset_GetName(int32_t index, int32_t kind);
// The index of the asset named name and, through kind, its kind (the
// lowest kind holding that name); -1 (kind -1) when none does.
int32_t Asset_FindByName(const char* name, int32_t* kind);
// Records the name of an asset; the text is not copied and must outlive the
// table (loaders pass names that live in the loaded game data).
void Asset_SetName(int32_t kind, int32_t index, const char* name);
// Forgets every recorded name.
void Asset_ClearNames();
