// The layers of room data: the layer records of a ROOM record read into a
// room asset (every offset, count and record checked against the image),
// the copy of an asset's layers into a running room, and the run-length
// tile cells.
#include <stdlib.h>
#include <string.h>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Platform/ByteRead.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru/Files/Room/Room_Layers";

// The most cells a tilemap may have (4 bytes each).
constexpr int64_t kMaxTilemapCells = int64_t{1} << 28;

constexpr uint32_t kLayerRecordSize = 48;
constexpr uint32_t kEffectPropertySize = 12;
constexpr uint32_t kBackgroundDataSize = 40;
constexpr uint32_t kSpriteRecordSize = 44;
constexpr uint32_t kSequenceRecordSize = 44;
constexpr uint32_t kParticleRecordSize = 36;
constexpr uint32_t kTextRecordSize = 80;

// Reads of one image with every offset checked; the first failure is kept.
class ImageReader {
 public:
  ImageReader(const uint8_t* start, uint64_t size) : m_pStart(start), m_size(size) {}
  bool Ok() const { return m_pFailure == nullptr; }
  const char* Failure() const { return m_pFailure; }
  void Fail(const char* what) {
    if (!m_pFailure) m_pFailure = what;
  }
  // n bytes at offset, or null (and failed) when they do not fit.
  const uint8_t* Block(uint64_t offset, uint64_t n, const char* what) {
    if (offset == 0 || !ByteRangeFits(m_size, offset, n)) {
      Fail(what);
      return nullptr;
    }
    return m_pStart + offset;
  }
  // A text at an offset: null for 0, failed when it does not end inside.
  const char* Text(uint32_t offset, const char* what) {
    if (offset == 0) return nullptr;
    const char* text = FileTextAt(m_pStart, static_cast<size_t>(m_size), offset);
    if (!text) Fail(what);
    return text;
  }
  // A list: an int32 count and count u32 words; count -1 (failed) when it
  // does not fit, 0 for offset 0.
  int32_t List(uint32_t offset, const uint8_t** words, const char* what) {
    *words = nullptr;
    if (offset == 0) return 0;
    const uint8_t* head = Block(offset, 4, what);
    if (!head) return -1;
    const int32_t count = ReadI32(head);
    if (count < 0 || !Block(uint64_t{offset} + 4, static_cast<uint64_t>(count) * 4, what)) {
      Fail(what);
      return -1;
    }
    *words = head + 4;
    return count;
  }
  uint64_t BytesFrom(uint64_t offset) const { return offset <= m_size ? m_size - offset : 0; }
  const uint8_t* Start() const { return m_pStart; }

 private:
  const uint8_t* m_pStart;
  uint64_t m_size;
  const char* m_pFailure = nullptr;
};

uint32_t BlendOf(uint32_t colour) { return colour & 0xFFFFFF; }
float AlphaOf(uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f; }

char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  auto* copy = static_cast<char*>(MemoryManager::Alloc(n, kTag, __LINE__, false));
  if (copy) memcpy(copy, text, n);
  return copy;
}

// A text of the image is shared, an owned one copied; *owned tells which.
const char* ShareOrCopy(const char* text, bool sourceOwns, bool* owned) {
  *owned = sourceOwns && text != nullptr;
  return sourceOwns ? CopyText(text) : text;
}

// A number text as a builtin's number argument reads it: a digit, or '-'
// and a digit, first; anything else is 0.
float NumberText(const char* text) {
  if (!text) return 0.0f;
  const char* p = text[0] == '-' ? text + 1 : text;
  if (*p < '0' || *p > '9') return 0.0f;
  return static_cast<float>(strtod(text, nullptr));
}

void AppendValues(EffectParam* p, const void* values, int32_t count, size_t size) {
  p->values = MemoryManager::ReAlloc(p->values, static_cast<size_t>(p->count + count) * size, kTag, __LINE__, true);
  memcpy(static_cast<uint8_t*>(p->values) + static_cast<size_t>(p->count) * size, values,
         static_cast<size_t>(count) * size);
  p->count += count;
}

