// The collision query builtins: collision_point, _rectangle, _circle,
// _ellipse, _line and their _list forms, instance_place(_list),
// instance_position(_list), place_meeting, place_free, place_empty,
// place_snapped, position_empty, position_meeting, distance_to_point and
// distance_to_object. A target argument names an object, an instance, all
// instances, a tilemap, or an array of these; the instance cores are the
// collision queries (Collision_Query), the tilemap tests come through
// g_CollisionTilemapTests.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"

class CInstance;

// The tilemap side of the queries: each is true when the shape meets a
// solid tile of the tilemap the ref names. Tilemaps plug their tests in
// here; an unset entry meets nothing.
struct CollisionTilemapTests {
  bool (*PointPlace)(float x, float y, int64_t tilemap);
  bool (*CollisionRect)(float x1, float y1, float x2, float y2, int64_t tilemap, bool precise);
  bool (*CollisionEllipse)(float x1, float y1, float x2, float y2, int64_t tilemap, bool precise);
  bool (*CollisionLine)(float x1, float y1, float x2, float y2, int64_t tilemap, bool precise);
  bool (*InstancePlace)(CInstance* instance, float x, float y, int64_t tilemap, bool precise);
  // Where an ordered list measures a tilemap from: the element's own x and
  // y; false (distance 0) when the element is gone.
  bool (*ElementPosition)(int64_t tilemap, float* x, float* y);
};
extern CollisionTilemapTests g_CollisionTilemapTests;

// The first hit of a placement test as a ref payload (instance or the
// tilemap ref), or -1.
int64_t Collision_PlaceTarget(CInstance* caller, float x, float y, const RValue* target);

BUILTIN(F_CollisionPoint);
BUILTIN(F_CollisionPointList);
BUILTIN(F_CollisionRectangle);
BUILTIN(F_CollisionRectangleList);
BUILTIN(F_CollisionCircle);
BUILTIN(F_CollisionCircleList);
BUILTIN(F_CollisionEllipse);
BUILTIN(F_CollisionEllipseList);
BUILTIN(F_CollisionLine);
BUILTIN(F_CollisionLineList);
BUILTIN(F_InstancePlace);
BUILTIN(F_InstancePlaceList);
BUILTIN(F_InstancePosition);
BUILTIN(F_InstancePositionList);
BUILTIN(F_PlaceMeeting);
BUILTIN(F_PlaceFree);
BUILTIN(F_PlaceEmpty);
BUILTIN(F_PlaceSnapped);
BUILTIN(F_PositionEmpty);
BUILTIN(F_PositionMeeting);
BUILTIN(F_DistanceToPoint);
BUILTIN(F_DistanceToObject);
