#include "VU_Raveru/Files/Function/Function_Collision.h"

#include <math.h>

#include <algorithm>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Collision_Query.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"

CollisionTilemapTests g_CollisionTilemapTests = {};

namespace {
constexpr int32_t kNoone = -4;
constexpr uint32_t kObjectRefType = REFTYPE_ASSET_BASE;  // asset kind 0
constexpr const char* kGenericName = "Collision test";

bool IsInstance(const XevObjectBase* o) { return o && o->m_kind == OBJECT_KIND_INSTANCE; }
CInstance* AsInstance(CInstance* o) { return IsInstance(o) ? o : nullptr; }

int64_t InstanceRef(int32_t id) {
  return static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_INSTANCE) << 32) | static_cast<uint32_t>(id));
}
void SetRefPayload(RValue* result, int64_t payload) {
  RValue_Release(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = payload;
}
void SetReal(RValue* result, double d) { RValue_AssignReal(result, d); }
void SetNoone(RValue* result) { SetRefPayload(result, InstanceRef(kNoone)); }

uint32_t RefType(const RValue* v) { return static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32); }

// One decoded target: a tilemap ref, or a number target.
struct Target {
  bool tilemap;
  int64_t ref;
  int32_t number;
};

// -1 and -2 name the caller and the other instance.
int32_t Resolve(int32_t number, CInstance* self, CInstance* other) {
  if (number == -1 && IsInstance(self)) return self->i_id;
  if (number == -2 && IsInstance(other)) return other->i_id;
  return number;
}

// A value read as a number target (the integer reading of refs and
// instances included).
int32_t NumberOf(const RValue* v) {
  if (RValue_Kind(v) == VALUE_REF) return static_cast<int32_t>(v->v64);
  RValue copy = *v;
  return BuiltinArg_GetInt32(&copy, 0);
}

// A single (non-array) target value. inArray: an element of a target
// array, where a ref of another type is read as a number unreported.
Target Decode(const RValue* v, CInstance* self, CInstance* other, const char* name, bool inArray) {
  if (RValue_Kind(v) == VALUE_REF) {
    const uint32_t type = RefType(v);
    if (type == REFTYPE_TILEMAP) return {true, v->v64, 0};
    if (type != kObjectRefType && type != REFTYPE_INSTANCE && !inArray)
      Error_Report("%s being called with handle that isn't a tilemap, instance or object %d\n", name,
                   static_cast<int32_t>(type));
  }
  return {false, 0, Resolve(NumberOf(v), self, other)};
}

// The targets of an argument: an array's elements in order, or the value.
std::vector<Target> Targets(const RValue* v, CInstance* self, CInstance* other, const char* name) {
  std::vector<Target> out;
  if (RValue_Kind(v) == VALUE_ARRAY && v->pArr) {
    for (int32_t i = 0; i < v->pArr->m_length; ++i)
      out.push_back(Decode(&v->pArr->m_pItems[i], self, other, name, true));
  } else {
    out.push_back(Decode(v, self, other, name, false));
  }
  return out;
}

// What a query tests.
enum Kind { KIND_POINT, KIND_RECTANGLE, KIND_ELLIPSE, KIND_LINE, KIND_PLACE, KIND_POSITION, KIND_MEETING };

struct Query {
  Kind kind;
  float x1, y1, x2, y2;
  bool precise;
  bool notMe;
  CInstance* caller;  // an instance, or null
};

// A gathered hit: an instance, or a tilemap ref.
struct Hit {
  CInstance* instance;
  int64_t tilemap;
};

bool TilemapHit(const Query& q, int64_t ref) {
  const CollisionTilemapTests& t = g_CollisionTilemapTests;
  switch (q.kind) {
    case KIND_POINT:
    case KIND_POSITION:
    case KIND_MEETING: return t.PointPlace && t.PointPlace(q.x1, q.y1, ref);
    case KIND_RECTANGLE: return t.CollisionRect && t.CollisionRect(q.x1, q.y1, q.x2, q.y2, ref, q.precise);
    case KIND_ELLIPSE: return t.CollisionEllipse && t.CollisionEllipse(q.x1, q.y1, q.x2, q.y2, ref, q.precise);
    case KIND_LINE: return t.CollisionLine && t.CollisionLine(q.x1, q.y1, q.x2, q.y2, ref, q.precise);
    case KIND_PLACE: return q.caller && t.InstancePlace && t.InstancePlace(q.caller, q.x1, q.y1, ref, true);
  }
  return false;
}