// The effect description of a layer record with p properties at props.
EffectInfo* BuildEffect(ImageReader& r, const char* typeName, const uint8_t* props, int32_t p) {
  struct Prop {
    int32_t kind;
    uint32_t name;
    const char* value;
  };
  std::vector<Prop> all;
  for (int32_t i = 0; i < p; ++i) {
    const uint8_t* q = props + static_cast<size_t>(i) * kEffectPropertySize;
    const uint32_t name = ReadU32(q + 4);
    if (name == 0 || !r.Text(name, "effect property name outside the file")) return nullptr;
    all.push_back({ReadI32(q), name, r.Text(ReadU32(q + 8), "effect property value outside the file")});
  }
  if (!r.Ok()) return nullptr;
  auto takesPart = [](const Prop& prop) {
    return prop.value && !strstr(prop.value, ".png") && !strstr(prop.value, ".jpg");
  };
  auto* info = new EffectInfo();
  info->typeName = CopyText(typeName);
  int32_t params = 0;
  for (int32_t i = 0; i < p; ++i) {
    if (!takesPart(all[i])) continue;
    bool earlier = false;
    for (int32_t k = 0; k < i && !earlier; ++k) earlier = all[k].name == all[i].name;
    if (!earlier) ++params;
  }
  info->params = params > 0 ? new EffectParam[params] : nullptr;
  info->paramCount = 0;
  uint32_t previousName = 0;
  for (const Prop& prop : all) {
    if (!takesPart(prop)) continue;
    if (info->paramCount == 0 || prop.name != previousName) {
      // The properties of one name stand together: a name met again after
      // another is outside the format and adds to nothing.
      if (info->paramCount == params) continue;
      EffectParam& fresh = info->params[info->paramCount++];
      fresh.name = CopyText(reinterpret_cast<const char*>(r.Start()) + prop.name);
      fresh.type = prop.kind == 2 ? 4 : 1;
      previousName = prop.name;
    }
    EffectParam& param = info->params[info->paramCount - 1];
    if (prop.kind == 0 && param.type == 1) {
      const float v = NumberText(prop.value);
      AppendValues(&param, &v, 1, sizeof v);
    } else if (prop.kind == 1 && param.type == 1) {
      float v[4] = {0, 0, 0, 0};
      if (prop.value[0] == '#') {
        const uint32_t c = static_cast<uint32_t>(strtoul(prop.value + 1, nullptr, 16));
        v[0] = static_cast<float>(c & 0xFF) / 255.0f;
        v[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
        v[2] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
        v[3] = static_cast<float>(c >> 24) / 255.0f;
      }
      AppendValues(&param, v, 4, sizeof(float));
    } else if (prop.kind == 2 && param.type == 4) {
      char* text = CopyText(prop.value);
      AppendValues(&param, &text, 1, sizeof text);
    }
  }
  return info;
}

// A new element of the room data's next id.
template <typename T>
T* Fresh(T* element) {
  element->m_id = Layer_NewElementId();
  return element;
}

// An element's blend colour and alpha from a record's colour word.
template <typename T>
void SetColour(T* element, uint32_t colour) {
  element->m_blend = static_cast<int32_t>(BlendOf(colour));
  element->m_alpha = AlphaOf(colour);
}

// What the sprite and sequence records share: position, scale, colour,
// speed and angle.
template <typename T>
void ReadAnimatedRecord(T* element, const uint8_t* q) {
  element->m_x = static_cast<float>(ReadI32(q + 8));
  element->m_y = static_cast<float>(ReadI32(q + 12));
  element->m_xscale = ReadF32(q + 16);
  element->m_yscale = ReadF32(q + 20);
  SetColour(element, ReadU32(q + 24));
  element->m_imageSpeed = ReadF32(q + 28);
  element->m_speedType = ReadI32(q + 32);
  element->m_angle = ReadF32(q + 40);
}

bool BuildAssets(ImageReader& r, CRoom* room, RoomLayer* layer, const uint8_t* t) {
  const uint8_t* words;
  // Legacy tiles.
  int32_t n = r.List(ReadU32(t), &words, "tile list outside the file");
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* q = r.Block(ReadU32(words + 4 * i), LEGACY_TILE_RECORD_SIZE, "tile record outside the file");
    if (!q) return false;
    TileElement* e = Fresh(Layer_AllocTileElement());
    e->m_tileVisible = true;
    e->m_x = static_cast<float>(ReadI32(q));
    e->m_y = static_cast<float>(ReadI32(q + 4));
    e->m_sprite = ReadI32(q + 8);
    e->m_left = ReadI32(q + 12);
    e->m_top = ReadI32(q + 16);
    e->m_width = ReadI32(q + 20);
    e->m_height = ReadI32(q + 24);
    e->m_xscale = ReadF32(q + 36);
    e->m_yscale = ReadF32(q + 40);
    SetColour(e, ReadU32(q + 44));
    Layer_InsertElement(room, layer, e);
  }
  // Sprites.
  n = r.List(ReadU32(t + 4), &words, "sprite list outside the file");
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* q = r.Block(ReadU32(words + 4 * i), kSpriteRecordSize, "sprite record outside the file");
    const char* name = q ? r.Text(ReadU32(q), "sprite name outside the file") : nullptr;
    if (!r.Ok()) return false;
    SpriteElement* e = Fresh(Layer_AllocSpriteElement());
    e->m_pName = name;
    e->m_sprite = ReadI32(q + 4);
    ReadAnimatedRecord(e, q);
    e->m_imageIndex = ReadF32(q + 36);
    e->m_sequencePosition = e->m_imageIndex;
    Layer_InsertElement(room, layer, e);
  }
  // Sequences.
  n = r.List(ReadU32(t + 8), &words, "sequence list outside the file");
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* q = r.Block(ReadU32(words + 4 * i), kSequenceRecordSize, "sequence record outside the file");
    const char* name = q ? r.Text(ReadU32(q), "sequence name outside the file") : nullptr;
    if (!r.Ok()) return false;
    SequenceElement* e = Fresh(Layer_AllocSequenceElement());
    e->m_pName = name;
    e->m_sequence = ReadI32(q + 4);
    ReadAnimatedRecord(e, q);
    e->m_headPosition = ReadF32(q + 36);
    Layer_InsertElement(room, layer, e);
  }
  // Particle systems.
  n = r.List(ReadU32(t + 12), &words, "particle list outside the file");
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* q = r.Block(ReadU32(words + 4 * i), kParticleRecordSize, "particle record outside the file");
    const char* name = q ? r.Text(ReadU32(q), "particle name outside the file") : nullptr;
    if (!r.Ok()) return false;
    ParticleSystemElement* e = Fresh(Layer_AllocParticleSystemElement());
    e->m_pName = name;
    e->m_systemId = ReadI32(q + 4);
    e->m_asset = ReadI32(q + 8);
    e->m_x = static_cast<float>(ReadI32(q + 12));
    e->m_y = static_cast<float>(ReadI32(q + 16));
    e->m_xscale = ReadF32(q + 20);
    e->m_yscale = ReadF32(q + 24);
    SetColour(e, ReadU32(q + 28));
    e->m_angle = ReadF32(q + 32);
    Layer_InsertElement(room, layer, e);
  }
  // Texts.
  n = r.List(ReadU32(t + 16), &words, "text list outside the file");
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* q = r.Block(ReadU32(words + 4 * i), kTextRecordSize, "text record outside the file");
    const char* name = q ? r.Text(ReadU32(q), "text name outside the file") : nullptr;
    const char* text = q ? r.Text(ReadU32(q + 40), "text outside the file") : nullptr;
    if (!r.Ok()) return false;
    TextElement* e = Fresh(Layer_AllocTextElement());
    e->m_pName = name;
    e->m_x = static_cast<float>(ReadI32(q + 4));
    e->m_y = static_cast<float>(ReadI32(q + 8));
    e->m_font = ReadI32(q + 12);
    e->m_xscale = ReadF32(q + 16);
    e->m_yscale = ReadF32(q + 20);
    e->m_angle = ReadF32(q + 24);
    SetColour(e, ReadU32(q + 28));
    e->m_xorigin = ReadF32(q + 32);
    e->m_yorigin = ReadF32(q + 36);
    e->m_pText = text;
    e->m_alignment = ReadI32(q + 44);
    e->m_charSpacing = ReadF32(q + 48);
    e->m_lineSpacing = ReadF32(q + 52);
    e->m_paragraphSpacing = ReadF32(q + 56);
    e->m_frameWidth = ReadF32(q + 60);
    e->m_frameHeight = ReadF32(q + 64);
    e->m_wrap = ReadI32(q + 68) != 0;
    e->m_wrapMode = ReadI32(q + 72);
    e->m_origin = ReadI32(q + 76);
    Layer_InsertElement(room, layer, e);
  }
  return r.Ok();
}

