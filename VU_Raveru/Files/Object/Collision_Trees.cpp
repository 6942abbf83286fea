#include "VU_Raveru/Files/Object/Collision_Trees.h"

#include <vector>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

namespace {
constexpr uint32_t kSkipped = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
constexpr uint32_t kTreeFlags = OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE;

CollisionTree* s_pTrees[COLLISION_SPACE_COUNT] = {nullptr, nullptr, nullptr};
InstanceListNode s_pending;
InstanceListNode s_events;
int32_t s_passNumber = 0;
std::vector<CollisionPair> s_pairs;

// While a rollback game runs, managed instances stay out of the trees.
bool RollbackGameActive() { return Run_GetRollbackActive(); }

bool Linked(const InstanceListNode& node) { return node.m_pNext != &node; }

void UnlinkNode(InstanceListNode& node) {
  node.m_pPrev->m_pNext = node.m_pNext;
  node.m_pNext->m_pPrev = node.m_pPrev;
  node.m_pNext = node.m_pPrev = &node;
}

void PushHead(InstanceListNode& head, InstanceListNode& node, CInstance* owner) {
  if (Linked(node)) UnlinkNode(node);
  node.m_pOwner = owner;
  node.m_pNext = head.m_pNext;
  node.m_pPrev = &head;
  head.m_pNext->m_pPrev = &node;
  head.m_pNext = &node;
}

void Empty(InstanceListNode& head) {
  while (head.m_pNext != &head) UnlinkNode(*head.m_pNext);
}

CInstance* OwnerOf(InstanceListNode* node) { return static_cast<CInstance*>(node->m_pOwner); }

// Removes the instance's entry from a tree under a box, else under the
// whole root.
void RemoveEntry(CollisionTree* tree, const InstanceBBox& box, CInstance* inst) {
  if (tree->RemoveRect(Collision_BoxRect(box), inst)) tree->RemoveRect(tree->RootCover(), inst);
}

void DeleteTrees() {
  for (CollisionTree*& tree : s_pTrees) {
    delete tree;
    tree = nullptr;
  }
}

void RecreateTrees() {
  DeleteTrees();
  for (CollisionTree*& tree : s_pTrees) tree = new CollisionTree(1024);
}

struct SearchContext {
  CInstance* m_pSelf;
};

bool HasCollisionEventFor(const CInstance* a, const CInstance* b) {
  return a->m_pObject && a->m_pObject->HasEvent(EVENT_TYPE_COLLISION, b->i_objectIndex);
}

bool CollectPair(CInstance* w, void* context) {
  CInstance* e = static_cast<SearchContext*>(context)->m_pSelf;
  if (w == e || w->m_collisionPassStamp == s_passNumber) return true;
  if (HasCollisionEventFor(e, w) || HasCollisionEventFor(w, e)) {
    if (s_pairs.size() == s_pairs.capacity()) s_pairs.reserve(2 * (s_pairs.capacity() > 32 ? s_pairs.capacity() : 32));
    s_pairs.push_back({e, w});
  }
  return true;
}

bool AnimatedPreciseMask(const CInstance* inst) {
  if (!(inst->m_instFlags & INSTFLAG_PRECISE_MASK)) return false;
  SpriteCollisionInfo info;
  int32_t sprite = inst->mask_index >= 0 ? inst->mask_index : inst->sprite_index;
  return Sprite_GetCollisionInfo(sprite, &info) && info.frameCount > 1;
}

void BackToPrevious(CInstance* inst) {
  inst->SetPosition(inst->xprevious, inst->yprevious);
  if (CInstancePathState* path = Instance_GetPathState(inst, false)) path->path_position = path->path_positionprevious;
}
}  // namespace

CollisionTree::Rect Collision_BoxRect(const InstanceBBox& b) {
  CollisionTree::Rect r;
  r.m_min[0] = b.left < b.right ? b.left : b.right;
  r.m_max[0] = b.left < b.right ? b.right : b.left;
  r.m_min[1] = b.top < b.bottom ? b.top : b.bottom;
  r.m_max[1] = b.top < b.bottom ? b.bottom : b.top;
  return r;
}

// ---------------------------------------------------------------------------
// Trees

CollisionTree* CollisionTrees_Get(int32_t space) {
  if (space < 0 || space >= COLLISION_SPACE_COUNT) space = 0;
  if (!s_pTrees[space]) s_pTrees[space] = new CollisionTree(1024);
  return s_pTrees[space];
}

void CollisionTrees_Reset() {
  RecreateTrees();
  Empty(s_pending);
  Empty(s_events);
}

