#include "VU_Raveru/Files/IO/File_SaveGame_Rooms.h"

#include <climits>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {

// The instance flags a saved game keeps; the others follow from the lists
// an instance joins when it is loaded.
constexpr uint32_t kSavedFlags = INSTFLAG_CREATE_STARTED | INSTFLAG_DEACTIVATED | INSTFLAG_VISIBLE | INSTFLAG_SOLID |
                                 INSTFLAG_PERSISTENT | INSTFLAG_PRECISE_MASK | INSTFLAG_TIMELINE_RUNNING |
                                 INSTFLAG_TIMELINE_LOOP | INSTFLAG_MANAGED | INSTFLAG_DRAWN_BY_SEQUENCE;

constexpr int32_t kAlarmCount = 12;

// The float fields of an instance record, in their order.
float CInstance::* const kFloatFields[] = {
    &CInstance::x,           &CInstance::y,           &CInstance::xstart,       &CInstance::ystart,
    &CInstance::xprevious,   &CInstance::yprevious,   &CInstance::direction,    &CInstance::speed,
    &CInstance::hspeed,      &CInstance::vspeed,      &CInstance::friction,     &CInstance::gravity,
    &CInstance::gravity_direction, &CInstance::image_index, &CInstance::image_speed, &CInstance::image_xscale,
    &CInstance::image_yscale, &CInstance::image_angle, &CInstance::image_alpha, &CInstance::depth};
constexpr int32_t kFloatCount = static_cast<int32_t>(std::size(kFloatFields));

// The fixed part of an instance record: id, object, flags, the floats,
// blend, sprite, mask, layer, the alarms, the path-state flag and the
// variable count.
constexpr int64_t kInstanceRecordMin = 3 * 4 + kFloatCount * 8 + 4 * 4 + kAlarmCount * 4 + 4 + 4;

// The least bytes of a layer record (its fields and four counts) and of
// each element record.
constexpr int64_t kLayerRecordMin = 4 + 1 + 4 + 4 * 8 + 2 * 4 + 4 * 4 + 4 * 4;
constexpr int64_t kBackgroundRecord = 13 * 8;
constexpr int64_t kTilemapRecordMin = 4 + 1 + 2 * 8 + 2 * 4 + 8 + 4;
constexpr int64_t kSpriteRecord = 10 * 8;
constexpr int64_t kTileRecord = 13 * 8;

struct SavedInstance {
  int32_t id = 0;
  int32_t object = -1;
  uint32_t flags = 0;
  float floats[kFloatCount] = {};
  int32_t blend = 0, sprite = -1, mask = -1, layer = -1;
  int32_t alarms[kAlarmCount] = {};
  bool hasPath = false;
  CInstancePathState path;
  // Where the variables start in the buffer, and how many there are.
  uint32_t varsAt = 0, varsAlignment = 0;
  int32_t varCount = 0;
};

struct SavedRoom {
  int32_t index = -1;
  int32_t width = 0, height = 0, speed = 0;
  bool persistent = false, viewsEnabled = false, clearViewBackground = false, clearDisplayBuffer = false;
  RoomView views[ROOM_VIEW_COUNT];
  // Layers read whole, made outside any room until applied.
  std::vector<RoomLayer*> layers;
  std::vector<SavedInstance> instances;
};

struct SavedRooms {
  SavedRooms() = default;
  SavedRooms(const SavedRooms&) = delete;
  SavedRooms& operator=(const SavedRooms&) = delete;
  // Layers that no room took are let go.
  ~SavedRooms() {
    for (SavedRoom& room : rooms)
      for (RoomLayer* layer : room.layers) Layer_ReleaseLayer(layer);
  }
  int32_t lastInstanceId = 0;
  int32_t lastTileId = 0;
  std::vector<SavedRoom> rooms;
};

// --- writing ------------------------------------------------------------------

void PutFlag(IBuffer* b, bool on) { Buffer_WriteS32(b, on ? 1 : 0); }