// The type data of a layer record at offset t.
bool BuildTypeData(ImageReader& r, CRoom* room, RoomLayer* layer, int32_t type, uint64_t t) {
  switch (type) {
    case 1: {
      const uint8_t* q = r.Block(t, kBackgroundDataSize, "background layer outside the file");
      if (!q) return false;
      BackgroundElement* e = Fresh(Layer_AllocBackgroundElement());
      e->m_pName = layer->m_pName;
      auto* b = new BackgroundData();
      b->visible = ReadI32(q) != 0;
      b->foreground = ReadI32(q + 4) != 0;
      b->sprite = ReadI32(q + 8);
      b->htiled = ReadI32(q + 12) != 0;
      b->vtiled = ReadI32(q + 16) != 0;
      b->stretch = ReadI32(q + 20) != 0;
      const uint32_t colour = ReadU32(q + 24);
      b->blend = static_cast<int32_t>(BlendOf(colour));
      b->alpha = AlphaOf(colour);
      b->imageIndex = ReadF32(q + 28);
      b->imageSpeed = ReadF32(q + 32);
      b->speedType = ReadI32(q + 36);
      e->m_pData = b;
      Layer_InsertElement(room, layer, e);
      return true;
    }
    case 2: {
      const uint8_t* head = r.Block(t, 4, "instance layer outside the file");
      if (!head) return false;
      const int32_t m = ReadI32(head);
      if (m < 0 || !r.Block(t + 4, static_cast<uint64_t>(m) * 4, "instance ids past the end of the file")) {
        r.Fail("instance ids past the end of the file");
        return false;
      }
      for (int32_t i = 0; i < m; ++i) {
        InstanceElement* e = Fresh(Layer_AllocInstanceElement());
        e->m_instanceId = ReadI32(head + 4 + 4 * i);
        Layer_InsertElement(room, layer, e);
      }
      return true;
    }
    case 3: {
      const uint8_t* q = r.Block(t, 20, "asset layer outside the file");
      return q && BuildAssets(r, room, layer, q);
    }
    case 4: {
      const uint8_t* q = r.Block(t, 12, "tile layer outside the file");
      if (!q) return false;
      const int32_t tileset = ReadI32(q);
      if (tileset < 0) return true;
      const int32_t width = ReadI32(q + 4), height = ReadI32(q + 8);
      const int64_t cells = Tilemap_CellCount(width, height);
      const uint64_t bytes = r.BytesFrom(t + 12);
      // A run of 5 bytes describes at most 128 cells: more cells than the
      // rest of the file can describe is no tilemap of the format.
      if (cells < 0 || static_cast<uint64_t>(cells) > (bytes / 5 + 1) * 128) {
        r.Fail("tilemap larger than its cells");
        return false;
      }
      TilemapElement* e = Fresh(Layer_AllocTilemapElement());
      e->m_pName = layer->m_pName;
      e->m_tileset = tileset;
      e->m_width = width;
      e->m_height = height;
      e->m_pCells = cells > 0 ? reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(r.Start() + t + 12)) : nullptr;
      e->m_fCoded = e->m_pCells != nullptr;
      e->m_encodedBytes = bytes;
      Layer_InsertElement(room, layer, e);
      return true;
    }
    case 6:
      if (layer->m_pEffectInfo) layer->m_pEffectInfo->singleLayer = false;
      return true;
    default: return true;
  }
}

}  // namespace

