#include "VU_Raveru/Files/Room/Room_Layers.h"

#include <math.h>
#include <string.h>

#include <new>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"

LayerState g_LayerState;

namespace {

constexpr const char* kTag = "VU_Raveru/Files/Room/Room_Layers";

// One pool per record type: records are made in batches (each batch twice
// the last) and never given back to the allocator.
template <typename T>
class LayerPool {
 public:
  explicit LayerPool(int32_t batch) : m_batch(batch) {}
  T* Take() {
    if (m_free.empty()) Refill();
    T* record = m_free.back();
    m_free.pop_back();
    return record;
  }
  void Give(T* record) {
    record->~T();
    new (record) T();
    m_free.push_back(record);
  }
  void Refill() {
    for (int32_t i = 0; i < m_batch; ++i) {
      void* block = MemoryManager::Alloc(sizeof(T), kTag, __LINE__, true);
      if (block) m_free.push_back(new (block) T());
    }
    m_batch *= 2;
  }

 private:
  std::vector<T*> m_free;
  int32_t m_batch;
};

struct Pools {
  LayerPool<RoomLayer> layers{32};
  LayerPool<BackgroundElement> backgrounds{32};
  LayerPool<InstanceElement> instances{256};
  LayerPool<OldTilemapElement> oldTilemaps{32};
  LayerPool<SpriteElement> sprites{64};
  LayerPool<TilemapElement> tilemaps{32};
  LayerPool<ParticleSystemElement> particles{32};
  LayerPool<TileElement> tiles{1024};
  LayerPool<SequenceElement> sequences{32};
  LayerPool<TextElement> texts{32};
  LayerPool<TileBlock> tileBlocks{32};
};

// Made on first use and kept for the run: records stay reachable through it.
Pools& ThePools() {
  static Pools* pools = new Pools();
  return *pools;
}

RoomLayerData& DataOf(CRoom* room) { return room->m_layerData; }

bool IsRoomClass(const RoomLayer* layer) { return layer->m_class == LAYER_CLASS_ROOM; }

bool AsciiEqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// Names, texts and cells inside the game data image are shared and never
// freed; the record says which are its own.
void FreeIfOwned(const void* p, bool owned) {
  if (p != nullptr && owned) MemoryManager::Free(const_cast<void*>(p));
}

char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = strlen(text) + 1;
  auto* copy = static_cast<char*>(MemoryManager::Alloc(n, kTag, __LINE__, false));
  if (copy) memcpy(copy, text, n);
  return copy;
}

// --- instance flags -----------------------------------------------------------

constexpr uint32_t kLayerFlags = INSTFLAG_ON_LAYER | INSTFLAG_COLLISION_SPACE_1 | INSTFLAG_COLLISION_SPACE_2;

void ClearLayerFlags(CInstance* instance) {
  instance->m_instFlags &= ~kLayerFlags;
  instance->layer = -1;
}

bool InDeactivatedList(const CInstance* instance) {
  return instance != nullptr && (instance->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) != 0;
}

bool IsInstanceElement(const LayerElement* e) { return e->m_kind == LAYER_ELEMENT_INSTANCE; }
InstanceElement* AsInstanceElement(LayerElement* e) {
  return IsInstanceElement(e) ? static_cast<InstanceElement*>(e) : nullptr;
}
// An instance element of an instance on the room's active side (unbound
// ones count as active).
bool IsActiveInstanceElement(LayerElement* e) {
  InstanceElement* ie = AsInstanceElement(e);
  return ie != nullptr && !InDeactivatedList(ie->m_pInstance);
}
bool IsDeactivatedInstanceElement(LayerElement* e) {
  InstanceElement* ie = AsInstanceElement(e);
  return ie != nullptr && InDeactivatedList(ie->m_pInstance);
}

// --- element lists ------------------------------------------------------------------

void LinkBefore(RoomLayer* layer, LayerElement* e, LayerElement* before) {
  e->m_pNext = before;
  e->m_pPrev = before ? before->m_pPrev : layer->m_pLast;
  if (e->m_pPrev)
    e->m_pPrev->m_pNext = e;
  else
    layer->m_pFirst = e;
  if (before)
    before->m_pPrev = e;
  else
    layer->m_pLast = e;
  e->m_pLayer = layer;
  ++layer->m_elementCount;
}

void LinkAtEnd(RoomLayer* layer, LayerElement* e) { LinkBefore(layer, e, nullptr); }

// Where an element goes in a layer's list by the element order.
LayerElement* InsertionPoint(const RoomLayer* layer, const LayerElement* e) {
  if (IsRoomClass(layer)) {
    if (IsInstanceElement(e)) return layer->m_pFirst;
    LayerElement* at = layer->m_pFirst;
    while (at && IsActiveInstanceElement(at)) at = at->m_pNext;
    return at;
  }
  LayerElement* at = layer->m_pFirst;
  while (at && at->m_order >= e->m_order) at = at->m_pNext;
  return at;
}

// The element's entries in the room's maps.
void EnterMaps(CRoom* room, LayerElement* e) {
  RoomLayerData& d = DataOf(room);
  d.m_elementIdMap.Insert(e->m_id, e);
  if (InstanceElement* ie = AsInstanceElement(e)) d.m_instanceElementMap.Insert(ie->m_instanceId, ie);
}

void LeaveMaps(CRoom* room, LayerElement* e, bool instanceEntry) {
  RoomLayerData& d = DataOf(room);
  d.m_elementIdMap.Remove(e->m_id);
  if (d.m_pLastElementLookup == e) d.m_pLastElementLookup = nullptr;
  if (instanceEntry)
    if (InstanceElement* ie = AsInstanceElement(e)) {
      InstanceElement** entry = d.m_instanceElementMap.Find(ie->m_instanceId);
      if (entry && *entry == ie) d.m_instanceElementMap.Remove(ie->m_instanceId);
    }
}

// --- layer lists ---------------------------------------------------------------------

bool GoesBefore(const RoomLayer* l, const RoomLayer* q) {
  const bool lRoom = IsRoomClass(l), qRoom = IsRoomClass(q);
  return (!lRoom || qRoom) && (l->m_depth < q->m_depth || (!lRoom && qRoom));
}

