#include "VU_Raveru/Files/Background/Tileset.h"

#include <string.h>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Graphics_API/Texture_Draw.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/MemoryManager_Table.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Background\\Tileset";
constexpr uint32_t kRecordSize = 24;      // through the tile data version
constexpr uint32_t kTileRecordSize = 72;  // with the tile fields

int32_t s_count = 0;
int32_t s_capacity = 0;
CTileset** s_ppTilesets = nullptr;
char** s_ppNames = nullptr;

bool Corrupt(const char* what) {
  GameData_ReportCorrupt("BGND", what);
  return false;
}

bool InChunk(uint64_t chunkStart, uint64_t chunkEnd, uint64_t at, uint64_t n) {
  return at >= chunkStart && at <= chunkEnd && n <= chunkEnd - at;
}

void FreeTable() {
  MemoryManager_FreeNamedTable(s_ppTilesets, s_ppNames, s_count);
  s_count = 0;
  s_capacity = 0;
}

}  // namespace

bool CTileset::LoadFromChunk(const uint8_t* fileStart, size_t fileSize, uint64_t chunkStart, uint64_t chunkEnd,
                             uint64_t record, const char** name) {
  Release();
  if (!InChunk(chunkStart, chunkEnd, record, kRecordSize)) return Corrupt("tileset record outside the chunk");
  const uint8_t* p = fileStart + record;
  const uint32_t nameAt = ReadU32(p);
  *name = nullptr;
  if (nameAt != 0 && (*name = FileTextAt(fileStart, fileSize, nameAt)) == nullptr)
    return Corrupt("tileset name outside the file");
  transparent = ReadU32(p + 4) != 0;
  smooth = ReadU32(p + 8) != 0;
  preload = ReadU32(p + 12) != 0;
  bool bad = false;
  pageEntry = TPE_InFile(fileStart, fileSize, ReadU32(p + 16), &bad);
  if (bad) return Corrupt("page entry outside the file");
  width = pageEntry != nullptr ? pageEntry->original_width : 0;
  height = pageEntry != nullptr ? pageEntry->original_height : 0;
  if (ReadI32(p + 20) < 2) return true;

  if (!InChunk(chunkStart, chunkEnd, record, kTileRecordSize)) return Corrupt("tileset record outside the chunk");
  tileWidth = ReadI32(p + 24);
  tileHeight = ReadI32(p + 28);
  tileSeparationX = ReadI32(p + 32);
  tileSeparationY = ReadI32(p + 36);
  borderX = ReadI32(p + 40);
  borderY = ReadI32(p + 44);
  columns = ReadI32(p + 48);
  frameCount = ReadI32(p + 52);
  tileCount = ReadI32(p + 56);
  maskSprite = ReadI32(p + 60);
  frameLength = static_cast<int64_t>(ReadU32(p + 64) | static_cast<uint64_t>(ReadU32(p + 68)) << 32);
  if (frameCount < 0 || tileCount < 0) return Corrupt("negative tile count");
  const uint64_t ids = static_cast<uint64_t>(tileCount) * static_cast<uint64_t>(frameCount) * 4;
  if (!InChunk(chunkStart, chunkEnd, record + kTileRecordSize, ids)) return Corrupt("tile ids past the end of the chunk");
  tileIds = ids != 0 ? p + kTileRecordSize : nullptr;
  return true;
}

void CTileset::Release() {
  if (ownsPageEntry) MemoryManager::Free(const_cast<TPE*>(pageEntry));
  pageEntry = nullptr;
  ownsPageEntry = false;
  // Own textures and bitmaps come with the device layer and run-time
  // texture groups; until then there are none to free.
  textureId = -1;
  width = height = 0;
  transparent = smooth = preload = false;
  tileWidth = tileHeight = tileSeparationX = tileSeparationY = borderX = borderY = columns = frameCount = 0;
  // The tile ids point into the data the record came from.
  tileCount = 0;
  tileIds = nullptr;
  maskSprite = -1;
}

void CTileset::CreateTexture() {
  // Made from the bitmap of a run-time tileset; without one there is none.
  textureId = -1;
}

void CTileset::MakePageEntry() {
  if (pageEntry != nullptr && !ownsPageEntry) return;
  if (ownsPageEntry) MemoryManager::Free(const_cast<TPE*>(pageEntry));
  pageEntry = nullptr;
  ownsPageEntry = false;
  // A new entry covers the bitmap of a run-time tileset; without one none.
}