void SaveView(IBuffer* b, const RoomView& v) {
  PutFlag(b, v.m_visible);
  for (float f : {v.m_x, v.m_y, v.m_width, v.m_height, v.m_angle}) Buffer_WriteF64(b, f);
  for (int32_t n : {v.m_portX, v.m_portY, v.m_portWidth, v.m_portHeight, v.m_borderX, v.m_borderY, v.m_speedX,
                    v.m_speedY, v.m_followObject})
    Buffer_WriteS32(b, n);
}

void SaveInstance(IBuffer* b, CInstance* instance) {
  Buffer_WriteS32(b, instance->i_id);
  Buffer_WriteS32(b, instance->i_objectIndex);
  Buffer_WriteS32(b, static_cast<int32_t>(instance->m_instFlags & kSavedFlags));
  for (float CInstance::*field : kFloatFields) Buffer_WriteF64(b, instance->*field);
  Buffer_WriteS32(b, static_cast<int32_t>(instance->image_blend));
  Buffer_WriteS32(b, instance->sprite_index);
  Buffer_WriteS32(b, instance->mask_index);
  Buffer_WriteS32(b, instance->layer);
  for (int32_t n = 0; n < kAlarmCount; ++n) Buffer_WriteS32(b, instance->alarm[n]);
  const CInstancePathState* path = Instance_GetPathState(instance, false);
  PutFlag(b, path != nullptr);
  if (path) {
    Buffer_WriteS32(b, path->path_index);
    for (float f : {path->path_position, path->path_positionprevious, path->path_speed, path->path_scale,
                    path->path_orientation})
      Buffer_WriteF64(b, f);
    Buffer_WriteS32(b, path->path_endaction);
    Buffer_WriteF64(b, path->path_origin_x);
    Buffer_WriteF64(b, path->path_origin_y);
    Buffer_WriteS32(b, path->timeline_index);
    for (float f : {path->timeline_positionprevious, path->timeline_position, path->timeline_speed})
      Buffer_WriteF64(b, f);
  }
  const CVariableMap* vars = instance->m_pVars;
  Buffer_WriteS32(b, vars ? vars->m_numUsed : 0);
  if (!vars) return;
  for (int32_t i = 0; i < vars->m_curSize; ++i) {
    const CVariableMap::Element& e = vars->m_elements[i];
    if (e.m_hash <= 0) continue;
    Buffer_WriteS32(b, e.m_key);
    RValue_WriteToBuffer(e.m_pValue, b);
  }
}

// The instances that belong to a copy: the active and deactivated lists of
// the current room, the kept instances of another.
std::vector<CInstance*> InstancesOf(CRoom* room) {
  std::vector<CInstance*> out;
  if (room->m_fCurrent) {
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) out.push_back(i);
    const InstanceSet& off = RoomDeactivated_List();
    for (int32_t n = 0; n < off.m_count; ++n) out.push_back(off.m_pItems[n]);
  } else {
    for (int32_t n = 0; n < room->m_kept.m_count; ++n) out.push_back(room->m_kept.m_pItems[n]);
  }
  std::vector<CInstance*> kept;
  for (CInstance* i : out)
    if (!(i->m_instFlags & INSTFLAG_MARKED_DESTROYED)) kept.push_back(i);
  return kept;
}

// A script value as a number: -1 for a method or struct.
int32_t ScriptNumber(const RValue* v) {
  const uint32_t kind = RValue_Kind(v);
  if (kind == VALUE_OBJECT || kind == VALUE_UNDEFINED || kind == VALUE_UNSET || kind == VALUE_STRING ||
      kind == VALUE_ARRAY)
    return -1;
  return RValue_ToInt32(v);
}

template <typename T>
std::vector<const T*> ElementsOf(const RoomLayer* layer, uint32_t kind) {
  std::vector<const T*> out;
  for (const LayerElement* e = layer->m_pFirst; e; e = e->m_pNext)
    if (e->m_kind == kind) out.push_back(static_cast<const T*>(e));
  return out;
}