void LinkLayerBefore(RoomLayer** first, RoomLayer** last, int32_t* count, RoomLayer* layer, RoomLayer* before) {
  layer->m_pNext = before;
  layer->m_pPrev = before ? before->m_pPrev : *last;
  if (layer->m_pPrev)
    layer->m_pPrev->m_pNext = layer;
  else
    *first = layer;
  if (before)
    before->m_pPrev = layer;
  else
    *last = layer;
  ++*count;
}

void UnlinkLayer(RoomLayer** first, RoomLayer** last, int32_t* count, RoomLayer* layer) {
  if (layer->m_pPrev)
    layer->m_pPrev->m_pNext = layer->m_pNext;
  else
    *first = layer->m_pNext;
  if (layer->m_pNext)
    layer->m_pNext->m_pPrev = layer->m_pPrev;
  else
    *last = layer->m_pPrev;
  layer->m_pNext = layer->m_pPrev = nullptr;
  --*count;
}

void UnlinkRoomLayer(CRoom* room, RoomLayer* layer) {
  RoomLayerData& d = DataOf(room);
  UnlinkLayer(&d.m_pFirst, &d.m_pLast, &d.m_count, layer);
}

void AppendHeld(RoomLayer* layer) {
  LayerState& s = g_LayerState;
  LinkLayerBefore(&s.m_pHeldFirst, &s.m_pHeldLast, &s.m_heldCount, layer, nullptr);
}

// --- element records --------------------------------------------------------------

void FreeEffectInfo(EffectInfo* info) {
  if (info == nullptr) return;
  for (int32_t i = 0; i < info->paramCount; ++i) {
    EffectParam& p = info->params[i];
    if (p.type == 4)
      for (int32_t k = 0; k < p.count; ++k) MemoryManager::Free(static_cast<char**>(p.values)[k]);
    MemoryManager::Free(p.values);
    MemoryManager::Free(p.name);
  }
  MemoryManager::Free(info->params);
  MemoryManager::Free(info->typeName);
  delete info;
}

void FreeTileBlocks(OldTilemapElement* e) {
  for (TileBlock* b = e->m_pFirstBlock; b;) {
    TileBlock* next = b->m_pNext;
    ThePools().tileBlocks.Give(b);
    b = next;
  }
  e->m_pFirstBlock = e->m_pLastBlock = nullptr;
  e->m_blockCount = 0;
}

// Frees what an element owns and gives it back to its pool.
void GiveBack(LayerElement* e) {
  MemoryManager::Free(e->m_pClipRect);
  e->m_pClipRect = nullptr;
  FreeIfOwned(e->m_pName, e->m_fOwnsName);
  e->m_pName = nullptr;
  Pools& p = ThePools();
  switch (e->m_kind & ~LAYER_ELEMENT_PENDING_REMOVAL) {
    case LAYER_ELEMENT_BACKGROUND: {
      auto* b = static_cast<BackgroundElement*>(e);
      delete b->m_pData;
      p.backgrounds.Give(b);
      break;
    }
    case LAYER_ELEMENT_INSTANCE: p.instances.Give(static_cast<InstanceElement*>(e)); break;
    case LAYER_ELEMENT_OLD_TILEMAP: {
      auto* o = static_cast<OldTilemapElement*>(e);
      MemoryManager::Free(o->m_pTileSource);
      FreeTileBlocks(o);
      p.oldTilemaps.Give(o);
      break;
    }
    case LAYER_ELEMENT_SPRITE: p.sprites.Give(static_cast<SpriteElement*>(e)); break;
    case LAYER_ELEMENT_TILEMAP: {
      auto* t = static_cast<TilemapElement*>(e);
      FreeIfOwned(t->m_pCells, !t->m_fCoded);
      p.tilemaps.Give(t);
      break;
    }
    case LAYER_ELEMENT_PARTICLE_SYSTEM: p.particles.Give(static_cast<ParticleSystemElement*>(e)); break;
    case LAYER_ELEMENT_TILE: p.tiles.Give(static_cast<TileElement*>(e)); break;
    case LAYER_ELEMENT_SEQUENCE: p.sequences.Give(static_cast<SequenceElement*>(e)); break;
    case LAYER_ELEMENT_TEXT: {
      auto* t = static_cast<TextElement*>(e);
      FreeIfOwned(t->m_pText, t->m_fOwnsText);
      p.texts.Give(t);
      break;
    }
    default: break;
  }
}