const TPE* CTileset::GetTexture(int32_t* id) const {
  if (id != nullptr) *id = pageEntry != nullptr ? -1 : textureId;
  return pageEntry;
}

uint32_t CTileset::TileId(int32_t tile, int32_t frame) const {
  if (tileIds == nullptr || tile < 0 || tile >= tileCount || frame < 0 || frame >= frameCount) return 0;
  return ReadU32(tileIds + 4 * (static_cast<size_t>(tile) * static_cast<size_t>(frameCount) + static_cast<size_t>(frame)));
}

bool CTileset::DrawPart(float left, float top, float partWidth, float partHeight, float x, float y, float xscale,
                        float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha) const {
  const float radians = angle * 3.1415927f / 180.0f;
  if (pageEntry != nullptr)
    return GR_Texture_Draw_General_TPE(pageEntry, left, top, partWidth, partHeight, x, y, xscale, yscale, radians,
                                       c1, c2, c3, c4, alpha);
  // A texture of its own is drawn once textures exist.
  return false;
}

// ---------------------------------------------------------------------------
// Table

CTileset* Tileset_Get(int32_t index) { return index >= 0 && index < s_count ? s_ppTilesets[index] : nullptr; }

bool Tileset_Exists(int32_t index) { return Tileset_Get(index) != nullptr; }

int32_t Tileset_GetCount() { return s_count; }

const char* Tileset_GetName(int32_t index) {
  return Tileset_Exists(index) && s_ppNames[index] != nullptr ? s_ppNames[index] : "<undefined>";
}

int32_t Tileset_FindByName(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppTilesets[i] != nullptr && s_ppNames[i] != nullptr && strcmp(s_ppNames[i], name) == 0) return i;
  return -1;
}

void Tileset_ListIndices(std::vector<int32_t>* out) {
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppTilesets[i] != nullptr) out->push_back(i);
}

void Tileset_Delete(CTileset* tileset) { delete tileset; }

bool Tileset_Remove(int32_t index) {
  CTileset* t = Tileset_Get(index);
  if (t == nullptr) return false;
  Tileset_Delete(t);
  s_ppTilesets[index] = nullptr;
  MemoryManager::Free(s_ppNames[index]);
  s_ppNames[index] = nullptr;
  return true;
}

bool Tileset_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  size_t fileSize = static_cast<size_t>(chunk - fileStart) + size;
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize >= fileSize) fileSize = g_GameCode.m_fileSize;
  const uint64_t chunkStart = static_cast<uint64_t>(chunk - fileStart), chunkEnd = chunkStart + size;
  const int32_t count = size >= 4 ? ReadI32(chunk) : -1;
  if (count < 0 || static_cast<uint64_t>(count) > (size - 4) / 4) return Corrupt("count past the end of the chunk");
  FreeTable();
  if (count > 0) {
    s_ppTilesets = static_cast<CTileset**>(
        MemoryManager::Alloc(sizeof(CTileset*) * static_cast<size_t>(count), kTag, __LINE__, true));
    s_ppNames = static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * static_cast<size_t>(count), kTag, __LINE__, true));
  }
  s_count = s_capacity = count;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = ReadU32(chunk + 4 + 4 * static_cast<size_t>(i));
    if (at == 0) continue;
    auto* t = new CTileset();
    const char* name = nullptr;
    if (!t->LoadFromChunk(fileStart, fileSize, chunkStart, chunkEnd, at, &name)) {
      delete t;
      FreeTable();
      return false;
    }
    s_ppTilesets[i] = t;
    if (name != nullptr) {
      const size_t n = strlen(name);
      s_ppNames[i] = static_cast<char*>(MemoryManager::Alloc(n + 1, kTag, __LINE__, false));
      memcpy(s_ppNames[i], name, n + 1);
    }
  }
  return true;
}

void Tileset_Clear() { FreeTable(); }

void Tileset_CreateTextures() {
  for (int32_t i = 0; i < s_count; ++i)
    if (CTileset* t = s_ppTilesets[i]) {
      t->CreateTexture();
      t->MakePageEntry();
    }
}

void Tileset_Shutdown() { FreeTable(); }

void Tileset_RegisterChunk() { GameData_RegisterChunkLoader("BGND", Tileset_LoadChunk, Tileset_Clear, nullptr); }
