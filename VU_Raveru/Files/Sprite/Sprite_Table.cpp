#include "VU_Raveru/Files/Sprite/Sprite_Table.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/MemoryManager_Table.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Sprite\\Sprite_Table";

int32_t s_count = 0;
CSprite** s_ppSprites = nullptr;
char** s_ppNames = nullptr;
// Name to index; the keys are the table's own name texts.
CHashMap<const char*, int32_t, CHashMapStringHash>* s_pNameMap = nullptr;

CHashMap<const char*, int32_t, CHashMapStringHash>& NameMap() {
  if (s_pNameMap == nullptr) s_pNameMap = new CHashMap<const char*, int32_t, CHashMapStringHash>(64);
  return *s_pNameMap;
}

char* CopyText(const char* text) {
  const size_t n = strlen(text);
  char* copy = static_cast<char*>(MemoryManager::Alloc(n + 1, kTag, __LINE__, false));
  memcpy(copy, text, n + 1);
  return copy;
}

void Resize(int32_t count) {
  MemoryManager_Resize(s_ppSprites, sizeof(CSprite*) * static_cast<size_t>(count), kTag, __LINE__);
  MemoryManager_Resize(s_ppNames, sizeof(char*) * static_cast<size_t>(count), kTag, __LINE__);
  for (int32_t i = s_count; i < count; ++i) {
    s_ppSprites[i] = nullptr;
    s_ppNames[i] = nullptr;
  }
  s_count = count;
}

// Enters slot i's name; a name shared with another sprite maps to the later.
void MapName(int32_t i) {
  const char* name = s_ppNames[i];
  if (name == nullptr) return;
  // The key text is the newest holder's, so it lives as long as the entry.
  NameMap().Remove(name);
  NameMap().Insert(name, i);
}

// Forgets slot i's name; another sprite of the same name takes its place.
void UnmapName(int32_t i) {
  const char* name = s_ppNames[i];
  if (name == nullptr) return;
  int32_t* mapped = NameMap().Find(name);
  if (mapped == nullptr || *mapped != i) return;
  NameMap().Remove(name);
  for (int32_t j = s_count - 1; j >= 0; --j)
    if (j != i && s_ppSprites[j] != nullptr && s_ppNames[j] != nullptr && strcmp(s_ppNames[j], name) == 0) {
      NameMap().Insert(s_ppNames[j], j);
      break;
    }
}

void FreeTable() {
  MemoryManager_FreeNamedTable(s_ppSprites, s_ppNames, s_count);
  s_count = 0;
  delete s_pNameMap;
  s_pNameMap = nullptr;
}

