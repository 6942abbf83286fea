// Collision queries and placement tests: which instances of a target lie
// at a point, in a rectangle, ellipse or segment, or meet an instance moved
// to a place. Candidates come from the collision trees (filled lazily for
// the objects asked about) or from instance lists; the exact decision is
// the instance's own test (Collision_BBox).
//
// Targets: -3 every instance; below 100000 an object index with its
// descendants; from 100000 an instance id; other negatives match nothing.
// With a list every hit is appended to it (in the order found, an instance
// as often as it is found) and the query returns null; without one the
// first hit is returned. Main thread only; the searches do not nest.
#pragma once
#include <cstdint>

class CInstance;
class CObject;
struct InstanceSet;

// How a target is searched.
constexpr int32_t COLLISION_TARGET_NONE = -1;  // nothing can match
constexpr int32_t COLLISION_TARGET_TREE = 1;
constexpr int32_t COLLISION_TARGET_LISTS = 2;

// Decides tree or lists for a target, putting the target's instances into
// the trees the first time a tree search is chosen for them. *object is
// the target's object record (null for -3 and instance ids).
int32_t Collision_PrepareTarget(int32_t target, CObject** object);

// caller: the asking instance, or null (then notMe means nothing).
// The point and ellipse queries walk the lists of every collision space.
CInstance* Instance_CollisionPoint(CInstance* caller, float x, float y, int32_t target, bool precise, bool notMe,
                                   InstanceSet* list);
CInstance* Instance_CollisionEllipse(CInstance* caller, float x1, float y1, float x2, float y2, int32_t target,
                                     bool precise, bool notMe, InstanceSet* list);
// Within one collision space (3: every space).
CInstance* Instance_CollisionRectangle(CInstance* caller, float x1, float y1, float x2, float y2, int32_t space,
                                       int32_t target, bool precise, bool notMe, InstanceSet* list);
CInstance* Instance_CollisionLine(CInstance* caller, float x1, float y1, float x2, float y2, int32_t space,
                                  int32_t target, bool precise, bool notMe, InstanceSet* list);
// Precise point test of the target's instances in a space.
CInstance* Instance_Position(float x, float y, int32_t space, int32_t target, InstanceSet* list);
bool Instance_AnyAtPosition(float x, float y, int32_t space, int32_t target);

// The placement tests (CInstance::InstancePlace, PlaceMeeting, PlaceEmpty,
// PlaceFree) are members of the instance; callers make sure the asking
// object is an instance ("current self is not an instance" otherwise).
constexpr const char* COLLISION_NOT_AN_INSTANCE = "current self is not an instance";

// The distance between the boxes of two instances (dirty boxes recomputed
// first; 0 when they overlap); 1000000 when a is null, is b, or is
// destroyed or deactivated.
float Instance_BBoxDistance(CInstance* a, CInstance* b);