void LeavePending(LayerElement* e) {
  if (!(e->m_kind & LAYER_ELEMENT_PENDING_REMOVAL)) return;
  e->m_kind &= ~LAYER_ELEMENT_PENDING_REMOVAL;
  std::vector<LayerElement*>& pending = g_LayerState.m_pendingRemovals;
  for (size_t i = 0; i < pending.size(); ++i)
    if (pending[i] == e) {
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

void DestroyInstanceById(int32_t id) {
  if (g_LayerState.m_pDestroyInstance) {
    g_LayerState.m_pDestroyInstance(id);
    return;
  }
  CInstance* instance = Instance_FindById(id);
  if (instance && !(instance->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED)))
    instance->DestroyWithEvents();
}

// The layer leaves the room's list and map, is released and pooled.
void DropLayer(CRoom* room, RoomLayer* layer) {
  UnlinkRoomLayer(room, layer);
  DataOf(room).m_layerIdMap.Remove(layer->m_id);
  Layer_ReleaseLayer(layer);
}

void DestroyIfEmptyRuntime(CRoom* room, RoomLayer* layer) {
  if (layer && layer->m_runtimeCreated && layer->m_elementCount == 0) Layer_Destroy(room, layer->m_id);
}

// Binds an instance element to its instance on a layer.
void Bind(InstanceElement* e, RoomLayer* layer, CInstance* instance) {
  e->m_pInstance = instance;
  e->m_instanceId = instance->i_id;
  Layer_SetInstanceFlags(instance, layer);
  instance->layer = layer->m_id;
  instance->depth = static_cast<float>(layer->m_depth);
  e->m_runtimeReady = true;
}

// Merges a layer into another of the same depth (its elements move over
// and it goes).
void MergeInto(CRoom* room, RoomLayer* layer, RoomLayer* target) {
  std::vector<LayerElement*> active, other, deactivated, leading, rest;
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
    if (IsDeactivatedInstanceElement(e))
      deactivated.push_back(e);
    else if (IsInstanceElement(e))
      active.push_back(e);
    else
      other.push_back(e);
  }
  LayerElement* e = target->m_pFirst;
  for (; e && IsActiveInstanceElement(e); e = e->m_pNext) leading.push_back(e);
  for (; e; e = e->m_pNext) rest.push_back(e);
  std::vector<LayerElement*> order = active;
  order.insert(order.end(), leading.begin(), leading.end());
  order.insert(order.end(), other.begin(), other.end());
  bool placed = false;
  for (LayerElement* r : rest) {
    if (!placed && IsDeactivatedInstanceElement(r)) {
      order.insert(order.end(), deactivated.begin(), deactivated.end());
      placed = true;
    }
    order.push_back(r);
  }
  if (!placed) order.insert(order.end(), deactivated.begin(), deactivated.end());

  target->m_pFirst = target->m_pLast = nullptr;
  target->m_elementCount = 0;
  for (LayerElement* m : order) {
    LinkAtEnd(target, m);
    if (InstanceElement* ie = AsInstanceElement(m))
      if (ie->m_pInstance) ie->m_pInstance->layer = target->m_id;
  }
  layer->m_pFirst = layer->m_pLast = nullptr;
  layer->m_elementCount = 0;
  DropLayer(room, layer);
}

void MoveLayerBefore(CRoom* room, RoomLayer* layer, RoomLayer* before) {
  RoomLayerData& d = DataOf(room);
  UnlinkLayer(&d.m_pFirst, &d.m_pLast, &d.m_count, layer);
  LinkLayerBefore(&d.m_pFirst, &d.m_pLast, &d.m_count, layer, before);
}

bool NamesScript(const RValue* value) {
  const uint32_t kind = RValue_Kind(value);
  if (kind == VALUE_OBJECT) return FunctionValue_IsCallable(value);
  if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET || kind == VALUE_STRING || kind == VALUE_ARRAY) return false;
  return RValue_ToInt32(value) >= 0;
}

bool NeedsProxy(const RValue* value) {
  const uint32_t kind = RValue_Kind(value);
  return kind == VALUE_OBJECT || kind == VALUE_ARRAY;
}

void SetScript(RoomLayer* layer, RValue* slot, const RValue* value, const char* name) {
  if (!layer || !RValue_CheckScriptRef(value, name)) return;
  Layer_StoreValue(layer, slot, value);
}

