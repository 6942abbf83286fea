// Tilesets: an image on a texture page cut into a grid of equal tiles, with
// optional tile animation; the tileset table, the BGND chunk and the
// tileset builtins. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Sprite/Sprite_TPE.h"

// The asset reference type of tilesets.
constexpr uint32_t REF_TYPE_TILESET = 0x100000D;

class CTileset {
 public:
  CTileset() = default;
  ~CTileset() { Release(); }
  CTileset(const CTileset&) = delete;
  CTileset& operator=(const CTileset&) = delete;

  // Fills the record from a BGND record: false after a report when a field,
  // the name or the tile ids lie outside the chunk or the file.
  bool LoadFromChunk(const uint8_t* fileStart, size_t fileSize, uint64_t chunkStart, uint64_t chunkEnd,
                     uint64_t record, const char** name);
  // Frees what the record owns and clears its image and tile fields.
  void Release();
  // A texture of its own from its bitmap (none without a device: -1).
  void CreateTexture();
  // An owned entry is made again over the whole image; a file's stays.
  void MakePageEntry();
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  // The page entry when there is one (texture id -1), else the texture id.
  const TPE* GetTexture(int32_t* textureId) const;
  // The tile id of a tile at an animation frame; 0 outside the ids.
  uint32_t TileId(int32_t tile, int32_t frame) const;
  // Draws part of the image (angle in degrees); false when nothing could be
  // drawn.
  bool DrawPart(float left, float top, float partWidth, float partHeight, float x, float y, float xscale,
                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;

  int32_t width = 0;
  int32_t height = 0;
  bool transparent = false;
  bool smooth = false;
  bool preload = false;
  int32_t textureId = -1;
  const TPE* pageEntry = nullptr;
  bool ownsPageEntry = false;
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t tileSeparationX = 0, tileSeparationY = 0;
  int32_t borderX = 0, borderY = 0;
  int32_t columns = 0;
  int32_t frameCount = 0;
  int32_t tileCount = 0;
  int32_t maskSprite = -1;    // the collision-mask sprite of tilemaps (offset 60)
  int64_t frameLength = 0;    // microseconds
  const uint8_t* tileIds = nullptr;  // tileCount x frameCount u32 in the game data
};

CTileset* Tileset_Get(int32_t index);
bool Tileset_Exists(int32_t index);
int32_t Tileset_GetCount();
// The name or "<undefined>".
const char* Tileset_GetName(int32_t index);
// The lowest index of an existing tileset with exactly that name, -1 when none.
int32_t Tileset_FindByName(const char* name);
void Tileset_ListIndices(std::vector<int32_t>* out);
// Destroys a record; its slot stays empty. False when there was none.
bool Tileset_Remove(int32_t index);
void Tileset_Delete(CTileset* tileset);

// BGND loader: false after a report for a chunk whose counts or offsets do
// not fit it (the table is then left empty).
bool Tileset_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
// Before a data file is read: destroys every record and frees the table.
void Tileset_Clear();
// After the data file is read: own textures and entries.
void Tileset_CreateTextures();
void Tileset_Shutdown();
// Registers the BGND loader with the data-file reader.
void Tileset_RegisterChunk();