// The sprite table as the collision code sees it.
class TableSource : public SpriteCollisionSource {
 public:
  bool Find(int32_t sprite, SpriteCollisionInfo* out) override {
    const CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) return false;
    out->left = s->bbox_left;
    out->top = s->bbox_top;
    out->right = s->bbox_right;
    out->bottom = s->bbox_bottom;
    out->originX = s->xoffset;
    out->originY = s->yoffset;
    out->frameCount = s->num_subimages;
    out->collisionKind = s->collision_kind;
    out->nineSlice = s->NineSliceEnabled();
    return true;
  }
  void GetScaledBoundingBox(int32_t sprite, float xscale, float yscale, bool snapped, float out[4]) override {
    if (const CSprite* s = Sprite_Get(sprite)) s->GetScaledBoundingBox(out, xscale, yscale, snapped);
    else out[0] = out[1] = out[2] = out[3] = 0;
  }
  bool MaskHitsPoint(const SpriteMaskPlacement& m, float px, float py, bool snapped) override {
    const CSprite* s = Sprite_Get(m.sprite);
    if (s == nullptr) return false;
    if (snapped) return s->CollisionPointSnapped(m.frame, m.x, m.y, m.xscale, m.yscale, m.angle, px, py);
    return s->CollisionPoint(m.frame, truncf(m.x), truncf(m.y), m.xscale, m.yscale, m.angle, px, py);
  }
  bool MaskHitsRectangle(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2,
                         bool snapped) override {
    const CSprite* s = Sprite_Get(m.sprite);
    if (s == nullptr) return false;
    const float box[4] = {m.left, m.top, m.right, m.bottom};
    const float rect[4] = {fminf(x1, x2), fminf(y1, y2), fmaxf(x1, x2), fmaxf(y1, y2)};
    if (snapped) return s->CollisionRectangleSnapped(m.frame, box, m.x, m.y, m.xscale, m.yscale, m.angle, rect);
    return s->CollisionRectangle(m.frame, box, m.x, m.y, m.xscale, m.yscale, m.angle, rect);
  }
  bool MaskHitsSegment(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool snapped) override {
    const CSprite* s = Sprite_Get(m.sprite);
    if (s == nullptr) return false;
    const float box[4] = {m.left, m.top, m.right, m.bottom};
    if (snapped) return s->CollisionLineSnapped(m.frame, box, m.x, m.y, m.xscale, m.yscale, m.angle, x1, y1, x2, y2);
    return s->CollisionLine(m.frame, box, m.x, m.y, m.xscale, m.yscale, m.angle, x1, y1, x2, y2);
  }
  bool MaskHitsEllipse(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2, bool) override {
    const CSprite* s = Sprite_Get(m.sprite);
    if (s == nullptr) return false;
    const float box[4] = {m.left, m.top, m.right, m.bottom};
    const float rect[4] = {fminf(x1, x2), fminf(y1, y2), fmaxf(x1, x2), fmaxf(y1, y2)};
    return s->CollisionEllipse(m.frame, box, m.x, m.y, m.xscale, m.yscale, m.angle, rect);
  }
  bool MaskHitsMask(const SpriteMaskPlacement& a, const SpriteMaskPlacement& b, bool snapped) override {
    const float boxA[4] = {a.left, a.top, a.right, a.bottom};
    const float boxB[4] = {b.left, b.top, b.right, b.bottom};
    auto test = snapped ? Sprite_PreciseCollisionSnapped : Sprite_PreciseCollision;
    return test(Sprite_Get(a.sprite), a.frame, boxA, a.x, a.y, a.xscale, a.yscale, a.angle, Sprite_Get(b.sprite),
                b.frame, boxB, b.x, b.y, b.xscale, b.yscale, b.angle);
  }
};

TableSource s_source;

// ---------------------------------------------------------------------------
// SPRT records

// Reads words of a record that must lie inside the chunk (file offsets).
struct RecordReader {
  const uint8_t* file;
  size_t fileSize;
  uint64_t chunkStart, chunkEnd;
  uint64_t at;
  bool ok = true;

  bool Has(uint64_t offset, uint64_t n) const { return offset >= chunkStart && offset <= chunkEnd && n <= chunkEnd - offset; }
  int32_t I32() {
    if (!Has(at, 4)) {
      ok = false;
      return 0;
    }
    int32_t v = ReadI32(file + at);
    at += 4;
    return v;
  }
  float F32() {
    if (!Has(at, 4)) {
      ok = false;
      return 0;
    }
    float v = ReadF32(file + at);
    at += 4;
    return v;
  }
};

bool Corrupt(const char* what) {
  GameData_ReportCorrupt("SPRT", what);
  return false;
}

// A list of n page-entry offsets (n < 0: a count word comes first): the
// entries (null for offset 0) when wanted, else only checked.
bool ReadEntryList(RecordReader& r, int32_t n, const TPE*** out, int32_t* count) {
  if (n < 0) n = r.I32();
  if (!r.ok || n < 0 || !r.Has(r.at, static_cast<uint64_t>(n) * 4)) return Corrupt("page entry list past the end of the chunk");
  const TPE** entries = nullptr;
  if (out != nullptr && n > 0)
    entries = static_cast<const TPE**>(MemoryManager::Alloc(sizeof(TPE*) * static_cast<size_t>(n), kTag, __LINE__, true));
  bool bad = false;
  for (int32_t i = 0; i < n; ++i) {
    const TPE* e = TPE_InFile(r.file, r.fileSize, static_cast<uint32_t>(r.I32()), &bad);
    if (entries != nullptr) entries[i] = e;
  }
  if (bad) {
    MemoryManager::Free(entries);
    return Corrupt("page entry outside the file");
  }
  if (out != nullptr) *out = entries;
  if (count != nullptr) *count = n;
  return true;
}