// The Room layers of a room with their backgrounds, tilemaps, sprites and
// tiles; instances are saved with the room and placed again on load.
void SaveLayers(IBuffer* b, const CRoom* room) {
  int32_t count = 0;
  for (const RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext) count += l->m_class == LAYER_CLASS_ROOM;
  Buffer_WriteS32(b, count);
  for (const RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext) {
    if (l->m_class != LAYER_CLASS_ROOM) continue;
    Buffer_WriteS32(b, l->m_id);
    b->WriteString(l->m_pName ? l->m_pName : "");
    Buffer_WriteS32(b, l->m_depth);
    for (float f : {l->m_x, l->m_y, l->m_hspeed, l->m_vspeed}) Buffer_WriteF64(b, f);
    PutFlag(b, l->m_visible);
    PutFlag(b, l->m_runtimeCreated);
    for (int32_t n : {ScriptNumber(&l->m_scriptBegin), ScriptNumber(&l->m_scriptEnd), ScriptNumber(&l->m_effect),
                      l->m_shader})
      Buffer_WriteS32(b, n);
    const auto backgrounds = ElementsOf<BackgroundElement>(l, LAYER_ELEMENT_BACKGROUND);
    Buffer_WriteS32(b, static_cast<int32_t>(backgrounds.size()));
    for (const BackgroundElement* e : backgrounds) {
      const BackgroundData d = e->m_pData ? *e->m_pData : BackgroundData{};
      for (bool on : {d.visible, d.foreground}) PutFlag(b, on);
      Buffer_WriteS32(b, d.sprite);
      for (bool on : {d.htiled, d.vtiled}) PutFlag(b, on);
      for (float f : {d.xscale, d.yscale}) Buffer_WriteF64(b, f);
      PutFlag(b, d.stretch);
      Buffer_WriteS32(b, d.blend);
      for (float f : {d.alpha, d.imageIndex, d.imageSpeed}) Buffer_WriteF64(b, f);
      Buffer_WriteS32(b, d.speedType);
    }
    const auto tilemaps = ElementsOf<TilemapElement>(l, LAYER_ELEMENT_TILEMAP);
    Buffer_WriteS32(b, static_cast<int32_t>(tilemaps.size()));
    for (const TilemapElement* e : tilemaps) {
      Tilemap_EnsureDecompressed(const_cast<TilemapElement*>(e));
      const bool cells = e->m_pCells != nullptr;
      Buffer_WriteS32(b, e->m_tileset);
      b->WriteString(e->m_pName ? e->m_pName : "");
      for (float f : {e->m_x, e->m_y}) Buffer_WriteF64(b, f);
      Buffer_WriteS32(b, cells ? e->m_width : 0);
      Buffer_WriteS32(b, cells ? e->m_height : 0);
      Buffer_WriteF64(b, e->m_frame);
      const int64_t n = cells ? int64_t{e->m_width} * e->m_height : 0;
      for (int64_t i = 0; i < n; ++i) Buffer_WriteS32(b, static_cast<int32_t>(e->m_pCells[i]));
      Buffer_WriteS32(b, static_cast<int32_t>(e->m_mask));
    }
    const auto sprites = ElementsOf<SpriteElement>(l, LAYER_ELEMENT_SPRITE);
    Buffer_WriteS32(b, static_cast<int32_t>(sprites.size()));
    for (const SpriteElement* e : sprites) {
      Buffer_WriteS32(b, e->m_sprite);
      Buffer_WriteF64(b, e->m_imageSpeed);
      Buffer_WriteS32(b, e->m_speedType);
      for (float f : {e->m_xscale, e->m_yscale, e->m_angle}) Buffer_WriteF64(b, f);
      Buffer_WriteS32(b, e->m_blend);
      for (float f : {e->m_alpha, e->m_x, e->m_y}) Buffer_WriteF64(b, f);
    }
    const auto tiles = ElementsOf<TileElement>(l, LAYER_ELEMENT_TILE);
    Buffer_WriteS32(b, static_cast<int32_t>(tiles.size()));
    for (const TileElement* e : tiles) {
      PutFlag(b, e->m_tileVisible);
      Buffer_WriteS32(b, e->m_sprite);
      for (float f : {e->m_x, e->m_y}) Buffer_WriteF64(b, f);
      Buffer_WriteS32(b, e->m_left);
      Buffer_WriteS32(b, e->m_top);
      for (float f : {e->m_xscale, e->m_yscale, e->m_stateValue}) Buffer_WriteF64(b, f);
      Buffer_WriteS32(b, e->m_blend);
      Buffer_WriteF64(b, e->m_alpha);
      Buffer_WriteS32(b, e->m_width);
      Buffer_WriteS32(b, e->m_height);
    }
  }
}