bool Layer_BuildFromRoomData(CRoom* room, const uint8_t* fileStart, uint64_t fileSize, uint32_t listOffset) {
  if (!room || !fileStart || listOffset == 0) return true;
  Layer_InitPools();
  ImageReader r(fileStart, fileSize);
  const uint8_t* words;
  const int32_t n = r.List(listOffset, &words, "layer list outside the file");
  for (int32_t i = 0; i < n && r.Ok(); ++i) {
    const uint32_t at = ReadU32(words + 4 * i);
    const uint8_t* q = r.Block(at, kLayerRecordSize, "layer record outside the file");
    if (!q) break;
    const int32_t p = ReadI32(q + 44);
    const uint64_t typeAt = uint64_t{at} + kLayerRecordSize + uint64_t(p < 0 ? 0 : p) * kEffectPropertySize;
    if (p < 0 || !r.Block(at, typeAt - at, "effect properties past the end of the file")) {
      r.Fail("effect properties past the end of the file");
      break;
    }
    const char* name = r.Text(ReadU32(q), "layer name outside the file");
    const char* effect = r.Text(ReadU32(q + 40), "effect name outside the file");
    if (!r.Ok()) break;
    RoomLayer* layer = Layer_AllocLayer();
    layer->m_pName = name;
    layer->m_id = ReadI32(q + 4);
    layer->m_depth = ReadI32(q + 12);
    layer->m_x = ReadF32(q + 16);
    layer->m_y = ReadF32(q + 20);
    layer->m_hspeed = ReadF32(q + 24);
    layer->m_vspeed = ReadF32(q + 28);
    layer->m_visible = ReadI32(q + 32) != 0;
    layer->m_effectEnabled = layer->m_effectEnabledRequested = ReadI32(q + 36) != 0;
    if (effect) layer->m_pEffectInfo = BuildEffect(r, effect, q + kLayerRecordSize, p);
    if (r.Ok()) BuildTypeData(r, room, layer, ReadI32(q + 8), typeAt);
    // The layer joins the room whole or, after a failure, with what it
    // holds, so that the room's teardown frees it.
    Layer_InsertLayer(room, layer);
    Layer_RaiseRoomDataLayerIdMax(layer->m_id);
  }
  if (!r.Ok()) {
    GameData_ReportCorrupt("ROOM", r.Failure());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Cells

int64_t Tilemap_CellCount(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return -1;
  const int64_t cells = int64_t{width} * int64_t{height};
  return cells > kMaxTilemapCells ? -1 : cells;
}

uint32_t* Tilemap_NewCells(int64_t count) {
  if (count <= 0) return nullptr;
  if (count > kMaxTilemapCells) {
    MemoryManager::ReportAllocFailure(static_cast<size_t>(count) * sizeof(uint32_t));
    return nullptr;
  }
  return static_cast<uint32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(uint32_t), kTag, __LINE__, true));
}