// The element's run-time objects are those of the subsystems that exist:
// instances and legacy tile blocks. Particle systems and sequences get
// theirs with their subsystems.
void BuildTileBlocks(OldTilemapElement* e) {
  if (e->m_pTileSource == nullptr) return;
  int32_t count;
  memcpy(&count, e->m_pTileSource, sizeof count);
  FreeTileBlocks(e);
  for (int32_t i = 0; i < count; ++i) {
    if (i % TILE_BLOCK_TILES == 0) {
      TileBlock* b = ThePools().tileBlocks.Take();
      b->m_pPrev = e->m_pLastBlock;
      if (e->m_pLastBlock)
        e->m_pLastBlock->m_pNext = b;
      else
        e->m_pFirstBlock = b;
      e->m_pLastBlock = b;
      ++e->m_blockCount;
    }
    const uint8_t* r = e->m_pTileSource + 4 + static_cast<size_t>(i) * LEGACY_TILE_RECORD_SIZE;
    LegacyTile& t = e->m_pLastBlock->tiles[i % TILE_BLOCK_TILES];
    int32_t words[7];
    memcpy(words, r, sizeof words);
    t.x = static_cast<float>(words[0]);
    t.y = static_cast<float>(words[1]);
    t.sprite = words[2];
    t.left = words[3];
    t.top = words[4];
    t.width = words[5];
    t.height = words[6];
    memcpy(&t.xscale, r + 36, 4);
    memcpy(&t.yscale, r + 40, 4);
    uint32_t colour;
    memcpy(&colour, r + 44, 4);
    t.blend = colour & 0xFFFFFF;
    t.alpha = static_cast<float>(colour >> 24) / 255.0f;
    t.visible = true;
    e->m_pLastBlock->used = i % TILE_BLOCK_TILES + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Layer_GCProxy

Layer_GCProxy::Layer_GCProxy(RoomLayer* layer) : XevObjectBase(0, VALUE_UNSET), m_pLayer(layer) {
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_CONTAINER;
  GC_AddRoot(this);
}

bool Layer_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  if (m_pLayer) {
    RValue_MarkForGC(&m_pLayer->m_scriptBegin, this);
    RValue_MarkForGC(&m_pLayer->m_scriptEnd, this);
    RValue_MarkForGC(&m_pLayer->m_effect, this);
  }
  return true;
}

void Layer_GCProxy::Free(bool keepMap) {
  ReleaseVariables(keepMap, nullptr);
  delete this;
}

void Layer_GCProxy::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

// ---------------------------------------------------------------------------
// Pools and ids

void Layer_InitPools() {
  LayerState& s = g_LayerState;
  if (s.m_fPoolsMade) return;
  ThePools();
  s.m_fPoolsMade = true;
  s.m_tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
  if (s.m_pScriptInstance) {
    GC_RemoveRoot(s.m_pScriptInstance);
    s.m_pScriptInstance = nullptr;
  }
}

BackgroundElement* Layer_AllocBackgroundElement() { return ThePools().backgrounds.Take(); }
InstanceElement* Layer_AllocInstanceElement() { return ThePools().instances.Take(); }
TileBlock* Layer_AllocTileBlock() { return ThePools().tileBlocks.Take(); }
OldTilemapElement* Layer_AllocOldTilemapElement() { return ThePools().oldTilemaps.Take(); }
SpriteElement* Layer_AllocSpriteElement() { return ThePools().sprites.Take(); }
TilemapElement* Layer_AllocTilemapElement() { return ThePools().tilemaps.Take(); }
ParticleSystemElement* Layer_AllocParticleSystemElement() { return ThePools().particles.Take(); }
TileElement* Layer_AllocTileElement() { return ThePools().tiles.Take(); }
SequenceElement* Layer_AllocSequenceElement() { return ThePools().sequences.Take(); }
TextElement* Layer_AllocTextElement() { return ThePools().texts.Take(); }
RoomLayer* Layer_AllocLayer() { return ThePools().layers.Take(); }
void Layer_FreeElement(LayerElement* element) {
  if (element) GiveBack(element);
}

int32_t Layer_NewLayerId() {
  LayerState& s = g_LayerState;
  if (s.m_roomDataLayerIdMax > s.m_lastLayerId) s.m_lastLayerId = s.m_roomDataLayerIdMax;
  return ++s.m_lastLayerId;
}

void Layer_RaiseRoomDataLayerIdMax(int32_t id) {
  if (id > g_LayerState.m_roomDataLayerIdMax) g_LayerState.m_roomDataLayerIdMax = id;
}

int32_t Layer_NewElementId() { return g_LayerState.m_nextElementId++; }

// ---------------------------------------------------------------------------
// Layers

void Layer_InsertLayer(CRoom* room, RoomLayer* layer) {
  if (!room || !layer) return;
  RoomLayerData& d = DataOf(room);
  RoomLayer* q = d.m_pFirst;
  while (q && !GoesBefore(layer, q)) q = q->m_pNext;
  LinkLayerBefore(&d.m_pFirst, &d.m_pLast, &d.m_count, layer, q);
  d.m_layerIdMap.Insert(layer->m_id, layer);
}

RoomLayer* Layer_Create(CRoom* room, int32_t depth, const char* name, int32_t layerClass) {
  Layer_InitPools();
  RoomLayer* layer = Layer_AllocLayer();
  layer->m_id = Layer_NewLayerId();
  layer->m_depth = depth;
  layer->m_pName = CopyText(name);
  layer->m_fOwnsName = layer->m_pName != nullptr;
  layer->m_class = layerClass;
  Layer_InsertLayer(room, layer);
  return layer;
}

RoomLayer* Layer_CreateAtDepth(CRoom* room, int32_t depth) {
  RoomLayer* layer = Layer_Create(nullptr, depth, nullptr, LAYER_CLASS_ROOM);
  layer->m_runtimeCreated = true;
  Layer_InsertLayer(room, layer);
  return layer;
}

void Layer_ReleaseLayer(RoomLayer* layer) {
  if (!layer) return;
  FreeIfOwned(layer->m_pName, layer->m_fOwnsName);
  layer->m_pName = nullptr;
  FreeEffectInfo(layer->m_pEffectInfo);
  layer->m_pEffectInfo = nullptr;
  RValue_Release(&layer->m_scriptBegin);
  RValue_Release(&layer->m_scriptEnd);
  RValue_Release(&layer->m_effect);
  if (Layer_GCProxy* proxy = layer->m_pProxy) {
    proxy->m_pLayer = nullptr;
    GC_RemoveRoot(proxy);
    layer->m_pProxy = nullptr;
  }
  // Elements still listed go with it.
  while (LayerElement* e = layer->m_pFirst) {
    Layer_UnlinkElement(e);
    GiveBack(e);
  }
  ThePools().layers.Give(layer);
}

void Layer_Destroy(CRoom* room, int32_t id) {
  RoomLayer* layer = Layer_FindById(room, id);
  if (!layer || layer->m_beingDestroyed) return;
  layer->m_beingDestroyed = true;
  while (LayerElement* e = layer->m_pFirst) Layer_RemoveElement(room, layer, e, true, true);
  // The destroy events ran: the layer may have left the room meanwhile.
  if (Layer_FindById(room, id) == layer) DropLayer(room, layer);
}

RoomLayer* Layer_FindById(CRoom* room, int32_t id) {
  if (!room) return nullptr;
  RoomLayer** found = DataOf(room).m_layerIdMap.Find(id);
  return found ? *found : nullptr;
}

RoomLayer* Layer_FindByName(CRoom* room, const char* name) {
  if (!room || !name) return nullptr;
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext)
    if (l->m_pName && AsciiEqualNoCase(l->m_pName, name)) return l;
  return nullptr;
}

RoomLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool onlyRuntimeCreated) {
  if (!room) return nullptr;
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext) {
    if (l->m_depth > depth) return nullptr;
    if (l->m_depth == depth && (!onlyRuntimeCreated || l->m_runtimeCreated)) return l;
  }
  return nullptr;
}

void Layer_ChangeDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool mergeAllowed) {
  if (!room || !layer || layer->m_depth == depth) return;
  const int32_t old = layer->m_depth;
  layer->m_depth = depth;
  const bool merge = mergeAllowed && layer->m_runtimeCreated;
  auto mergeTarget = [&](RoomLayer* q) { return merge && q->m_runtimeCreated && q->m_depth == depth; };
  if (depth < old) {
    RoomLayer* p = layer->m_pPrev;
    for (; p && p->m_depth >= depth && p->m_class == layer->m_class; p = p->m_pPrev)
      if (mergeTarget(p)) return MergeInto(room, layer, p);
    if (!p) {
      if (DataOf(room).m_pFirst != layer) MoveLayerBefore(room, layer, DataOf(room).m_pFirst);
    } else if (layer->m_pPrev != p) {
      MoveLayerBefore(room, layer, p->m_pNext);
    }
    return;
  }
  RoomLayer* n = layer->m_pNext;
  for (; n && n->m_depth <= depth && n->m_class == layer->m_class; n = n->m_pNext)
    if (mergeTarget(n)) return MergeInto(room, layer, n);
  if (n != layer->m_pNext) MoveLayerBefore(room, layer, n);
}