void CollisionTrees_Free() { DeleteTrees(); }

void CollisionTrees_Rebuild(bool clearObjectMarks) {
  RecreateTrees();
  if (clearObjectMarks)
    Object_ForEach([](CObject* object, void*) { object->m_flags &= ~OBJECT_FLAG_KEPT_IN_TREE; }, nullptr);
  const uint32_t excluded = Collision_ExclusionMask();
  for (CInstance* inst = RoomList_First(); inst; inst = inst->m_pNext) {
    inst->m_instFlags = (inst->m_instFlags & ~INSTFLAG_IN_COLLISION_TREE) | INSTFLAG_BBOX_DIRTY;
    inst->m_collisionTreeSpace = -1;
    CObject* object = inst->m_pObject;
    if (!object) continue;
    if ((object->m_flags & kTreeFlags) || (inst->m_instFlags & INSTFLAG_SOLID)) {
      PushHead(s_pending, inst->m_pendingTreeNode, inst);
      if (object->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS) PushHead(s_events, inst->m_collisionEventNode, inst);
    }
    if (!(inst->m_instFlags & excluded) && (object->m_flags & OBJECT_FLAG_COLLIDES)) inst->ComputeBoundingBox(true);
  }
  const InstanceSet& deactivated = RoomDeactivated_List();
  for (int32_t i = 0; i < deactivated.m_count; ++i) {
    deactivated.m_pItems[i]->m_instFlags &= ~INSTFLAG_IN_COLLISION_TREE;
    deactivated.m_pItems[i]->m_collisionTreeSpace = -1;
  }
}

uint32_t Collision_ExclusionMask() {
  uint32_t mask = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_IN_COLLISION_TREE |
                  INSTFLAG_DESTROY_DEFERRED;
  if (RollbackGameActive()) mask |= INSTFLAG_MANAGED;
  return mask;
}

void Collision_InsertInstance(CInstance* inst) {
  if (inst->m_instFlags & INSTFLAG_BBOX_DIRTY) inst->ComputeBoundingBox(false);
  const int32_t space = inst->GetCollisionSpace();
  CollisionTree::Rect r = Collision_BoxRect(inst->m_bbox);
  CollisionTrees_Get(space)->InsertInstance(r.m_min, r.m_max, inst);
  inst->m_instFlags |= INSTFLAG_IN_COLLISION_TREE;
  inst->m_collisionTreeSpace = space;
}

bool Collision_IsEligible(const CInstance* inst) {
  const CObject* object = inst->m_pObject;
  if (!object || !(object->m_flags & OBJECT_FLAG_COLLIDES)) return false;
  if (!g_fAllObjectsInCollisionTree && !(object->m_flags & kTreeFlags) && !(inst->m_instFlags & INSTFLAG_SOLID))
    return false;
  return !((inst->m_instFlags & INSTFLAG_MANAGED) && RollbackGameActive());
}

void Collision_FlushPending() {
  InstanceListNode* node = s_pending.m_pNext;
  while (node != &s_pending) {
    InstanceListNode* next = node->m_pNext;
    CInstance* inst = OwnerOf(node);
    UnlinkNode(*node);
    if (!(inst->m_instFlags & kSkipped)) inst->ComputeBoundingBox(true);
    node = next;
  }
}

int32_t Collision_CurrentSpace(const CInstance* inst) {
  if (inst && inst->m_kind == OBJECT_KIND_INSTANCE) return inst->GetCollisionSpace();
  if (g_pCurrentSelf && g_pCurrentSelf->m_kind == OBJECT_KIND_INSTANCE)
    return static_cast<const CInstance*>(g_pCurrentSelf)->GetCollisionSpace();
  return 0;
}

bool Collision_SpaceMatches(const CInstance* inst, int32_t space) {
  return space == 3 || space == Collision_CurrentSpace(inst);
}

bool Collision_IsPending(const CInstance* inst) { return Linked(inst->m_pendingTreeNode); }
bool Collision_IsEventQueued(const CInstance* inst) { return Linked(inst->m_collisionEventNode); }
int32_t Collision_PassNumber() { return s_passNumber; }

// ---------------------------------------------------------------------------
// Instance side

void CInstance::MarkCollisionDirty() {
  if (!m_pObject) return;
  if (!(m_pObject->m_flags & kTreeFlags) && !(m_instFlags & INSTFLAG_SOLID)) return;
  PushHead(s_pending, m_pendingTreeNode, this);
  MarkCollisionEventDirty();
}

void CInstance::MarkCollisionEventDirty() {
  if (m_pObject && (m_pObject->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS))
    PushHead(s_events, m_collisionEventNode, this);
}