bool Tilemap_OwnsCells(const TilemapElement* element) {
  return element->m_pCells != nullptr && !element->m_fCoded;
}

int64_t Tilemap_DecodeRLE(const uint8_t* source, uint64_t sourceBytes, uint32_t* destination, int64_t expected) {
  int64_t described = 0;
  uint64_t at = 0;
  while (described < expected && at < sourceBytes) {
    const uint8_t control = source[at++];
    const int64_t n = control & 0x7f;
    if (control & 0x80) {
      if (sourceBytes - at < 4) break;
      const uint32_t value = ReadU32(source + at);
      at += 4;
      for (int64_t k = 0; k <= n && described + k < expected; ++k) destination[described + k] = value;
      described += n + 1;
      continue;
    }
    for (int64_t k = 0; k < n && sourceBytes - at >= 4; ++k, at += 4, ++described)
      if (described < expected) destination[described] = ReadU32(source + at);
  }
  if (described != expected)
    g_pDebugConsole->Output("size mismatch got %d expected %d - sz=%d\n", static_cast<int32_t>(described),
                            static_cast<int32_t>(expected), static_cast<int32_t>(expected - described));
  return described;
}

void Tilemap_EnsureDecompressed(TilemapElement* element) {
  if (!element || !element->m_pCells || !element->m_fCoded) return;
  const int64_t count = Tilemap_CellCount(element->m_width, element->m_height);
  uint32_t* cells = Tilemap_NewCells(count);
  if (cells)
    Tilemap_DecodeRLE(reinterpret_cast<const uint8_t*>(element->m_pCells), element->m_encodedBytes, cells, count);
  element->m_pCells = cells;
  element->m_fCoded = false;
  element->m_encodedBytes = 0;
}