CRoom* Layer_GetTargetRoom() {
  const int32_t index = g_LayerState.m_targetRoom;
  CRoom* current = Run_GetCurrentRoom();
  if (index == -1) return current;
  if (CRoom* running = Room_GetRunningCopy(index)) return running;
  if (CRoom* asset = Room_GetByIndex(index)) return asset;
  return current;
}

bool Layer_TargetIsCurrentRoom(CRoom* room) { return room != nullptr && room == Run_GetCurrentRoom(); }

// --- scripts ---------------------------------------------------------------------

void Layer_StoreValue(RoomLayer* layer, RValue* slot, const RValue* value) {
  if (NeedsProxy(value) && layer->m_pProxy == nullptr) layer->m_pProxy = new Layer_GCProxy(layer);
  Layer_GCProxy* proxy = layer->m_pProxy;
  if (proxy) GC_PushRoot(proxy);
  RValue_Assign(slot, value);
  if (proxy) {
    if (RValue_Kind(slot) == VALUE_OBJECT) GC_WriteBarrier(proxy, slot->pObj);
    GC_PopRoots(1);
  }
}

void Layer_SetScriptBegin(RoomLayer* layer, const RValue* value) {
  SetScript(layer, layer ? &layer->m_scriptBegin : nullptr, value, "layer_script_begin");
}

void Layer_SetScriptEnd(RoomLayer* layer, const RValue* value) {
  SetScript(layer, layer ? &layer->m_scriptEnd : nullptr, value, "layer_script_end");
}

bool Layer_HasRunnableScriptBegin(const RoomLayer* layer) { return layer && NamesScript(&layer->m_scriptBegin); }
bool Layer_HasRunnableScriptEnd(const RoomLayer* layer) { return layer && NamesScript(&layer->m_scriptEnd); }

void Layer_EnsureScriptInstance(const RValue* value) {
  if (g_LayerState.m_pScriptInstance || !NamesScript(value)) return;
  auto* instance = new CInstance(0.0f, 0.0f, 0, g_InternalObjectIndex, false);
  GC_AddRoot(instance);
  g_LayerState.m_pScriptInstance = instance;
}

// ---------------------------------------------------------------------------
// Elements

void Layer_UnlinkElement(LayerElement* e) {
  RoomLayer* layer = e->m_pLayer;
  if (!layer) return;
  if (e->m_pPrev)
    e->m_pPrev->m_pNext = e->m_pNext;
  else
    layer->m_pFirst = e->m_pNext;
  if (e->m_pNext)
    e->m_pNext->m_pPrev = e->m_pPrev;
  else
    layer->m_pLast = e->m_pPrev;
  e->m_pNext = e->m_pPrev = nullptr;
  --layer->m_elementCount;
}

void Layer_InsertElement(CRoom* room, RoomLayer* layer, LayerElement* element) {
  if (!layer || !element) return;
  LinkBefore(layer, element, InsertionPoint(layer, element));
  if (room) EnterMaps(room, element);
}

int32_t Layer_AddElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool initRuntime) {
  if (!room || !layer || !element) return -1;
  element->m_id = Layer_NewElementId();
  Layer_InsertElement(room, layer, element);
  if (initRuntime) Layer_InitElementRuntime(room, layer, element);
  return element->m_id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* element, bool initRuntime,
                                bool runtimeLayer) {
  if (!room || !element) return -1;
  RoomLayer* layer = Layer_FindAtDepth(room, depth, runtimeLayer);
  if (!layer) {
    if (!runtimeLayer) return -1;
    layer = Layer_CreateAtDepth(room, depth);
  }
  return Layer_AddElement(room, layer, element, initRuntime);
}

LayerElement* Layer_FindElementById(CRoom* room, int32_t id, RoomLayer** layer) {
  if (layer) *layer = nullptr;
  if (!room) return nullptr;
  RoomLayerData& d = DataOf(room);
  LayerElement* e = d.m_pLastElementLookup;
  if (!e || e->m_id != id) {
    LayerElement** found = d.m_elementIdMap.Find(id);
    e = found ? *found : nullptr;
    d.m_pLastElementLookup = e;
  }
  if (e && layer) *layer = e->m_pLayer;
  return e;
}

void Layer_RemoveElement(CRoom* room, RoomLayer* layer, LayerElement* e, bool destroyInstance, bool leavePending) {
  if (!e) return;
  if (leavePending) LeavePending(e);
  const uint32_t kind = e->m_kind & ~LAYER_ELEMENT_PENDING_REMOVAL;
  if (kind < LAYER_ELEMENT_BACKGROUND || kind > LAYER_ELEMENT_TEXT) {
    Error_Report("Trying to remove layer element of unknown type: %d\n", static_cast<int32_t>(e->m_kind));
    return;
  }
  if (room) {
    RoomLayerData& d = DataOf(room);
    d.m_elementIdMap.Remove(e->m_id);
    if (d.m_pLastElementLookup == e) d.m_pLastElementLookup = nullptr;
  }
  Layer_ReleaseElementRuntime(room, e);
  int32_t destroyId = -1;
  if (kind == LAYER_ELEMENT_INSTANCE) {
    auto* ie = static_cast<InstanceElement*>(e);
    if (room) {
      InstanceElement** entry = DataOf(room).m_instanceElementMap.Find(ie->m_instanceId);
      if (entry && *entry == ie) DataOf(room).m_instanceElementMap.Remove(ie->m_instanceId);
    }
    if (ie->m_pInstance) ClearLayerFlags(ie->m_pInstance);
    if (destroyInstance && ie->m_instanceId != LAYER_INSTANCE_ID_NONE) destroyId = ie->m_instanceId;
  }
  if (e->m_pLayer) Layer_UnlinkElement(e);
  (void)layer;
  GiveBack(e);
  // Last: the destroy event may change the layers.
  if (destroyId != -1) DestroyInstanceById(destroyId);
}