// One number target through the instance core of the query.
CInstance* InstanceCore(const Query& q, int32_t target, InstanceSet* list) {
  const int32_t space = Collision_CurrentSpace(q.caller);
  switch (q.kind) {
    case KIND_POINT: return Instance_CollisionPoint(q.caller, q.x1, q.y1, target, q.precise, q.notMe, list);
    case KIND_MEETING: return Instance_CollisionPoint(q.caller, q.x1, q.y1, target, true, false, list);
    case KIND_RECTANGLE:
      return Instance_CollisionRectangle(q.caller, q.x1, q.y1, q.x2, q.y2, space, target, q.precise, q.notMe, list);
    case KIND_ELLIPSE:
      return Instance_CollisionEllipse(q.caller, q.x1, q.y1, q.x2, q.y2, target, q.precise, q.notMe, list);
    case KIND_LINE:
      return Instance_CollisionLine(q.caller, q.x1, q.y1, q.x2, q.y2, space, target, q.precise, q.notMe, list);
    case KIND_POSITION: return Instance_Position(q.x1, q.y1, space, target, list);
    case KIND_PLACE: return q.caller ? q.caller->InstancePlace(q.x1, q.y1, target, list) : nullptr;
  }
  return nullptr;
}

// The first hit over the targets in order, as a ref payload; -1 for none.
int64_t FirstHit(const Query& q, const std::vector<Target>& targets) {
  for (const Target& t : targets) {
    if (t.tilemap) {
      if (TilemapHit(q, t.ref)) return t.ref;
    } else if (CInstance* hit = InstanceCore(q, t.number, nullptr)) {
      return InstanceRef(hit->i_id);
    }
  }
  return -1;
}

// Every hit of every target, in the order the tests give them.
void GatherHits(const Query& q, const std::vector<Target>& targets, std::vector<Hit>* out) {
  for (const Target& t : targets) {
    if (t.tilemap) {
      if (TilemapHit(q, t.ref)) out->push_back({nullptr, t.ref});
      continue;
    }
    InstanceSet found;
    InstanceCore(q, t.number, &found);
    for (int32_t i = 0; i < found.m_count; ++i) out->push_back({found.m_pItems[i], 0});
  }
}

int64_t PayloadOf(const Hit& h) {
  if (!h.instance) return h.tilemap;
  return InstanceRef(h.instance->i_id);
}

void AppendRef(CDS_List* list, int64_t payload) {
  RValue v;
  v.kind = VALUE_REF;
  v.flags = 0;
  v.v64 = payload;
  list->Add(&v);
}

// Copies the gathered hits into the list, nearest to (rx, ry) first when
// ordered.
void CollisionResults_AppendToList(const std::vector<Hit>& hits, CDS_List* list, float rx, float ry, bool ordered) {
  if (hits.empty()) return;
  if (!ordered) {
    for (const Hit& h : hits) AppendRef(list, PayloadOf(h));
    return;
  }
  struct Entry {
    int64_t payload;
    float distance;
  };
  std::vector<Entry> entries;
  entries.reserve(hits.size());
  for (const Hit& h : hits) {
    float dx = 0.0f, dy = 0.0f;
    if (h.instance) {
      dx = h.instance->x - rx;
      dy = h.instance->y - ry;
    } else {
      float ex, ey;
      if (g_CollisionTilemapTests.ElementPosition && g_CollisionTilemapTests.ElementPosition(h.tilemap, &ex, &ey)) {
        dx = ex - rx;
        dy = ey - ry;
      }
    }
    entries.push_back({PayloadOf(h), dx * dx + dy * dy});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
  for (const Entry& e : entries) AppendRef(list, e.payload);
}

// The destination list of a _list builtin; null after the lookup's report.
CDS_List* ListArgument(RValue* args, int index) {
  return DsList_GetByIndex(BuiltinArg_GetRefIndex(args, index, REFTYPE_DS_LIST, true));
}

// A single-result builtin: the result is the first hit, or noone.
void Single(RValue* result, const Query& q, const RValue* target, CInstance* self, CInstance* other,
            const char* name) {
  SetNoone(result);
  int64_t hit = FirstHit(q, Targets(target, self, other, name));
  if (hit != -1) SetRefPayload(result, hit);
}

// A list builtin: the number of hits; they go into the list.
void Listed(RValue* result, const Query& q, RValue* args, int targetArg, int listArg, int orderedArg, float rx,
            float ry, CInstance* self, CInstance* other, const char* name) {
  CDS_List* list = ListArgument(args, listArg);
  if (!list) return;
  const bool ordered = BuiltinArg_GetBool(args, orderedArg);
  std::vector<Hit> hits;
  GatherHits(q, Targets(&args[targetArg], self, other, name), &hits);
  SetReal(result, static_cast<double>(hits.size()));
  CollisionResults_AppendToList(hits, list, rx, ry, ordered);
}

// The notme flag counts only for an instance caller.
Query MakeQuery(Kind kind, float x1, float y1, float x2, float y2, bool precise, bool notMe, CInstance* self) {
  CInstance* caller = AsInstance(self);
  return Query{kind, x1, y1, x2, y2, precise, notMe && caller != nullptr, caller};
}

Query PointQuery(RValue* args, Kind kind, CInstance* self) {
  return MakeQuery(kind, BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), 0, 0,
                   BuiltinArg_GetBool(args, 3), BuiltinArg_GetBool(args, 4), self);
}

