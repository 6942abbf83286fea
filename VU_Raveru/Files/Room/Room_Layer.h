// Room layers in their least form: a room's layers by id, name, depth and
// kind, and the placement of instances on them (the collision space follows
// the kind of the layer an instance is on).
#pragma once
#include <cstdint>
#include <vector>

class CInstance;
class CRoom;

// Layer kinds that decide an instance's collision space.
constexpr int32_t LAYER_KIND_INSTANCES = 1;
constexpr int32_t LAYER_KIND_UI = 4;

struct RoomLayer {
  int32_t m_id = -1;
  char* m_pName = nullptr;
  float m_depth = 0;
  int32_t m_kind = LAYER_KIND_INSTANCES;
  bool m_fDynamic = false;  // made at run time
};

// A new layer of the room (id from the tile/layer id counter).
RoomLayer* Layer_Create(CRoom* room, const char* name, float depth, int32_t kind, bool dynamic);
RoomLayer* Layer_FindById(CRoom* room, int32_t id);
// Case-insensitive; the first match.
RoomLayer* Layer_FindByName(CRoom* room, const char* name);
// Puts the instance on the layer: on_layer, the layer id, the collision space.
void Layer_AddInstance(CRoom* room, RoomLayer* layer, CInstance* instance, bool flag);
// On the layer its layer id names, else on a layer at its depth (made when none).
void Layer_PlaceInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
// The room the layer functions act on.
CRoom* Layer_GetTargetRoom();
// Appends the room's layers in their order.
void Layer_List(const CRoom* room, std::vector<RoomLayer*>* out);
// Frees every layer of the room.
void Layer_FreeRoom(CRoom* room);