void SaveRoom(IBuffer* b, CRoom* room) {
  for (int32_t n : {room->m_width, room->m_height, room->m_speed}) Buffer_WriteS32(b, n);
  for (bool on : {room->m_persistent, room->m_viewsEnabled, room->m_clearViewBackground, room->m_clearDisplayBuffer})
    PutFlag(b, on);
  for (const RoomView* view : room->m_pViews) SaveView(b, *view);
  SaveLayers(b, room);
  std::vector<CInstance*> instances = InstancesOf(room);
  Buffer_WriteS32(b, static_cast<int32_t>(instances.size()));
  for (CInstance* instance : instances) SaveInstance(b, instance);
}

// --- reading ------------------------------------------------------------------

bool GetFlag(IBuffer* b, bool* on) {
  int32_t n;
  if (!Buffer_ReadS32(b, &n)) return false;
  *on = n != 0;
  return true;
}

bool GetFloat(IBuffer* b, float* out) {
  double d;
  if (!Buffer_ReadF64(b, &d)) return false;
  *out = static_cast<float>(d);
  return true;
}

bool ReadView(IBuffer* b, RoomView* v) {
  if (!GetFlag(b, &v->m_visible)) return false;
  for (float* f : {&v->m_x, &v->m_y, &v->m_width, &v->m_height, &v->m_angle})
    if (!GetFloat(b, f)) return false;
  for (int32_t* n : {&v->m_portX, &v->m_portY, &v->m_portWidth, &v->m_portHeight, &v->m_borderX, &v->m_borderY,
                     &v->m_speedX, &v->m_speedY, &v->m_followObject})
    if (!Buffer_ReadS32(b, n)) return false;
  return true;
}

bool ReadPath(IBuffer* b, CInstancePathState* p) {
  if (!Buffer_ReadS32(b, &p->path_index)) return false;
  for (float* f : {&p->path_position, &p->path_positionprevious, &p->path_speed, &p->path_scale, &p->path_orientation})
    if (!GetFloat(b, f)) return false;
  if (!Buffer_ReadS32(b, &p->path_endaction) || !GetFloat(b, &p->path_origin_x) || !GetFloat(b, &p->path_origin_y) ||
      !Buffer_ReadS32(b, &p->timeline_index))
    return false;
  for (float* f : {&p->timeline_positionprevious, &p->timeline_position, &p->timeline_speed})
    if (!GetFloat(b, f)) return false;
  return true;
}

