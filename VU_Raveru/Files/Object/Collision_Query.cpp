#include "VU_Raveru/Files/Object/Collision_Query.h"

#include <math.h>

#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"

namespace {
constexpr uint32_t kNotLive = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
constexpr int32_t kAll = -3;
constexpr int32_t kFirstInstanceId = 100000;

bool HasRoom() { return Run_GetCurrentRoom() != nullptr; }

bool Live(const CInstance* inst) {
  return inst && inst->m_kind == OBJECT_KIND_INSTANCE && !(inst->m_instFlags & kNotLive);
}

bool TargetMatches(const CInstance* inst, int32_t target) {
  if (target == kAll) return true;
  if (target >= kFirstInstanceId) return inst->i_id == target;
  if (target < 0) return false;
  return Instance_IsOfObject(inst, target);
}

// The exact test a query asks of each candidate.
enum Shape { SHAPE_POINT, SHAPE_RECTANGLE, SHAPE_ELLIPSE, SHAPE_LINE };

struct Query {
  Shape shape;
  float x1, y1, x2, y2;
  bool precise;
  int32_t target;
  const CInstance* excluded;  // notMe: the caller
  int32_t space;              // 3 (or none): every space
  InstanceSet* list;
  CInstance* hit = nullptr;

  bool Test(CInstance* inst) const {
    switch (shape) {
      case SHAPE_POINT: return inst->CollisionPoint(x1, y1, precise);
      case SHAPE_RECTANGLE: return inst->CollisionRectangle(x1, y1, x2, y2, precise);
      case SHAPE_ELLIPSE: return inst->CollisionEllipse(x1, y1, x2, y2, precise);
      case SHAPE_LINE: return inst->CollisionLine(x1, y1, x2, y2, precise);
    }
    return false;
  }
  // False ends the search.
  bool Take(CInstance* inst) {
    if (list) {
      list->Add(inst);
      return true;
    }
    hit = inst;
    return false;
  }
  // The filters of a list walk, then the test.
  bool Consider(CInstance* inst) {
    if (!Live(inst) || inst == excluded) return true;
    if (space != 3 && !Collision_SpaceMatches(inst, space)) return true;
    return !Test(inst) || Take(inst);
  }
};

bool TreeVisitor(CInstance* inst, void* context) {
  Query* q = static_cast<Query*>(context);
  if (!Live(inst) || !TargetMatches(inst, q->target) || inst == q->excluded) return true;
  return !q->Test(inst) || q->Take(inst);
}

// Walks the instances a target names: the room's active list, one
// instance, or the object's full instance list.
template <typename F>
void WalkTarget(int32_t target, F&& visit) {
  if (target == kAll) {
    for (CInstance* inst = RoomList_First(); inst;) {
      CInstance* next = inst->m_pNext;
      if (!visit(inst)) return;
      inst = next;
    }
  } else if (target >= kFirstInstanceId) {
    if (CInstance* inst = Instance_FindById(target)) visit(inst);
  } else if (target >= 0) {
    CObject* object = Object_Find(target);
    if (!object) return;
    for (ObjectInstanceNode* node = object->m_familyInstances.m_pHead; node;) {
      ObjectInstanceNode* next = node->m_pNext;
      if (!visit(node->m_pInstance)) return;
      node = next;
    }
  }
}

CInstance* WalkLists(Query& q) {
  WalkTarget(q.target, [&q](CInstance* inst) { return q.Consider(inst); });
  return q.list ? nullptr : q.hit;
}

// The trees of a space (3: all three) searched with a rectangle; a first
// hit ends the search.
void SearchTrees(const CollisionTree::Rect& r, Query* q) {
  for (int32_t s = 0; s < COLLISION_SPACE_COUNT && !q->hit; ++s)
    if (q->space == 3 || s == q->space)
      CollisionTrees_Get(s)->Search(r.m_min, r.m_max, [](CInstance* inst, void* c) { return TreeVisitor(inst, static_cast<Query*>(c)); }, q);
}

// The segment walk: a branch is entered unless its box lies clear of the
// segment (x0 <= x1 after ordering).
struct Segment {
  float x0, y0, x1, y1;
  bool Misses(const CollisionTree::Rect& box) const {
    const float l = box.m_min[0], t = box.m_min[1], r = box.m_max[0], b = box.m_max[1];
    const float lowY = y0 < y1 ? y0 : y1, highY = y0 < y1 ? y1 : y0;
    if (x0 >= r + 1.0f || x1 < l || lowY >= b + 1.0f || t > highY) return true;
    float sy = y0, ey = y1;
    if (x0 < l) sy = y0 + (y1 - y0) * (l - x0) / (x1 - x0);
    if (r < x1) ey = y0 + (y1 - y0) * (r - x0) / (x1 - x0);
    return (sy < t && ey < t) || (sy >= b + 1.0f && ey >= b + 1.0f);
  }
};

bool WalkSegment(const CollisionTree::Node* node, const Segment& seg, Query* q) {
  for (int32_t i = 0; i < node->m_count; ++i) {
    const CollisionTree::Branch& branch = node->m_branch[i];
    if (seg.Misses(branch.m_rect)) continue;
    if (node->m_level > 0) {
      if (!WalkSegment(branch.m_pChild, seg, q)) return false;
    } else if (!TreeVisitor(branch.m_data, q)) {
      return false;
    }
  }
  return true;
}

void SearchSegment(int32_t space, const Segment& seg, Query* q) {
  for (int32_t s = 0; s < COLLISION_SPACE_COUNT; ++s) {
    if (space != 3 && s != space) continue;
    CollisionTree* tree = CollisionTrees_Get(s);
    const bool outer = tree->m_fSearching;
    tree->m_fSearching = true;
    bool more = WalkSegment(tree->Root(), seg, q);
    tree->m_fSearching = outer;
    if (!more) return;
  }
}

// Whether the mask sprite of an instance exists.
bool HasMaskSprite(const CInstance* inst) {
  SpriteCollisionInfo info;
  return Sprite_GetCollisionInfo(inst->mask_index >= 0 ? inst->mask_index : inst->sprite_index, &info);
}

void InsertOwnInstances(CObject* object, bool needMask) {
  const uint32_t excluded = Collision_ExclusionMask();
  InstanceList& list = needMask ? object->m_ownInstances : object->m_familyInstances;
  for (ObjectInstanceNode* node = list.m_pHead; node; node = node->m_pNext) {
    CInstance* inst = node->m_pInstance;
    if (inst->m_instFlags & excluded) continue;
    if (needMask && !HasMaskSprite(inst)) continue;
    Collision_InsertInstance(inst);
  }
}

int32_t RootLevel(int32_t space) { return CollisionTrees_Get(space)->Root()->m_level; }

// Rectangle and line queries share everything but the tree walk.
CInstance* SpaceQuery(Query& q, CInstance* caller, bool notMe) {
  if (!HasRoom()) return nullptr;
  CObject* object = nullptr;
  const int32_t how = Collision_PrepareTarget(q.target, &object);
  if (how == COLLISION_TARGET_NONE) return nullptr;
  if (how == COLLISION_TARGET_TREE) {
    if (notMe && caller && q.target == caller->i_id) return nullptr;
    Collision_FlushPending();
    if (q.shape == SHAPE_LINE) {
      Segment seg = q.x1 <= q.x2 ? Segment{q.x1, q.y1, q.x2, q.y2} : Segment{q.x2, q.y2, q.x1, q.y1};
      SearchSegment(q.space, seg, &q);
    } else {
      SearchTrees(Collision_BoxRect(InstanceBBox{q.x1, q.y1, q.x2, q.y2}), &q);
    }
    return q.list ? nullptr : q.hit;
  }
  if (notMe && caller && q.target == caller->i_id) return nullptr;
  return WalkLists(q);
}

// The instance moved for a placement test and put back afterwards.
class TrialMove {
 public:
  TrialMove(CInstance* inst, float x, float y) : m_pInst(inst), m_x(inst->x), m_y(inst->y) { inst->SetPosition(x, y); }
  ~TrialMove() { m_pInst->SetPosition(m_x, m_y); }
  TrialMove(const TrialMove&) = delete;
  TrialMove& operator=(const TrialMove&) = delete;

