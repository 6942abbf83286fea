// The three collision trees (one per collision space), the pending
// collision-tree list and the collision-event list, and the per-step
// collision-event pass.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Object/Collision_RTree.h"

class CInstance;
struct InstanceBBox;

constexpr int32_t COLLISION_SPACE_COUNT = 3;

// The tree of a space (0..2), made on first use.
CollisionTree* CollisionTrees_Get(int32_t space);
// Deletes and recreates the trees and empties both lists.
void CollisionTrees_Reset();
// Deletes the trees.
void CollisionTrees_Free();
// Rebuilds the trees from the room's active list; clearObjectMarks drops
// every object's kept-in-tree flag first.
void CollisionTrees_Rebuild(bool clearObjectMarks);

// Enters an instance into the tree of its space under its box (recomputed
// first, without a tree update, when dirty) and marks it a tree member.
void Collision_InsertInstance(CInstance* instance);

// Recomputes every queued box (and tree entry); the pending list ends empty.
void Collision_FlushPending();
// Instance flags that keep an instance out of a lazy insertion.
uint32_t Collision_ExclusionMask();
// Whether the instance may have a tree entry.
bool Collision_IsEligible(const CInstance* instance);

// The collision space of an instance; for null or a non-instance, that of
// the instance the running code belongs to, else 0.
int32_t Collision_CurrentSpace(const CInstance* instance);
// Space 3 matches every space.
bool Collision_SpaceMatches(const CInstance* instance, int32_t space);

// A box as a tree rectangle, its edges put in order.
CollisionTree::Rect Collision_BoxRect(const InstanceBBox& box);

// The per-step pass: candidate pairs from the trees, then their events.
void Collision_EventPass();
// Puts the pass into the frame's hook table.
void Collision_InstallHooks();

// Membership of the two lists (tests and diagnostics).
bool Collision_IsPending(const CInstance* instance);
bool Collision_IsEventQueued(const CInstance* instance);
// Number of the next collision-event pass.
int32_t Collision_PassNumber();

struct CollisionPair {
  CInstance* m_pMoving;
  CInstance* m_pOther;
  // The exact test, the requeue, the solid push-back and both Collision
  // events.
  static void Process(CInstance* e, CInstance* w);
};