void Layer_DestroyElementPtr(CRoom* room, LayerElement* element, bool destroyEmptyRuntimeLayer, bool destroyInstance,
                             bool leavePending) {
  if (!room || !element) return;
  RoomLayer* layer = element->m_pLayer;
  const int32_t layerId = layer ? layer->m_id : -1;
  Layer_RemoveElement(room, layer, element, destroyInstance, leavePending);
  if (destroyEmptyRuntimeLayer) DestroyIfEmptyRuntime(room, Layer_FindById(room, layerId));
}

void Layer_DestroyElement(CRoom* room, int32_t id, bool destroyEmptyRuntimeLayer, bool destroyInstance,
                          bool leavePending) {
  LayerElement* e = Layer_FindElementById(room, id, nullptr);
  if (e) Layer_DestroyElementPtr(room, e, destroyEmptyRuntimeLayer, destroyInstance, leavePending);
}

void Layer_RequestElementRemoval(CRoom* room, LayerElement* element) {
  if (!room || !element) return;
  if (!Layer_TargetIsCurrentRoom(room)) {
    Layer_DestroyElementPtr(room, element, true, false, true);
    return;
  }
  if (element->m_kind & LAYER_ELEMENT_PENDING_REMOVAL) return;
  element->m_kind |= LAYER_ELEMENT_PENDING_REMOVAL;
  g_LayerState.m_pendingRemovals.push_back(element);
}

void Layer_ProcessPendingRemovals() {
  std::vector<LayerElement*> pending;
  pending.swap(g_LayerState.m_pendingRemovals);
  CRoom* room = Run_GetCurrentRoom();
  for (LayerElement* e : pending) {
    e->m_kind &= ~LAYER_ELEMENT_PENDING_REMOVAL;
    // Elements of a room that is no longer current are removed from it
    // when that room's layers are cleared.
    if (room) Layer_DestroyElementPtr(room, e, true, false, false);
  }
}

void Layer_InitElementRuntime(CRoom* room, RoomLayer* layer, LayerElement* e) {
  if (!e || e->m_runtimeReady) return;
  if (e->m_kind < LAYER_ELEMENT_BACKGROUND || e->m_kind > LAYER_ELEMENT_TEXT) return;
  e->m_runtimeReady = true;
  if (e->m_kind == LAYER_ELEMENT_INSTANCE) {
    auto* ie = static_cast<InstanceElement*>(e);
    CInstance* instance = InstanceIdMap_Find(ie->m_instanceId);
    if (!instance || !layer) {
      ie->m_runtimeReady = false;
      return;
    }
    if (room && (instance->m_instFlags & INSTFLAG_ON_LAYER)) {
      InstanceElement** previous = DataOf(room).m_instanceElementMap.Find(ie->m_instanceId);
      if (previous && *previous != ie) {
        InstanceElement* old = *previous;
        LeaveMaps(room, old, true);
        Layer_UnlinkElement(old);
        GiveBack(old);
      }
    }
    if (room) DataOf(room).m_instanceElementMap.Insert(ie->m_instanceId, ie);
    Bind(ie, layer, instance);
  } else if (e->m_kind == LAYER_ELEMENT_OLD_TILEMAP) {
    BuildTileBlocks(static_cast<OldTilemapElement*>(e));
  }
}

void Layer_ReleaseElementRuntime(CRoom*, LayerElement* e) {
  if (!e || !e->m_runtimeReady) return;
  e->m_runtimeReady = false;
  const uint32_t kind = e->m_kind & ~LAYER_ELEMENT_PENDING_REMOVAL;
  if (kind == LAYER_ELEMENT_INSTANCE) {
    auto* ie = static_cast<InstanceElement*>(e);
    if (ie->m_pInstance) ClearLayerFlags(ie->m_pInstance);
    ie->m_pInstance = nullptr;
  } else if (kind == LAYER_ELEMENT_OLD_TILEMAP) {
    FreeTileBlocks(static_cast<OldTilemapElement*>(e));
  }
}

// ---------------------------------------------------------------------------
// Instances

void Layer_SetInstanceFlags(CInstance* instance, const RoomLayer* layer) {
  instance->m_instFlags &= ~kLayerFlags;
  instance->m_instFlags |= INSTFLAG_ON_LAYER;
  if (!IsRoomClass(layer)) instance->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
  if (layer->m_class == LAYER_CLASS_SCREEN_UI) instance->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
}