bool LoadRecord(CSprite* s, RecordReader& r, const char** name) {
  s->Clear();
  const uint32_t nameAt = static_cast<uint32_t>(r.I32());
  s->width = r.I32();
  s->height = r.I32();
  s->bbox_left = static_cast<float>(r.I32());
  s->bbox_right = static_cast<float>(r.I32());
  s->bbox_bottom = static_cast<float>(r.I32());
  s->bbox_top = static_cast<float>(r.I32());
  s->transparent = r.I32() != 0;
  s->smooth = r.I32() != 0;
  s->preload = r.I32() != 0;
  s->bbox_mode = r.I32();
  s->collision_kind = r.I32();
  s->xoffset = r.I32();
  s->yoffset = r.I32();
  const int32_t marker = r.I32();
  if (!r.ok) return Corrupt("sprite record past the end of the chunk");
  s->from_data_file = true;
  *name = nullptr;
  if (nameAt != 0) {
    *name = FileTextAt(r.file, r.fileSize, nameAt);
    if (*name == nullptr) return Corrupt("sprite name outside the file");
  }

  uint32_t sequenceAt = 0, nineSliceAt = 0;
  if (marker != -1) {
    s->type = SPRITE_TYPE_BITMAP;
  } else {
    const int32_t version = r.I32();
    s->type = r.I32();
    s->frame_speed = r.F32();
    s->frame_type = r.I32();
    if (version >= 2) sequenceAt = static_cast<uint32_t>(r.I32());
    if (version >= 3) nineSliceAt = static_cast<uint32_t>(r.I32());
    if (!r.ok) return Corrupt("sprite record past the end of the chunk");
  }

  switch (s->type) {
    case SPRITE_TYPE_BITMAP: {
      // The plain layout's marker is its frame count, and the list follows
      // without a count word (a marker of 0: with one).
      const int32_t frames = marker != -1 && marker != 0 ? marker : -1;
      if (marker < -1) return Corrupt("negative frame count");
      if (!ReadEntryList(r, frames, &s->tpes, &s->num_tpes)) return false;
      s->num_subimages = s->num_tpes;
      const int32_t count = s->num_tpes;
      const int32_t maskCount = r.I32();
      if (!r.ok) return Corrupt("mask count past the end of the chunk");
      if (maskCount > 0) {
        const uint64_t per = static_cast<uint64_t>(s->MaskRows()) * static_cast<uint64_t>(s->MaskRowBytes());
        const uint64_t room = r.Has(r.at, 0) ? r.chunkEnd - r.at : 0;
        if (per != 0 && static_cast<uint64_t>(maskCount) > room / per) return Corrupt("masks past the end of the chunk");
        const uint64_t bytes = per * static_cast<uint64_t>(maskCount);
        s->per_frame_masks = maskCount == count;
        s->packed_masks = r.file + r.at;
        s->num_packed_masks = maskCount;
        s->packed_mask_bytes = static_cast<int64_t>(bytes);
      }
      s->ComputeCullRadius();
      break;
    }
    case SPRITE_TYPE_SWF:
    case SPRITE_TYPE_VECTOR: {
      // The pages of the shapes' bitmap fills; the shape streams that follow
      // are read with the SWF and vector sprites.
      const int32_t version = r.I32();
      if (!r.ok) return Corrupt("sprite record past the end of the chunk");
      if (version >= (s->type == SPRITE_TYPE_SWF ? 8 : 1) && !ReadEntryList(r, -1, nullptr, nullptr)) return false;
      break;
    }
    case SPRITE_TYPE_SKELETON: {
      if (!ReadEntryList(r, -1, &s->tpes, &s->num_tpes)) return false;
      s->num_subimages = SPRITE_SKELETON_FRAMES;
      const int32_t version = r.I32();
      if (!r.ok) return Corrupt("skeleton block past the end of the chunk");
      // The skeleton data needs the skeleton runtime, which is not built.
      char message[1024];
      snprintf(message, sizeof message, "Spine Error Detected: %s - %s\n", *name ? *name : "",
               version > 3 ? "unknown skeleton block version" : "no skeleton runtime");
      const std::string bangs(77, '!');
      g_pDebugConsole->Output("%s\n%s\n%s%s\n%s\n", bangs.c_str(), bangs.c_str(), message, bangs.c_str(),
                              bangs.c_str());
      break;
    }
    default:
      break;
  }

  // The sprite's own sequence needs the sequence assets; its block is only
  // checked.
  if (sequenceAt != 0 && !r.Has(sequenceAt, 4)) return Corrupt("sequence block outside the chunk");
  if (nineSliceAt != 0) {
    if (!r.Has(nineSliceAt, 40)) return Corrupt("nine-slice block outside the chunk");
    const uint8_t* p = r.file + nineSliceAt;
    auto* n = new CNineSliceData();
    n->left = ReadI32(p);
    n->top = ReadI32(p + 4);
    n->right = ReadI32(p + 8);
    n->bottom = ReadI32(p + 12);
    n->enabled = ReadI32(p + 16) != 0;
    for (int i = 0; i < 5; ++i) n->tilemode[i] = ReadI32(p + 20 + 4 * i);
    n->dirty = true;
    s->SetNineSliceData(n);
  }
  return true;
}

}  // namespace