// One instance record; every id and index checked, the variables read
// through and their place remembered. ids holds the ids seen so far.
bool ReadInstance(IBuffer* b, SavedInstance* s, std::unordered_set<int32_t>* ids) {
  int32_t flags;
  if (!Buffer_ReadS32(b, &s->id) || !Buffer_ReadS32(b, &s->object) || !Buffer_ReadS32(b, &flags)) return false;
  s->flags = static_cast<uint32_t>(flags);
  if (s->id < TARGET_INSTANCE_BASE || s->id == INT32_MAX || !ids->insert(s->id).second) return false;
  if (!Object_Find(s->object) || (s->flags & ~kSavedFlags) != 0) return false;
  for (float& f : s->floats)
    if (!GetFloat(b, &f)) return false;
  if (!Buffer_ReadS32(b, &s->blend) || !Buffer_ReadS32(b, &s->sprite) || !Buffer_ReadS32(b, &s->mask) ||
      !Buffer_ReadS32(b, &s->layer))
    return false;
  for (int32_t& alarm : s->alarms)
    if (!Buffer_ReadS32(b, &alarm)) return false;
  if (!GetFlag(b, &s->hasPath) || (s->hasPath && !ReadPath(b, &s->path))) return false;
  // Each variable takes its id and at least the kind of its value.
  if (!Buffer_ReadS32(b, &s->varCount) || s->varCount < 0 || s->varCount > Buffer_BytesLeft(b) / 8) return false;
  s->varsAt = b->m_Position;
  s->varsAlignment = b->m_AlignmentOffset;
  for (int32_t n = 0; n < s->varCount; ++n) {
    int32_t id;
    if (!Buffer_ReadS32(b, &id) || id < VARIABLE_USER_BASE || !RValue_SkipInBuffer(b)) return false;
  }
  return true;
}

// A count of records of at least `size` bytes each that the data can hold.
bool GetCount(IBuffer* b, int64_t size, int32_t* count) {
  return Buffer_ReadS32(b, count) && *count >= 0 && *count <= Buffer_BytesLeft(b) / size;
}

bool GetText(IBuffer* b, const char** out) {
  char* text = b->ReadString();
  if (!text) return false;
  *out = text;
  return true;
}