 private:
  CInstance* m_pInst;
  float m_x, m_y;
};

struct PlaceSearch {
  CInstance* caller;
  int32_t target;
  InstanceSet* list;
  bool solidOnly;
  CInstance* hit = nullptr;
};

bool PlaceVisitor(CInstance* inst, void* context) {
  PlaceSearch* p = static_cast<PlaceSearch*>(context);
  if (!Live(inst) || inst == p->caller || inst->i_id == p->caller->i_id) return true;
  if (p->solidOnly ? !(inst->m_instFlags & INSTFLAG_SOLID) : !TargetMatches(inst, p->target)) return true;
  if (!inst->CollisionInstance(p->caller, false)) return true;
  if (p->list) {
    p->list->Add(inst);
    return true;
  }
  p->hit = inst;
  return false;
}

void SearchAround(CInstance* caller, PlaceSearch* search) {
  CollisionTree::Rect r = Collision_BoxRect(caller->m_bbox);
  CollisionTrees_Get(caller->GetCollisionSpace())->Search(r.m_min, r.m_max, PlaceVisitor, search);
}

// The list path of the placement tests: instances of the target in the
// caller's space that meet the caller (boxes recomputed).
CInstance* PlaceByLists(CInstance* caller, int32_t target, InstanceSet* list) {
  CInstance* hit = nullptr;
  const int32_t space = caller->GetCollisionSpace();
  WalkTarget(target, [&](CInstance* inst) {
    if (!Live(inst) || inst == caller || !Collision_SpaceMatches(inst, space)) return true;
    if (!inst->CollisionInstance(caller, true)) return true;
    if (list) {
      list->Add(inst);
      return true;
    }
    hit = inst;
    return false;
  });
  return hit;
}
}  // namespace

