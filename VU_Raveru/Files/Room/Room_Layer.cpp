#include "VU_Raveru/Files/Room/Room_Layer.h"

#include <strings.h>

#include <cstring>

#include <unordered_map>
#include <vector>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kLayerTag = "VU_Raveru\\Files\\Room\\Room_Layer";

std::unordered_map<const CRoom*, std::vector<RoomLayer*>>& Layers() {
  static auto* layers = new std::unordered_map<const CRoom*, std::vector<RoomLayer*>>();
  return *layers;
}

char* CopyName(const char* name) {
  if (!name) name = "";
  size_t n = strlen(name) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, kLayerTag, __LINE__, false));
  memcpy(copy, name, n);
  return copy;
}
}  // namespace

RoomLayer* Layer_Create(CRoom* room, const char* name, float depth, int32_t kind, bool dynamic) {
  if (!room) return nullptr;
  auto* layer = new RoomLayer();
  layer->m_id = Room_NewTileId();
  layer->m_pName = CopyName(name);
  layer->m_depth = depth;
  layer->m_kind = kind;
  layer->m_fDynamic = dynamic;
  Layers()[room].push_back(layer);
  return layer;
}

RoomLayer* Layer_FindById(CRoom* room, int32_t id) {
  auto it = Layers().find(room);
  if (it == Layers().end()) return nullptr;
  for (RoomLayer* layer : it->second)
    if (layer->m_id == id) return layer;
  return nullptr;
}

RoomLayer* Layer_FindByName(CRoom* room, const char* name) {
  auto it = Layers().find(room);
  if (it == Layers().end() || !name) return nullptr;
  for (RoomLayer* layer : it->second)
    if (strcasecmp(layer->m_pName, name) == 0) return layer;
  return nullptr;
}

void Layer_AddInstance(CRoom*, RoomLayer* layer, CInstance* instance, bool) {
  if (!layer || !instance) return;
  instance->m_instFlags |= INSTFLAG_ON_LAYER;
  instance->layer = layer->m_id;
  instance->m_instFlags &= ~INSTFLAG_COLLISION_SPACE;
  if (layer->m_kind == LAYER_KIND_UI)
    instance->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  else if (layer->m_kind != LAYER_KIND_INSTANCES)
    instance->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
}

void Layer_PlaceInstance(CRoom* room, CInstance* instance) {
  if (!room || !instance) return;
  RoomLayer* layer = Layer_FindById(room, instance->layer);
  if (!layer) {
    auto it = Layers().find(room);
    if (it != Layers().end())
      for (RoomLayer* candidate : it->second)
        if (candidate->m_depth == instance->depth && candidate->m_kind == LAYER_KIND_INSTANCES) {
          layer = candidate;
          break;
        }
  }
  if (!layer) layer = Layer_Create(room, "", instance->depth, LAYER_KIND_INSTANCES, true);
  Layer_AddInstance(room, layer, instance, false);
}

void Layer_RemoveInstance(CRoom*, CInstance* instance) {
  if (instance) instance->m_instFlags &= ~INSTFLAG_ON_LAYER;
}

CRoom* Layer_GetTargetRoom() { return g_pCurrentRoom; }

void Layer_List(const CRoom* room, std::vector<RoomLayer*>* out) {
  auto it = Layers().find(room);
  if (it != Layers().end()) out->insert(out->end(), it->second.begin(), it->second.end());
}

void Layer_FreeRoom(CRoom* room) {
  auto it = Layers().find(room);
  if (it == Layers().end()) return;
  for (RoomLayer* layer : it->second) {
    MemoryManager::Free(layer->m_pName);
    delete layer;
  }
  Layers().erase(it);
}