void Tilemap_Resize(TilemapElement* element, int32_t width, int32_t height) {
  if (!element || (width == element->m_width && height == element->m_height)) return;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  uint32_t* cells = Tilemap_NewCells(Tilemap_CellCount(width, height));
  if (!cells) return;
  if (element->m_pCells) {
    const int32_t w = element->m_width < width ? element->m_width : width;
    const int32_t h = element->m_height < height ? element->m_height : height;
    for (int32_t y = 0; y < h; ++y)
      memcpy(cells + int64_t{y} * width, element->m_pCells + int64_t{y} * element->m_width,
             static_cast<size_t>(w) * sizeof(uint32_t));
  }
  if (Tilemap_OwnsCells(element)) MemoryManager::Free(element->m_pCells);
  element->m_pCells = cells;
  element->m_fCoded = false;
  element->m_encodedBytes = 0;
  element->m_width = width;
  element->m_height = height;
}

// ---------------------------------------------------------------------------
// Copying an asset's layers into a running room

namespace {

EffectInfo* CopyEffect(const EffectInfo* from) {
  if (!from) return nullptr;
  auto* info = new EffectInfo();
  info->typeName = CopyText(from->typeName);
  info->singleLayer = from->singleLayer;
  info->paramCount = from->paramCount;
  info->params = from->paramCount > 0 ? new EffectParam[from->paramCount] : nullptr;
  for (int32_t i = 0; i < from->paramCount; ++i) {
    const EffectParam& s = from->params[i];
    EffectParam& d = info->params[i];
    d.name = CopyText(s.name);
    d.type = s.type;
    if (s.count <= 0 || !s.values) continue;
    if (s.type == 4) {
      auto** texts = static_cast<char**>(
          MemoryManager::Alloc(static_cast<size_t>(s.count) * sizeof(char*), kTag, __LINE__, true));
      for (int32_t k = 0; k < s.count; ++k) texts[k] = CopyText(static_cast<char**>(s.values)[k]);
      d.values = texts;
    } else {
      const size_t size = s.type == 3 ? 1 : 4;
      d.values = MemoryManager::Alloc(static_cast<size_t>(s.count) * size, kTag, __LINE__, false);
      memcpy(d.values, s.values, static_cast<size_t>(s.count) * size);
    }
    d.count = s.count;
  }
  return info;
}

// The scale, angle, colour and position the sprite, particle system and
// sequence elements share.
template <typename Element>
void CopyPlacement(Element* e, const Element* s) {
  e->m_xscale = s->m_xscale;
  e->m_yscale = s->m_yscale;
  e->m_angle = s->m_angle;
  e->m_blend = s->m_blend;
  e->m_alpha = s->m_alpha;
  e->m_x = s->m_x;
  e->m_y = s->m_y;
}

// A copy of one element for the running room, with the source's id; null
// for what is not copied.
LayerElement* CopyElement(const LayerElement* from) {
  LayerElement* out = nullptr;
  switch (from->m_kind & ~LAYER_ELEMENT_PENDING_REMOVAL) {
    case LAYER_ELEMENT_BACKGROUND: {
      auto* s = static_cast<const BackgroundElement*>(from);
      if (!s->m_pData) return nullptr;
      BackgroundElement* e = Layer_AllocBackgroundElement();
      e->m_pData = new BackgroundData(*s->m_pData);
      out = e;
      break;
    }
    case LAYER_ELEMENT_INSTANCE: {
      InstanceElement* e = Layer_AllocInstanceElement();
      e->m_instanceId = static_cast<const InstanceElement*>(from)->m_instanceId;
      e->m_id = from->m_id;
      return e;
    }
    case LAYER_ELEMENT_OLD_TILEMAP: {
      auto* s = static_cast<const OldTilemapElement*>(from);
      if (!s->m_pTileSource && !s->m_pFirstBlock) return nullptr;
      OldTilemapElement* e = Layer_AllocOldTilemapElement();
      if (s->m_pTileSource) {
        int32_t count;
        memcpy(&count, s->m_pTileSource, sizeof count);
        const size_t bytes = 4 + static_cast<size_t>(count) * LEGACY_TILE_RECORD_SIZE;
        e->m_pTileSource = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, kTag, __LINE__, false));
        memcpy(e->m_pTileSource, s->m_pTileSource, bytes);
      }
      e->m_tileCount = s->m_tileCount;
      for (const TileBlock* b = s->m_pFirstBlock; b; b = b->m_pNext) {
        TileBlock* copy = Layer_AllocTileBlock();
        for (int32_t k = 0; k < TILE_BLOCK_TILES; ++k) copy->tiles[k] = b->tiles[k];
        copy->used = b->used;
        copy->m_pPrev = e->m_pLastBlock;
        if (e->m_pLastBlock)
          e->m_pLastBlock->m_pNext = copy;
        else
          e->m_pFirstBlock = copy;
        e->m_pLastBlock = copy;
        ++e->m_blockCount;
      }
      e->m_runtimeReady = true;
      out = e;
      break;
    }
    case LAYER_ELEMENT_SPRITE: {
      auto* s = static_cast<const SpriteElement*>(from);
      SpriteElement* e = Layer_AllocSpriteElement();
      e->m_sprite = s->m_sprite;
      e->m_imageIndex = s->m_imageIndex;
      e->m_imageSpeed = s->m_imageSpeed;
      e->m_speedType = s->m_speedType;
      CopyPlacement(e, s);
      e->m_sequencePosition = s->m_imageIndex;
      out = e;
      break;
    }
    case LAYER_ELEMENT_TILEMAP: {
      auto* s = static_cast<const TilemapElement*>(from);
      TilemapElement* e = Layer_AllocTilemapElement();
      e->m_tileset = s->m_tileset;
      e->m_x = s->m_x;
      e->m_y = s->m_y;
      e->m_width = s->m_width;
      e->m_height = s->m_height;
      e->m_frame = s->m_frame;
      const int64_t count = Tilemap_CellCount(s->m_width, s->m_height);
      e->m_pCells = Tilemap_NewCells(count);
      if (e->m_pCells && s->m_pCells) {
        if (s->m_fCoded)
          Tilemap_DecodeRLE(reinterpret_cast<const uint8_t*>(s->m_pCells), s->m_encodedBytes, e->m_pCells, count);
        else
          memcpy(e->m_pCells, s->m_pCells, static_cast<size_t>(count) * sizeof(uint32_t));
      }
      out = e;
      break;
    }
    case LAYER_ELEMENT_PARTICLE_SYSTEM: {
      auto* s = static_cast<const ParticleSystemElement*>(from);
      ParticleSystemElement* e = Layer_AllocParticleSystemElement();
      e->m_systemId = s->m_systemId;
      e->m_asset = s->m_asset;
      CopyPlacement(e, s);
      out = e;
      break;
    }
    case LAYER_ELEMENT_TILE: {
      auto* s = static_cast<const TileElement*>(from);
      TileElement* e = Layer_AllocTileElement();
      e->m_tileVisible = s->m_tileVisible;
      e->m_sprite = s->m_sprite;
      e->m_x = s->m_x;
      e->m_y = s->m_y;
      e->m_width = s->m_width;
      e->m_height = s->m_height;
      e->m_xscale = s->m_xscale;
      e->m_yscale = s->m_yscale;
      e->m_stateValue = s->m_stateValue;
      e->m_blend = s->m_blend;
      e->m_alpha = s->m_alpha;
      e->m_left = s->m_left;
      e->m_top = s->m_top;
      out = e;
      break;
    }
    case LAYER_ELEMENT_SEQUENCE: {
      auto* s = static_cast<const SequenceElement*>(from);
      SequenceElement* e = Layer_AllocSequenceElement();
      e->m_sequence = s->m_sequence;
      e->m_instanceId = s->m_instanceId;
      e->m_imageSpeed = s->m_imageSpeed;
      e->m_speedType = s->m_speedType;
      CopyPlacement(e, s);
      e->m_headPosition = s->m_headPosition;
      out = e;
      break;
    }
    case LAYER_ELEMENT_TEXT: {
      auto* s = static_cast<const TextElement*>(from);
      TextElement* e = Layer_AllocTextElement();
      *e = *s;
      e->m_pText = ShareOrCopy(s->m_pText, s->m_fOwnsText, &e->m_fOwnsText);
      e->m_visible = true;
      e->m_runtimeReady = false;
      e->m_order = 0;
      e->m_pUIItem = nullptr;
      e->m_pClipRect = nullptr;
      e->m_pLayer = nullptr;
      e->m_pNext = e->m_pPrev = nullptr;
      out = e;
      break;
    }
    default: return nullptr;
  }
  out->m_id = from->m_id;
  out->m_pName = ShareOrCopy(from->m_pName, from->m_fOwnsName, &out->m_fOwnsName);
  return out;
}

}  // namespace