void Layer_PlaceInstance(CRoom* room, CInstance* instance) {
  if (!room || !instance || (instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayer* target = Layer_FindById(room, instance->layer);
  if (!target) {
    const auto d = static_cast<int32_t>(instance->depth);
    for (RoomLayer* l = DataOf(room).m_pFirst; l && l->m_depth <= d; l = l->m_pNext)
      if (l->m_runtimeCreated && l->m_depth == d) {
        target = l;
        break;
      }
    if (!target) target = Layer_CreateAtDepth(room, d);
  }
  Layer_AddInstance(room, target, instance, 0);
}

void Layer_AddInstance(CRoom* room, RoomLayer* layer, CInstance* instance, int32_t order) {
  if (!room || !layer || !instance || (instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayerData& d = DataOf(room);
  InstanceElement** found = d.m_instanceElementMap.Find(instance->i_id);
  InstanceElement* e = found ? *found : nullptr;
  if (e && e->m_pInstance) {
    Error_ReportWarning("Attempting to add instance %d multiple times to a layer\n", instance->i_id);
    return;
  }
  const bool fresh = e == nullptr;
  if (fresh) {
    Layer_InitPools();
    e = Layer_AllocInstanceElement();
    e->m_id = Layer_NewElementId();
    e->m_instanceId = instance->i_id;
    e->m_order = order;
  }
  RoomLayer* home = fresh ? layer : (e->m_pLayer ? e->m_pLayer : layer);
  e->m_pInstance = instance;
  Layer_SetInstanceFlags(instance, home);
  instance->layer = home->m_id;
  instance->depth = static_cast<float>(home->m_depth);
  e->m_runtimeReady = true;
  if (fresh) {
    if (InDeactivatedList(instance)) {
      LinkAtEnd(layer, e);
      EnterMaps(room, e);
    } else {
      Layer_InsertElement(room, layer, e);
    }
  } else if (!e->m_pLayer) {
    Layer_InsertElement(room, layer, e);
  } else if (InDeactivatedList(instance) && IsRoomClass(e->m_pLayer)) {
    Layer_UnlinkElement(e);
    LinkAtEnd(home, e);
  }
}

void Layer_RemoveInstance(CRoom* room, CInstance* instance) {
  if (!instance || !(instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayer* layer = Layer_FindById(room, instance->layer);
  if (!layer) {
    ClearLayerFlags(instance);
    return;
  }
  InstanceElement** found = DataOf(room).m_instanceElementMap.Find(instance->i_id);
  InstanceElement* e = found ? *found : nullptr;
  if (!e || !e->m_pLayer) return;
  if (e->m_pLayer != layer) {
    Error_ReportWarning("Layer system integrity compromised, instance %d not on layer %d\n", instance->i_id,
                        instance->layer);
    return;
  }
  LeaveMaps(room, e, true);
  Layer_UnlinkElement(e);
  GiveBack(e);
  ClearLayerFlags(instance);
  DestroyIfEmptyRuntime(room, layer);
}

void Layer_LeaveElement(CRoom* room, CInstance* instance) {
  if (!room || !instance || !(instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayer* layer = Layer_FindById(room, instance->layer);
  if (layer && !IsRoomClass(layer)) return;
  const int32_t id = instance->layer;
  Layer_RemoveInstance(room, instance);
  instance->layer = id;
}

void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance) {
  if (!room || !instance || !(instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayer* layer = Layer_FindById(room, instance->layer);
  if (!layer) return;
  const auto d = static_cast<int32_t>(instance->depth);
  if (layer->m_depth == d) return;
  if (fabsf(instance->depth - static_cast<float>(layer->m_depth)) < 20.0f && layer->m_runtimeCreated &&
      layer->m_elementCount == 1) {
    InstanceElement* only = AsInstanceElement(layer->m_pFirst);
    if (only && only->m_pInstance == instance) Layer_ChangeDepth(room, layer, d, true);
    return;
  }
  const float depth = instance->depth;
  Layer_RemoveInstance(room, instance);
  instance->layer = -1;
  instance->depth = depth;
  Layer_PlaceInstance(room, instance);
}

void Layer_ReorderInstanceElement(CRoom* room, CInstance* instance) {
  if (!room || !instance || !(instance->m_instFlags & INSTFLAG_ON_LAYER)) return;
  RoomLayer* layer = Layer_FindById(room, instance->layer);
  if (!layer || !IsRoomClass(layer)) return;
  InstanceElement** found = DataOf(room).m_instanceElementMap.Find(instance->i_id);
  InstanceElement* e = found ? *found : nullptr;
  if (!e || !e->m_pLayer) return;
  RoomLayer* home = e->m_pLayer;
  Layer_UnlinkElement(e);
  if (instance->m_instFlags & INSTFLAG_DEACTIVATED)
    LinkAtEnd(home, e);
  else
    LinkBefore(home, e, home->m_pFirst);
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
  if (!room) return -1;
  InstanceElement** found = DataOf(room).m_instanceElementMap.Find(instanceId);
  return found && (*found)->m_pLayer ? (*found)->m_pLayer->m_id : -1;
}

void Layer_ProcessDepthChanges() {
  CRoom* room = Run_GetCurrentRoom();
  // An instance may be queued again while the list is worked off.
  std::vector<CInstance*> queued;
  for (int32_t i = 0; i < DepthChange_Count(); ++i) queued.push_back(DepthChange_Get(i));
  DepthChange_Clear();
  for (CInstance* instance : queued) Layer_UpdateInstanceDepth(room, instance);
}

// ---------------------------------------------------------------------------
// Rooms

void Layer_AdoptLayer(CRoom* room, RoomLayer* layer) {
  if (!room || !layer) return;
  Layer_InsertLayer(room, layer);
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) EnterMaps(room, e);
}

void Layer_RestoreHeldLayers(CRoom* room) {
  if (!room) return;
  LayerState& s = g_LayerState;
  while (RoomLayer* layer = s.m_pHeldLast) {
    UnlinkLayer(&s.m_pHeldFirst, &s.m_pHeldLast, &s.m_heldCount, layer);
    Layer_AdoptLayer(room, layer);
  }
}

void Layer_InitRoomElements(CRoom* room) {
  if (!room) return;
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext)
    for (LayerElement* e = l->m_pFirst; e;) {
      // Binding may remove another element of the same instance.
      LayerElement* next = e->m_pNext;
      Layer_InitElementRuntime(room, l, e);
      e = next;
    }
}

void Layer_StartRoomRuntime(CRoom* room) {
  if (!room) return;
  Layer_InitRoomElements(room);
  InstanceSet unplaced;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext)
    if (!(i->m_instFlags & INSTFLAG_ON_LAYER)) unplaced.Add(i);
  const InstanceSet& deactivated = RoomDeactivated_List();
  for (int32_t k = 0; k < deactivated.m_count; ++k)
    if (!(deactivated.m_pItems[k]->m_instFlags & INSTFLAG_ON_LAYER)) unplaced.Add(deactivated.m_pItems[k]);
  for (int32_t k = 0; k < unplaced.m_count; ++k) Layer_PlaceInstance(room, unplaced.m_pItems[k]);
  // Elements of instances that do not exist go.
  std::vector<int32_t> unbound;
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext)
    for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext)
      if (InstanceElement* ie = AsInstanceElement(e); ie && !ie->m_pInstance) unbound.push_back(e->m_id);
  for (int32_t id : unbound) Layer_DestroyElement(room, id, true, false, true);
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext) {
    if (!IsRoomClass(l)) continue;
    for (LayerElement* e = l->m_pLast; e;) {
      LayerElement* prev = e->m_pPrev;
      InstanceElement* ie = AsInstanceElement(e);
      if (ie && ie->m_pInstance && (ie->m_pInstance->m_instFlags & INSTFLAG_DEACTIVATED) && e != l->m_pLast) {
        Layer_UnlinkElement(e);
        LinkAtEnd(l, e);
      }
      e = prev;
    }
  }
}

void Layer_EndRoomRuntime(CRoom* room) {
  if (room)
    for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext)
      if (IsRoomClass(l))
        for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext) Layer_ReleaseElementRuntime(room, e);
  // The collector frees the layer-script instance.
  if (CInstance* script = g_LayerState.m_pScriptInstance) {
    GC_RemoveRoot(script);
    g_LayerState.m_pScriptInstance = nullptr;
  }
}

void Layer_HoldNonRoomLayers(CRoom* room) {
  if (!room) return;
  RoomLayerData& d = DataOf(room);
  for (RoomLayer* l = d.m_pFirst; l;) {
    RoomLayer* next = l->m_pNext;
    if (!IsRoomClass(l)) {
      UnlinkRoomLayer(room, l);
      d.m_layerIdMap.Remove(l->m_id);
      for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext) LeaveMaps(room, e, true);
      AppendHeld(l);
    }
    l = next;
  }
}