// Reads whole and checks each layer: unique ids, counts and cell arrays
// the data holds. The layers are made outside any room, their elements
// added by the element order.
bool ReadLayers(IBuffer* b, SavedRoom* room) {
  int32_t count;
  if (!GetCount(b, kLayerRecordMin, &count)) return false;
  Layer_InitPools();
  std::unordered_set<int32_t> ids;
  for (int32_t n = 0; n < count; ++n) {
    RoomLayer* l = Layer_AllocLayer();
    room->layers.push_back(l);
    int32_t begin, end, effect;
    bool visible, runtime;
    l->m_fOwnsName = true;
    if (!Buffer_ReadS32(b, &l->m_id) || !ids.insert(l->m_id).second || !GetText(b, &l->m_pName) ||
        !Buffer_ReadS32(b, &l->m_depth) || !GetFloat(b, &l->m_x) || !GetFloat(b, &l->m_y) ||
        !GetFloat(b, &l->m_hspeed) || !GetFloat(b, &l->m_vspeed) || !GetFlag(b, &visible) || !GetFlag(b, &runtime) ||
        !Buffer_ReadS32(b, &begin) || !Buffer_ReadS32(b, &end) || !Buffer_ReadS32(b, &effect) ||
        !Buffer_ReadS32(b, &l->m_shader))
      return false;
    l->m_visible = visible;
    l->m_runtimeCreated = runtime;
    RValue_AssignReal(&l->m_scriptBegin, begin);
    RValue_AssignReal(&l->m_scriptEnd, end);
    RValue_Release(&l->m_effect);
    l->m_effect = RValue_Undefined();
    l->m_effect.kind = VALUE_INT32;
    l->m_effect.v32 = effect;
    int32_t items;
    if (!GetCount(b, kBackgroundRecord, &items)) return false;
    for (int32_t k = 0; k < items; ++k) {
      BackgroundElement* e = Layer_AllocBackgroundElement();
      e->m_id = Layer_NewElementId();
      e->m_pData = new BackgroundData();
      Layer_InsertElement(nullptr, l, e);
      BackgroundData& d = *e->m_pData;
      if (!GetFlag(b, &d.visible) || !GetFlag(b, &d.foreground) || !Buffer_ReadS32(b, &d.sprite) ||
          !GetFlag(b, &d.htiled) || !GetFlag(b, &d.vtiled) || !GetFloat(b, &d.xscale) || !GetFloat(b, &d.yscale) ||
          !GetFlag(b, &d.stretch) || !Buffer_ReadS32(b, &d.blend) || !GetFloat(b, &d.alpha) ||
          !GetFloat(b, &d.imageIndex) || !GetFloat(b, &d.imageSpeed) || !Buffer_ReadS32(b, &d.speedType))
        return false;
    }
    if (!GetCount(b, kTilemapRecordMin, &items)) return false;
    for (int32_t k = 0; k < items; ++k) {
      TilemapElement* e = Layer_AllocTilemapElement();
      e->m_id = Layer_NewElementId();
      Layer_InsertElement(nullptr, l, e);
      int32_t w, h, mask;
      e->m_fOwnsName = true;
      if (!Buffer_ReadS32(b, &e->m_tileset) || !GetText(b, &e->m_pName) || !GetFloat(b, &e->m_x) ||
          !GetFloat(b, &e->m_y) || !Buffer_ReadS32(b, &w) || !Buffer_ReadS32(b, &h) || !GetFloat(b, &e->m_frame))
        return false;
      const int64_t cells = Tilemap_CellCount(w, h);
      if (cells < 0 || cells > Buffer_BytesLeft(b) / 4) return false;
      e->m_pCells = Tilemap_NewCells(cells);
      if (cells > 0 && !e->m_pCells) return false;
      e->m_width = w;
      e->m_height = h;
      for (int64_t i = 0; i < cells; ++i) {
        int32_t word;
        if (!Buffer_ReadS32(b, &word)) return false;
        e->m_pCells[i] = static_cast<uint32_t>(word);
      }
      if (!Buffer_ReadS32(b, &mask)) return false;
      e->m_mask = static_cast<uint32_t>(mask);
    }
    if (!GetCount(b, kSpriteRecord, &items)) return false;
    for (int32_t k = 0; k < items; ++k) {
      SpriteElement* e = Layer_AllocSpriteElement();
      e->m_id = Layer_NewElementId();
      Layer_InsertElement(nullptr, l, e);
      if (!Buffer_ReadS32(b, &e->m_sprite) || !GetFloat(b, &e->m_imageSpeed) || !Buffer_ReadS32(b, &e->m_speedType) ||
          !GetFloat(b, &e->m_xscale) || !GetFloat(b, &e->m_yscale) || !GetFloat(b, &e->m_angle) ||
          !Buffer_ReadS32(b, &e->m_blend) || !GetFloat(b, &e->m_alpha) || !GetFloat(b, &e->m_x) ||
          !GetFloat(b, &e->m_y))
        return false;
    }
    if (!GetCount(b, kTileRecord, &items)) return false;
    for (int32_t k = 0; k < items; ++k) {
      TileElement* e = Layer_AllocTileElement();
      e->m_id = Layer_NewElementId();
      Layer_InsertElement(nullptr, l, e);
      if (!GetFlag(b, &e->m_tileVisible) || !Buffer_ReadS32(b, &e->m_sprite) || !GetFloat(b, &e->m_x) ||
          !GetFloat(b, &e->m_y) || !Buffer_ReadS32(b, &e->m_left) || !Buffer_ReadS32(b, &e->m_top) ||
          !GetFloat(b, &e->m_xscale) || !GetFloat(b, &e->m_yscale) || !GetFloat(b, &e->m_stateValue) ||
          !Buffer_ReadS32(b, &e->m_blend) || !GetFloat(b, &e->m_alpha) || !Buffer_ReadS32(b, &e->m_width) ||
          !Buffer_ReadS32(b, &e->m_height))
        return false;
    }
  }
  return true;
}

