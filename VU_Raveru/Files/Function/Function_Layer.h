// The layer family of builtins: layers and the instances on them
// (Function_Layer), background, sprite and tile elements
// (Function_LayerElements), tilemaps, tile words and tile drawing
// (Function_Tilemap); the tilemap side of the collision queries
// (Function_TilemapCollision). Their registrars stand in the start-up's
// list in the family's order, the tileset builtins between the tilemaps and
// tile drawing.
#pragma once

#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class CRoom;
struct LayerElement;
struct RoomLayer;

// The parts of the family, in registration order. Layer_AddBuiltins also
// fills the layer hooks (Layer_InstallHooks).
void Layer_AddBuiltins();
void LayerBackground_AddBuiltins();
void LayerSprite_AddBuiltins();
void LayerTile_AddBuiltins();
void Tilemap_AddBuiltins();
void TileDraw_AddBuiltins();
// What the layers ask of the subsystems above them (instance destruction,
// tileset animation), the frame's layer steps and the tilemap tests of the
// collision queries.
void Layer_InstallHooks();
void TilemapCollision_Install();

// The frame every builtin of the family shares --------------------------------

// "<name>() - wrong number of arguments" (the current builtin's name) when
// argc is not count; true when it is.
bool LayerArgs_Count(int argc, int count);
// A layer argument: a string names a layer (case ignored), any other value
// is a layer id (a ref of another type reports its type); null when none.
RoomLayer* LayerArgs_Layer(CRoom* room, RValue* args, int index);
// An element argument of a kind (0: any kind, a queued one included); null
// when the id names none of that kind.
LayerElement* LayerArgs_Element(CRoom* room, RValue* args, int index, uint32_t kind);
template <typename T>
T* LayerArgs_ElementOf(CRoom* room, RValue* args, int index, uint32_t kind) {
  return static_cast<T*>(LayerArgs_Element(room, args, index, kind));
}
void LayerResult_Real(RValue* result, double value);
void LayerResult_Ref(RValue* result, uint32_t type, int32_t index);
// The element (found by the id in args[0]) leaves the room: after the
// drawing pass in the current room, at once elsewhere.
void LayerElement_DestroyBuiltin(RValue* result, int argc, RValue* args);