namespace {

// Every layer leaves the room: Room layers (all of them when asked) are
// emptied and pooled, the others held.
void ClearLayers(CRoom* room, bool all) {
  RoomLayerData& d = DataOf(room);
  for (RoomLayer* l = d.m_pFirst; l;) {
    RoomLayer* next = l->m_pNext;
    UnlinkRoomLayer(room, l);
    if (all || IsRoomClass(l)) {
      while (LayerElement* e = l->m_pFirst) Layer_RemoveElement(room, l, e, false, true);
      Layer_ReleaseLayer(l);
    } else {
      for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext) LeaveMaps(room, e, true);
      AppendHeld(l);
    }
    l = next;
  }
  d.m_layerIdMap.Clear();
  d.m_elementIdMap.Clear();
  d.m_instanceElementMap.Clear();
  d.m_pLastElementLookup = nullptr;
  d.m_effectLayers.clear();
}

}  // namespace

void Layer_ClearRoom(CRoom* room) {
  if (room) ClearLayers(room, false);
}

void Layer_FreeRoom(CRoom* room) {
  if (room) ClearLayers(room, true);
}

void Layer_ResetHeldLayers() {
  LayerState& s = g_LayerState;
  while (RoomLayer* layer = s.m_pHeldFirst) {
    UnlinkLayer(&s.m_pHeldFirst, &s.m_pHeldLast, &s.m_heldCount, layer);
    while (LayerElement* e = layer->m_pFirst) {
      LeavePending(e);
      Layer_ReleaseElementRuntime(nullptr, e);
      if (InstanceElement* ie = AsInstanceElement(e); ie && ie->m_pInstance) ClearLayerFlags(ie->m_pInstance);
      Layer_UnlinkElement(e);
      GiveBack(e);
    }
    Layer_ReleaseLayer(layer);
  }
}

void Room_AddEffectLayer(CRoom* room, int32_t id) {
  if (!room) return;
  std::vector<int32_t>& list = DataOf(room).m_effectLayers;
  for (int32_t present : list)
    if (present == id) return;
  list.push_back(id);
}

void Room_ClearEffectLayers(CRoom* room) {
  if (room) DataOf(room).m_effectLayers.clear();
}

// ---------------------------------------------------------------------------
// The room's step

namespace {

int32_t SpriteFrames(int32_t sprite) {
  SpriteCollisionInfo info;
  return Sprite_GetCollisionInfo(sprite, &info) ? info.frameCount : 0;
}

// An index at or past the count loses one count; a negative one gains one.
float WrapOnce(float index, int32_t count) {
  if (count <= 0) return index;
  if (index >= static_cast<float>(count)) index -= static_cast<float>(count);
  if (index < 0.0f) index += static_cast<float>(count);
  return index;
}

}  // namespace

void Layer_UpdateRoom(CRoom* room) {
  if (!room) return;
  const double fps = g_GameClock.GetFPS();
  for (RoomLayer* l = DataOf(room).m_pFirst; l; l = l->m_pNext) {
    l->m_x += l->m_hspeed;
    l->m_y += l->m_vspeed;
    for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext) {
      if (e->m_kind == LAYER_ELEMENT_TILEMAP) {
        auto* t = static_cast<TilemapElement*>(e);
        int32_t frames = 0;
        int64_t length = 0;
        if (!g_LayerState.m_pTilesetAnimation || !g_LayerState.m_pTilesetAnimation(t->m_tileset, &frames, &length))
          continue;
        if (frames <= 0 || length <= 0 || fps <= 0.0) continue;
        t->m_frame = fmodf(t->m_frame + static_cast<float>(1000000.0 / static_cast<double>(length) / fps),
                           static_cast<float>(frames));
      } else if (e->m_kind == LAYER_ELEMENT_SPRITE) {
        auto* s = static_cast<SpriteElement*>(e);
        const CSprite* sprite = Sprite_Get(s->m_sprite);
        if (!sprite || fps == 0.0) continue;
        const double per = sprite->frame_type == 1 ? 1.0 : fps;
        s->m_imageIndex += static_cast<float>(sprite->frame_speed / per) * s->m_imageSpeed;
        s->m_imageIndex = WrapOnce(s->m_imageIndex, SpriteFrames(s->m_sprite));
      } else if (e->m_kind == LAYER_ELEMENT_BACKGROUND) {
        BackgroundData* b = static_cast<BackgroundElement*>(e)->m_pData;
        if (!b || fps == 0.0) continue;
        b->imageIndex += b->speedType == 1 ? b->imageSpeed : static_cast<float>(b->imageSpeed / fps);
        b->imageIndex = WrapOnce(b->imageIndex, SpriteFrames(b->sprite));
      }
    }
  }
}

void Layer_InstallRunHooks() {
  g_RunHooks.RoomStep = [] { Layer_UpdateRoom(Run_GetCurrentRoom()); };
  g_RunHooks.DepthChanges = Layer_ProcessDepthChanges;
  g_RunHooks.LayerElementRemovals = Layer_ProcessPendingRemovals;
}