bool ReadRoom(IBuffer* b, SavedRoom* room, std::unordered_set<int32_t>* ids) {
  if (!Buffer_ReadS32(b, &room->width) || !Buffer_ReadS32(b, &room->height) || !Buffer_ReadS32(b, &room->speed))
    return false;
  for (bool* on : {&room->persistent, &room->viewsEnabled, &room->clearViewBackground, &room->clearDisplayBuffer})
    if (!GetFlag(b, on)) return false;
  for (RoomView& view : room->views)
    if (!ReadView(b, &view)) return false;
  if (!ReadLayers(b, room)) return false;
  int32_t count;
  if (!Buffer_ReadS32(b, &count) || count < 0 || count > Buffer_BytesLeft(b) / kInstanceRecordMin) return false;
  room->instances.resize(static_cast<size_t>(count));
  for (SavedInstance& instance : room->instances)
    if (!ReadInstance(b, &instance, ids)) return false;
  return true;
}

// The whole section, checked: the room count bounded by the data, a copy
// only for a room of the game, the current room's copy present, unique
// instance ids of existing objects, and id counters that new ids can
// follow without running into a saved one or past the largest id.
bool ReadRooms(IBuffer* b, int32_t currentRoom, SavedRooms* out) {
  int32_t count;
  if (!Buffer_ReadS32(b, &count) || count < 0 || count > Buffer_BytesLeft(b) / 4) return false;
  if (!Buffer_ReadS32(b, &out->lastInstanceId) || !Buffer_ReadS32(b, &out->lastTileId)) return false;
  if (out->lastInstanceId < 0 || out->lastInstanceId == INT32_MAX || out->lastTileId < 0 ||
      out->lastTileId == INT32_MAX)
    return false;
  std::unordered_set<int32_t> ids;
  bool currentFound = false;
  for (int32_t index = 0; index < count; ++index) {
    bool hasCopy;
    if (!GetFlag(b, &hasCopy)) return false;
    if (!hasCopy) continue;
    if (!Room_Exists(index)) return false;
    out->rooms.emplace_back();
    out->rooms.back().index = index;
    if (!ReadRoom(b, &out->rooms.back(), &ids)) return false;
    if (index == currentRoom) currentFound = true;
  }
  if (!currentFound) return false;
  for (int32_t id : ids)
    if (id > out->lastInstanceId) return false;
  return true;
}

// --- applying -----------------------------------------------------------------

void ApplySettings(CRoom* room, const SavedRoom& s) {
  if (const CRoom* resource = Room_GetByIndex(s.index)) room->m_pCode = resource->m_pCode;
  room->m_width = s.width;
  room->m_height = s.height;
  room->m_speed = s.speed;
  room->m_persistent = s.persistent;
  room->m_viewsEnabled = s.viewsEnabled;
  room->m_clearViewBackground = s.clearViewBackground;
  room->m_clearDisplayBuffer = s.clearDisplayBuffer;
  for (int32_t n = 0; n < ROOM_VIEW_COUNT; ++n) {
    *room->m_pViews[n] = s.views[n];
    room->m_pViews[n]->m_surface = -1;
    room->m_pViews[n]->m_cameraId = -1;
  }
  room->m_index = s.index;
}

CInstance* MakeInstance(const SavedInstance& s, bool joinObjectLists) {
  auto* instance = new CInstance(s.floats[0], s.floats[1], s.id, s.object, joinObjectLists);
  for (int32_t n = 0; n < kFloatCount; ++n) instance->*kFloatFields[n] = s.floats[n];
  instance->image_blend = static_cast<uint32_t>(s.blend);
  instance->sprite_index = s.sprite;
  instance->mask_index = s.mask;
  for (int32_t n = 0; n < kAlarmCount; ++n) instance->alarm[n] = s.alarms[n];
  instance->m_instFlags = s.flags | INSTFLAG_BBOX_DIRTY;
  // Placed again on the layer of its id, else at its depth.
  instance->layer = s.layer;
  instance->UpdateDefaultTransformFlag();
  if (s.hasPath) *Instance_GetPathState(instance, true) = s.path;
  return instance;
}