Query BoxQuery(RValue* args, Kind kind, CInstance* self) {
  return MakeQuery(kind, BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2),
                   BuiltinArg_GetFloat(args, 3), BuiltinArg_GetBool(args, 5), BuiltinArg_GetBool(args, 6), self);
}

Query CircleQuery(RValue* args, CInstance* self) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1), r = BuiltinArg_GetFloat(args, 2);
  return MakeQuery(KIND_ELLIPSE, x - r, y - r, x + r, y + r, BuiltinArg_GetBool(args, 4), BuiltinArg_GetBool(args, 5),
                   self);
}

// The placement queries need an instance caller.
bool RequireCaller(CInstance* self) {
  if (IsInstance(self)) return true;
  Error_Report("%s", COLLISION_NOT_AN_INSTANCE);
  return false;
}

// A plain-number target with -1 and -2 rewritten to the ids they name.
RValue ResolvedTarget(const RValue* v, CInstance* self, CInstance* other) {
  RValue copy = *v;
  const uint32_t kind = RValue_Kind(v);
  if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) {
    int32_t n = NumberOf(v);
    int32_t r = Resolve(n, self, other);
    if (r != n) RValue_InitReal(&copy, r);
  }
  return copy;
}

}  // namespace

int64_t Collision_PlaceTarget(CInstance* caller, float x, float y, const RValue* target) {
  const Query q{KIND_PLACE, x, y, x, y, true, false, caller};
  return FirstHit(q, Targets(target, caller, nullptr, kGenericName));
}

// ---------------------------------------------------------------------------
// Builtins

BUILTIN(F_CollisionPoint) {
  Single(result, PointQuery(args, KIND_POINT, self), &args[2], self, other, "collision_point");
}

BUILTIN(F_CollisionPointList) {
  Query q = PointQuery(args, KIND_POINT, self);
  Listed(result, q, args, 2, 5, 6, q.x1, q.y1, self, other, "collision_point_list");
}

BUILTIN(F_CollisionRectangle) {
  Single(result, BoxQuery(args, KIND_RECTANGLE, self), &args[4], self, other, "collision_rectangle");
}

BUILTIN(F_CollisionRectangleList) {
  Query q = BoxQuery(args, KIND_RECTANGLE, self);
  Listed(result, q, args, 4, 7, 8, (q.x1 + q.x2) / 2, (q.y1 + q.y2) / 2, self, other, "collision_rectangle_list");
}

BUILTIN(F_CollisionCircle) {
  Single(result, CircleQuery(args, self), &args[3], self, other, kGenericName);
}

BUILTIN(F_CollisionCircleList) {
  Query q = CircleQuery(args, self);
  Listed(result, q, args, 3, 6, 7, BuiltinArg_GetFloat(args, 0), BuiltinArg_GetFloat(args, 1), self, other,
         kGenericName);
}

BUILTIN(F_CollisionEllipse) {
  Single(result, BoxQuery(args, KIND_ELLIPSE, self), &args[4], self, other, kGenericName);
}

BUILTIN(F_CollisionEllipseList) {
  Query q = BoxQuery(args, KIND_ELLIPSE, self);
  Listed(result, q, args, 4, 7, 8, (q.x1 + q.x2) / 2, (q.y1 + q.y2) / 2, self, other, kGenericName);
}

BUILTIN(F_CollisionLine) {
  Single(result, BoxQuery(args, KIND_LINE, self), &args[4], self, other, "collision_line");
}

