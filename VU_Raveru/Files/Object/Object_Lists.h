// Event object lists (for each event, the objects that answer it, in index
// order) and the collision pairs, built once when the game starts.
#pragma once
#include <cstdint>

// Fills the lists and then the collision flags and pairs.
void ObjectLists_Build();
void ObjectLists_CreateCollisionPairs();
void ObjectLists_Free();

// The object indices listed for (type 0..14, number 0..255); count set to
// 0 and null for a cell outside the table or never filled.
const int32_t* ObjectLists_Get(int32_t type, int32_t number, int32_t* count);
// Whether a collision event joins the two objects (either order).
bool ObjectLists_HasCollisionPair(int32_t a, int32_t b);
int32_t ObjectLists_CollisionPairCount();