// The saved variables of an instance, read again from their place. Struct,
// method and accessor values come without their object and are left out.
void LoadVariables(IBuffer* b, const SavedInstance& s, CInstance* instance) {
  b->Seek(eSeek_Start, static_cast<int32_t>(s.varsAt));
  b->m_AlignmentOffset = s.varsAlignment;
  for (int32_t n = 0; n < s.varCount; ++n) {
    int32_t id = 0;
    Buffer_ReadS32(b, &id);
    ScopedValue value;
    RValue_ReadFromBuffer(&value.v, b);
    const uint32_t kind = RValue_Kind(&value.v);
    if (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) continue;
    instance->SetVariable(id, ARRAY_NO_INDEX, &value.v);
  }
}

void ApplyRooms(IBuffer* b, SavedRooms& saved, int32_t currentRoom) {
  // The instances that go with the game leave the current room first;
  // every copy is torn down (Clean Up events run).
  if (g_pCurrentRoom) Run_CollectPersistentInstances();
  Run_FreeRoomCopies();
  g_pCurrentRoom = nullptr;
  Room_SetLastInstanceId(saved.lastInstanceId);
  Room_SetLastTileId(saved.lastTileId);

  CRoom* currentCopy = nullptr;
  for (SavedRoom& s : saved.rooms) {
    auto* room = new CRoom();
    ApplySettings(room, s);
    Run_SetRoomCopy(s.index, room);
    const bool current = s.index == currentRoom;
    if (current) {
      Run_SetCurrentRoom(room);
      g_CurrentRoom = s.index;
      g_CurrentRoomIndex = s.index;
      currentCopy = room;
    }
    // The layers first, so that the instances find theirs.
    for (RoomLayer* layer : s.layers) {
      Layer_AdoptLayer(room, layer);
      Layer_RaiseRoomDataLayerIdMax(layer->m_id);
      Layer_EnsureScriptInstance(&layer->m_scriptBegin);
      Layer_EnsureScriptInstance(&layer->m_scriptEnd);
    }
    s.layers.clear();
    for (const SavedInstance& si : s.instances) {
      const bool deactivated = (si.flags & INSTFLAG_DEACTIVATED) != 0;
      CInstance* instance = MakeInstance(si, current && !deactivated);
      if (current && !deactivated) {
        room->AddInstance(instance);
      } else {
        GC_AddRoot(instance);
        if (current) {
          InstanceIdMap_Add(instance);
          RoomDeactivated_Add(instance);
        } else {
          instance->m_instFlags |= INSTFLAG_NOT_IN_ROOM;
          room->m_kept.Add(instance);
        }
      }
      LoadVariables(b, si, instance);
    }
  }
  g_GCRoomActive = true;
  Layer_RestoreHeldLayers(currentCopy);
  Layer_InitRoomElements(currentCopy);
  Run_PlacePersistentInstances();
  Layer_StartRoomRuntime(currentCopy);
  CollisionTrees_Rebuild(true);
}

}  // namespace

bool SaveGame_SaveRooms(IBuffer* b) {
  const int32_t count = Room_GetCount();
  Buffer_WriteS32(b, count);
  Buffer_WriteS32(b, Room_GetLastInstanceId());
  Buffer_WriteS32(b, Room_GetLastTileId());
  for (int32_t index = 0; index < count; ++index) {
    CRoom* room = Run_GetRoomCopy(index);
    PutFlag(b, room != nullptr);
    if (room) SaveRoom(b, room);
  }
  return true;
}

bool SaveGame_CheckRooms(IBuffer* b, int32_t currentRoom) {
  SavedRooms saved;
  return ReadRooms(b, currentRoom, &saved);
}

bool SaveGame_LoadRooms(IBuffer* b, int32_t currentRoom) {
  SavedRooms saved;
  if (!ReadRooms(b, currentRoom, &saved)) return false;
  const uint32_t end = b->m_Position;
  const uint32_t endAlignment = b->m_AlignmentOffset;
  ApplyRooms(b, saved, currentRoom);
  // The next section follows the rooms.
  b->Seek(eSeek_Start, static_cast<int32_t>(end));
  b->m_AlignmentOffset = endAlignment;
  return true;
}