void CInstance::RefreshCollision() {
  ComputeBoundingBox(true);
  MarkCollisionEventDirty();
}

void CInstance::UpdateCollisionTree(const InstanceBBox& oldBox) {
  const bool inTree = (m_instFlags & INSTFLAG_IN_COLLISION_TREE) != 0;
  if ((!inTree && (m_instFlags & kSkipped)) || !m_pObject) return;
  const int32_t space = GetCollisionSpace();
  CollisionTree* tree = CollisionTrees_Get(space);
  if (tree->m_fSearching) return;
  if (!Collision_IsEligible(this)) return;
  if (inTree) {
    // The entry is where it went in, even if the space changed since.
    CollisionTree* holder = m_collisionTreeSpace >= 0 ? CollisionTrees_Get(m_collisionTreeSpace) : tree;
    if (holder->m_fSearching) return;
    RemoveEntry(holder, oldBox, this);
  }
  CollisionTree::Rect r = Collision_BoxRect(m_bbox);
  tree->InsertInstance(r.m_min, r.m_max, this);
  m_instFlags |= INSTFLAG_IN_COLLISION_TREE;
  m_collisionTreeSpace = space;
}

void CInstance::RemoveFromCollisionTree() {
  const int32_t space = m_collisionTreeSpace >= 0 ? m_collisionTreeSpace : GetCollisionSpace();
  CollisionTree* tree = CollisionTrees_Get(space);
  if (m_instFlags & INSTFLAG_IN_COLLISION_TREE) {
    RemoveEntry(tree, m_bbox, this);
    m_instFlags &= ~INSTFLAG_IN_COLLISION_TREE;
    m_collisionTreeSpace = -1;
  }
  if (Linked(m_pendingTreeNode)) UnlinkNode(m_pendingTreeNode);
  if (Linked(m_collisionEventNode)) UnlinkNode(m_collisionEventNode);
}

// ---------------------------------------------------------------------------
// The pass

void CollisionPair::Process(CInstance* e, CInstance* w) {
  if (!e->CollisionInstance(w, false)) return;
  if ((e->m_instFlags | w->m_instFlags) & INSTFLAG_DEACTIVATED) return;
  w->MarkCollisionEventDirty();
  if ((e->m_instFlags | w->m_instFlags) & INSTFLAG_SOLID) {
    BackToPrevious(e);
    BackToPrevious(w);
  }
  PerformInstanceEvent(e, w, EVENT_TYPE_COLLISION, w->i_objectIndex);
  PerformInstanceEvent(w, e, EVENT_TYPE_COLLISION, e->i_objectIndex);
  if (g_fCollisionCompatibility && ((e->m_instFlags | w->m_instFlags) & INSTFLAG_SOLID)) {
    for (CInstance* inst : {e, w}) {
      if (g_RunHooks.AdvancePath) g_RunHooks.AdvancePath(inst);
      inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
    }
    if (e->CollisionInstance(w, false)) {
      BackToPrevious(e);
      BackToPrevious(w);
    }
  }
}

void Collision_EventPass() {
  ProfilerScope scope(6, 0);
  s_pairs.clear();
  Collision_FlushPending();

  std::vector<CInstance*> again;
  InstanceListNode* node = s_events.m_pNext;
  while (node != &s_events) {
    InstanceListNode* next = node->m_pNext;
    CInstance* e = OwnerOf(node);
    if (e->m_instFlags & kSkipped) {
      UnlinkNode(*node);
      node = next;
      continue;
    }
    CollisionTree::Rect r = Collision_BoxRect(e->m_bbox);
    SearchContext context{e};
    CollisionTrees_Get(e->GetCollisionSpace())->Search(r.m_min, r.m_max, CollectPair, &context);
    UnlinkNode(*node);
    // An animated precise mask can start or stop touching without moving.
    if (AnimatedPreciseMask(e)) again.push_back(e);
    e->m_collisionPassStamp = s_passNumber;
    node = next;
  }
  ++s_passNumber;
  Empty(s_events);
  for (CInstance* inst : again) PushHead(s_events, inst->m_collisionEventNode, inst);

  // The pairs are walked from a list of their own (the array keeps its
  // capacity for the next pass).
  std::vector<CollisionPair> pairs;
  pairs.swap(s_pairs);
  for (const CollisionPair& pair : pairs) CollisionPair::Process(pair.m_pMoving, pair.m_pOther);
  pairs.clear();
  if (s_pairs.empty()) s_pairs.swap(pairs);
}

void Collision_InstallHooks() { g_RunHooks.CollisionPass = Collision_EventPass; }