void Layer_CopyRoomLayers(CRoom* room, const CRoom* source) {
  if (!room || !source) return;
  Layer_InitPools();
  Layer_ClearRoom(room);
  Room_ClearEffectLayers(room);
  for (const RoomLayer* s = source->m_layerData.m_pFirst; s; s = s->m_pNext) {
    RoomLayer* l = Layer_AllocLayer();
    l->m_id = s->m_id;
    l->m_depth = s->m_depth;
    l->m_class = s->m_class;
    l->m_x = s->m_x;
    l->m_y = s->m_y;
    l->m_hspeed = s->m_hspeed;
    l->m_vspeed = s->m_vspeed;
    l->m_visible = s->m_visible;
    Layer_SetScriptBegin(l, &s->m_scriptBegin);
    Layer_SetScriptEnd(l, &s->m_scriptEnd);
    l->m_effectEnabled = s->m_effectEnabled;
    l->m_effectEnabledRequested = s->m_effectEnabledRequested;
    Layer_StoreValue(l, &l->m_effect, &s->m_effect);
    l->m_shader = s->m_shader;
    l->m_pEffectInfo = CopyEffect(s->m_pEffectInfo);
    Layer_EnsureScriptInstance(&l->m_scriptBegin);
    Layer_EnsureScriptInstance(&l->m_scriptEnd);
    l->m_pName = ShareOrCopy(s->m_pName, s->m_fOwnsName, &l->m_fOwnsName);
    for (const LayerElement* e = s->m_pFirst; e; e = e->m_pNext)
      if (LayerElement* copy = CopyElement(e)) Layer_InsertElement(room, l, copy);
    RoomLayerData& d = room->m_layerData;
    l->m_pPrev = d.m_pLast;
    l->m_pNext = nullptr;
    if (d.m_pLast)
      d.m_pLast->m_pNext = l;
    else
      d.m_pFirst = l;
    d.m_pLast = l;
    ++d.m_count;
    d.m_layerIdMap.Insert(l->m_id, l);
  }
}