int32_t Collision_PrepareTarget(int32_t target, CObject** out) {
  CObject* object = target >= 0 && target < kFirstInstanceId ? Object_Find(target) : nullptr;
  *out = object;
  if (target >= kFirstInstanceId) return COLLISION_TARGET_LISTS;
  if (object && (object->m_flags & OBJECT_FLAG_MANAGED) && Run_GetRollbackActive()) return COLLISION_TARGET_LISTS;
  if (target == kAll) {
    if (!g_fAllObjectsInCollisionTree) {
      g_fAllObjectsInCollisionTree = true;
      Object_ForEach(
          [](CObject* o, void*) {
            if (o->m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE)) return;
            o->m_flags |= OBJECT_FLAG_KEPT_IN_TREE;
            InsertOwnInstances(o, true);
          },
          nullptr);
    }
    return COLLISION_TARGET_TREE;
  }
  if (!object || object->m_familyInstances.m_count == 0) return COLLISION_TARGET_NONE;
  const int32_t count = object->m_familyInstances.m_count;
  if (count < RootLevel(0) || count < RootLevel(1)) return COLLISION_TARGET_LISTS;
  if ((object->m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE)) ||
      g_fAllObjectsInCollisionTree)
    return COLLISION_TARGET_TREE;
  object->MarkCollisionTarget();
  InsertOwnInstances(object, false);
  return COLLISION_TARGET_TREE;
}

CInstance* Instance_CollisionPoint(CInstance* caller, float x, float y, int32_t target, bool precise, bool notMe,
                                   InstanceSet* list) {
  if (!HasRoom()) return nullptr;
  Query q{SHAPE_POINT, x, y, x, y, precise, target, notMe ? caller : nullptr, 3, list};
  return WalkLists(q);
}

CInstance* Instance_CollisionEllipse(CInstance* caller, float x1, float y1, float x2, float y2, int32_t target,
                                     bool precise, bool notMe, InstanceSet* list) {
  if (!HasRoom()) return nullptr;
  Query q{SHAPE_ELLIPSE, x1, y1, x2, y2, precise, target, notMe ? caller : nullptr, 3, list};
  return WalkLists(q);
}

CInstance* Instance_CollisionRectangle(CInstance* caller, float x1, float y1, float x2, float y2, int32_t space,
                                       int32_t target, bool precise, bool notMe, InstanceSet* list) {
  Query q{SHAPE_RECTANGLE,        x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1,
          precise,                target,            notMe ? caller : nullptr,           space, list};
  return SpaceQuery(q, caller, notMe);
}