CSprite* Sprite_Get(int32_t index) { return index >= 0 && index < s_count ? s_ppSprites[index] : nullptr; }

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

int32_t Sprite_GetCount() { return s_count; }

int32_t Sprite_Find(const char* name) {
  if (name == nullptr || s_pNameMap == nullptr) return -1;
  const int32_t* index = s_pNameMap->Find(name);
  return index != nullptr ? *index : -1;
}

const char* Sprite_GetName(int32_t index) {
  return Sprite_Exists(index) && s_ppNames[index] != nullptr ? s_ppNames[index] : "<undefined>";
}

void Sprite_ListIndices(std::vector<int32_t>* out) {
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppSprites[i] != nullptr) out->push_back(i);
}

int32_t Sprite_New(const char* name) {
  const int32_t index = s_count;
  Resize(s_count + 1);
  std::string generated;
  if (name == nullptr) {
    generated = "__newsprite" + std::to_string(index);
    name = generated.c_str();
  }
  s_ppNames[index] = CopyText(name);
  MapName(index);
  auto* sprite = new CSprite();
  sprite->index = index;
  sprite->name = s_ppNames[index];
  s_ppSprites[index] = sprite;
  return index;
}

bool Sprite_Delete(int32_t index) {
  CSprite* sprite = Sprite_Get(index);
  if (sprite == nullptr) return false;
  // Pending texture loads of the sprite are cancelled with the texture
  // loader when it exists.
  sprite->Clear();
  delete sprite;
  s_ppSprites[index] = nullptr;
  UnmapName(index);
  MemoryManager::Free(s_ppNames[index]);
  s_ppNames[index] = nullptr;
  return true;
}

int32_t* Sprite_CreateForExtension(int32_t* index, int32_t a, int32_t b, int32_t c, int32_t d) {
  const int32_t i = Sprite_New(nullptr);
  if (index != nullptr) *index = i;
  auto* record = static_cast<int32_t*>(MemoryManager::Alloc(5 * sizeof(int32_t), kTag, __LINE__, false));
  record[0] = i;
  record[1] = c;
  record[2] = a;
  record[3] = b;
  record[4] = d;
  return record;
}

bool Sprite_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  size_t fileSize = static_cast<size_t>(chunk - fileStart) + size;
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize >= fileSize) fileSize = g_GameCode.m_fileSize;
  const uint64_t chunkStart = static_cast<uint64_t>(chunk - fileStart);
  RecordReader table{fileStart, fileSize, chunkStart, chunkStart + size, chunkStart};
  const int32_t count = table.I32();
  if (!table.ok || count < 0 || !table.Has(table.at, static_cast<uint64_t>(count) * 4))
    return Corrupt("count past the end of the chunk");

  FreeTable();
  Resize(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = static_cast<uint32_t>(table.I32());
    if (at == 0) continue;
    RecordReader r{fileStart, fileSize, chunkStart, chunkStart + size, at};
    if (!r.Has(at, 60)) {
      FreeTable();
      return Corrupt("sprite record outside the chunk");
    }
    auto* sprite = new CSprite();
    const char* name = nullptr;
    if (!LoadRecord(sprite, r, &name)) {
      delete sprite;
      FreeTable();
      return false;
    }
    s_ppSprites[i] = sprite;
    sprite->index = i;
    if (name != nullptr) {
      s_ppNames[i] = CopyText(name);
      MapName(i);
    }
    sprite->name = s_ppNames[i];
  }
  return true;
}

void Sprite_Init() {
  FreeTable();
  // A source installed by its owner (tests of the collision code) stays.
  if (Sprite_GetCollisionSource() == nullptr) Sprite_SetCollisionSource(&s_source);
}

void Sprite_FreeAll() {
  for (int32_t i = 0; i < s_count; ++i)
    if (s_ppSprites[i] != nullptr) s_ppSprites[i]->FreeTextures();
  FreeTable();
}

void Sprite_RegisterChunk() { GameData_RegisterChunkLoader("SPRT", Sprite_LoadChunk, Sprite_Init, nullptr); }