BUILTIN(F_CollisionLineList) {
  Query q = BoxQuery(args, KIND_LINE, self);
  Listed(result, q, args, 4, 7, 8, q.x1, q.y1, self, other, "collision_line_list");
}

BUILTIN(F_InstancePlace) {
  SetNoone(result);
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  if (!RequireCaller(self)) return;
  Single(result, MakeQuery(KIND_PLACE, x, y, x, y, true, false, self), &args[2], self, other, kGenericName);
}

BUILTIN(F_InstancePlaceList) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  if (!RequireCaller(self)) return;
  Listed(result, MakeQuery(KIND_PLACE, x, y, x, y, true, false, self), args, 2, 3, 4, x, y, self, other,
         "instance_place_list");
}

BUILTIN(F_InstancePosition) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  Single(result, MakeQuery(KIND_POSITION, x, y, x, y, true, false, self), &args[2], self, other,
         "instance_position");
}

BUILTIN(F_InstancePositionList) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  Listed(result, MakeQuery(KIND_POSITION, x, y, x, y, true, false, self), args, 2, 3, 4, x, y, self, other,
         "instance_position_list");
}

BUILTIN(F_PlaceMeeting) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  SetReal(result, 0.0);
  if (!RequireCaller(self)) return;
  RValue target = ResolvedTarget(&args[2], self, other);
  SetReal(result, Collision_PlaceTarget(self, x, y, &target) != -1 ? 1.0 : 0.0);
}

BUILTIN(F_PlaceFree) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  SetReal(result, 1.0);
  if (!RequireCaller(self)) return;
  SetReal(result, self->PlaceFree(x, y) ? 1.0 : 0.0);
}

BUILTIN(F_PlaceEmpty) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  SetReal(result, 1.0);
  if (!RequireCaller(self)) return;
  bool empty = argc >= 3 ? Collision_PlaceTarget(self, x, y, &args[2]) == -1 : self->PlaceEmpty(x, y, -3);
  SetReal(result, empty ? 1.0 : 0.0);
}

BUILTIN(F_PlaceSnapped) {
  const float hsnap = BuiltinArg_GetFloat(args, 0), vsnap = BuiltinArg_GetFloat(args, 1);
  if (!IsInstance(self)) {
    Error_Report("place_snapped() can only be called from an instance\n");
    return;
  }
  auto off = [](float v, float snap) { return fabsf(v - Collision_Round(v / snap) * snap) >= 0.001f; };
  bool snapped = !(hsnap > 0.0f && off(self->x, hsnap)) && !(vsnap > 0.0f && off(self->y, vsnap));
  SetReal(result, snapped ? 1.0 : 0.0);
}

BUILTIN(F_PositionEmpty) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  SetReal(result, Instance_AnyAtPosition(x, y, Collision_CurrentSpace(AsInstance(self)), -3) ? 0.0 : 1.0);
}

BUILTIN(F_PositionMeeting) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  const Query q = MakeQuery(KIND_MEETING, x, y, x, y, true, false, self);
  SetReal(result, FirstHit(q, Targets(&args[2], self, other, "position_meeting")) != -1 ? 1.0 : 0.0);
}

BUILTIN(F_DistanceToPoint) {
  const double x = BuiltinArg_GetReal(args, 0), y = BuiltinArg_GetReal(args, 1);
  if (!IsInstance(self)) {
    Error_Report("distance_to_point() can only be called from an instance\n");
    return;
  }
  if (self->m_instFlags & INSTFLAG_BBOX_DIRTY) self->ComputeBoundingBox(true);
  const InstanceBBox& b = self->m_bbox;
  double dx = x < b.left ? x - b.left : x > b.right ? x - b.right : 0.0;
  double dy = y < b.top ? y - b.top : y > b.bottom ? y - b.bottom : 0.0;
  SetReal(result, sqrt(dx * dx + dy * dy));
}

BUILTIN(F_DistanceToObject) {
  float best = 1000000.0f;
  const int32_t target = NumberOf(&args[0]);
  // A caller that is not an instance has no box to measure from.
  if (IsInstance(self)) {
    InstanceIterator it;
    for (it.Begin(target, self, other, false); XevObjectBase* o = it.Current(); it.Advance()) {
      if (!IsInstance(o) || o == self) continue;
      CInstance* inst = static_cast<CInstance*>(o);
      if (inst->m_instFlags & INSTFLAG_DEACTIVATED) continue;
      best = std::min(best, Instance_BBoxDistance(inst, self));
    }
  }
  SetReal(result, best);
}