CInstance* Instance_CollisionLine(CInstance* caller, float x1, float y1, float x2, float y2, int32_t space,
                                  int32_t target, bool precise, bool notMe, InstanceSet* list) {
  Query q{SHAPE_LINE, x1, y1, x2, y2, precise, target, notMe ? caller : nullptr, space, list};
  return SpaceQuery(q, caller, notMe);
}

CInstance* Instance_Position(float x, float y, int32_t space, int32_t target, InstanceSet* list) {
  if (!HasRoom()) return nullptr;
  Query q{SHAPE_POINT, x, y, x, y, true, target, nullptr, space, list};
  return WalkLists(q);
}

bool Instance_AnyAtPosition(float x, float y, int32_t space, int32_t target) {
  return Instance_Position(x, y, space, target, nullptr) != nullptr;
}

// ---------------------------------------------------------------------------
// Placement tests

CInstance* CInstance::InstancePlace(float px, float py, int32_t target, InstanceSet* list) {
  if (!HasRoom()) return nullptr;
  CObject* object = nullptr;
  const int32_t how = Collision_PrepareTarget(target, &object);
  if (how == COLLISION_TARGET_NONE) return nullptr;
  if (how == COLLISION_TARGET_LISTS) {
    TrialMove move(this, px, py);
    return PlaceByLists(this, target, list);
  }
  Collision_FlushPending();
  if (m_instFlags & INSTFLAG_BBOX_DIRTY) ComputeBoundingBox(true);
  const InstanceBBox saved = m_bbox;
  PlaceSearch search{this, target, list, false};
  {
    TrialMove move(this, px, py);
    if (m_instFlags & INSTFLAG_BBOX_DIRTY) ComputeBoundingBox(true);
    SearchAround(this, &search);
  }
  m_bbox = saved;
  return list ? nullptr : search.hit;
}

bool CInstance::PlaceMeeting(int32_t target, float px, float py) {
  return InstancePlace(px, py, target, nullptr) != nullptr;
}

bool CInstance::PlaceEmpty(float px, float py, int32_t target) {
  if (!HasRoom()) return true;
  CObject* object = nullptr;
  const int32_t how = Collision_PrepareTarget(target, &object);
  if (how == COLLISION_TARGET_NONE) return true;
  if (how == COLLISION_TARGET_LISTS) {
    TrialMove move(this, px, py);
    return PlaceByLists(this, target, nullptr) == nullptr;
  }
  Collision_FlushPending();
  TrialMove move(this, px, py);
  if (m_instFlags & INSTFLAG_BBOX_DIRTY) ComputeBoundingBox(true);
  PlaceSearch search{this, target, nullptr, false};
  SearchAround(this, &search);
  return search.hit == nullptr;
}

bool CInstance::PlaceFree(float px, float py) {
  if (Run_GetRollbackActive()) {
    TrialMove move(this, px, py);
    const int32_t space = GetCollisionSpace();
    for (CInstance* inst = RoomList_First(); inst; inst = inst->m_pNext)
      if (Live(inst) && inst != this && (inst->m_instFlags & INSTFLAG_SOLID) &&
          Collision_SpaceMatches(inst, space) && inst->CollisionInstance(this, true))
        return false;
    return true;
  }
  Collision_FlushPending();
  TrialMove move(this, px, py);
  if (m_instFlags & INSTFLAG_BBOX_DIRTY) ComputeBoundingBox(true);
  PlaceSearch search{this, kAll, nullptr, true};
  SearchAround(this, &search);
  return search.hit == nullptr;
}

float Instance_BBoxDistance(CInstance* a, CInstance* b) {
  if (!a || a == b || (a->m_instFlags & kNotLive)) return 1000000.0f;
  if (a->m_instFlags & INSTFLAG_BBOX_DIRTY) a->ComputeBoundingBox(true);
  if (b->m_instFlags & INSTFLAG_BBOX_DIRTY) b->ComputeBoundingBox(true);
  const InstanceBBox& p = a->m_bbox;
  const InstanceBBox& q = b->m_bbox;
  float dx = 0.0f, dy = 0.0f;
  if (p.left > q.right) dx = p.left - q.right;
  if (q.left > p.right) dx = p.right - q.left;
  if (p.top > q.bottom) dy = p.top - q.bottom;
  if (q.top > p.bottom) dy = p.bottom - q.top;
  return sqrtf(dx * dx + dy * dy);
}
