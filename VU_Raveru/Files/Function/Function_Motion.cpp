#include "VU_Raveru/Files/Function/Function_Motion.h"

#include <math.h>

#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Collision.h"
#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Collision_Query.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Files/Support/Random.h"

namespace {
constexpr int32_t kNoone = -4;
constexpr float kDegToRad = 3.1415927f / 180.0f;

bool IsInstance(const CInstance* o) { return o && o->m_kind == OBJECT_KIND_INSTANCE; }

// The cores' own report for a caller that is not an instance.
bool RequireCaller(CInstance* self) {
  if (IsInstance(self)) return true;
  Error_Report("%s", COLLISION_NOT_AN_INSTANCE);
  return false;
}

// The builtins that name themselves in the report.
bool RequireCaller(CInstance* self, const char* message) {
  if (IsInstance(self)) return true;
  Error_Report("%s", message);
  return false;
}

void Contact(CInstance* self, RValue* args, bool all) {
  const float dir = BuiltinArg_GetFloat(args, 0), distance = BuiltinArg_GetFloat(args, 1);
  if (RequireCaller(self)) self->MoveContact(dir, distance, all);
}

void Outside(CInstance* self, RValue* args, bool all) {
  const float dir = BuiltinArg_GetFloat(args, 0), distance = BuiltinArg_GetFloat(args, 1);
  if (RequireCaller(self)) self->MoveOutside(dir, distance, all);
}

void Bounce(CInstance* self, RValue* args, bool all) {
  const bool advanced = BuiltinArg_GetBool(args, 0);
  if (RequireCaller(self)) self->MoveBounce(advanced, all);
}

bool Given(int argc, RValue* args, int index) { return index < argc && RValue_Kind(&args[index]) != VALUE_UNDEFINED; }

// The result of move_and_collide: the values met, each once, in order.
void MakeResult(RValue* result, const std::vector<int64_t>& met) {
  RValue_Release(result);
  RValue_MakeArray(result, static_cast<int32_t>(met.size()));
  for (size_t i = 0; i < met.size(); ++i) {
    RValue* item = &result->pArr->m_pItems[i];
    item->kind = VALUE_REF;
    item->flags = 0;
    item->v64 = met[i];
  }
}
}  // namespace

BUILTIN(F_MotionSet) {
  const float dir = BuiltinArg_GetFloat(args, 0), speed = BuiltinArg_GetFloat(args, 1);
  if (!RequireCaller(self, "motion_set() can only be called from an instance\n")) return;
  self->SetDirection(dir);
  self->SetSpeed(speed);
}

BUILTIN(F_MotionAdd) {
  const float dir = BuiltinArg_GetFloat(args, 0), speed = BuiltinArg_GetFloat(args, 1);
  if (!RequireCaller(self, "motion_add() can only be called from an instance\n")) return;
  self->MotionAddStep(dir, speed);
}

BUILTIN(F_MoveTowardsPoint) {
  const float x = BuiltinArg_GetFloat(args, 0), y = BuiltinArg_GetFloat(args, 1);
  const float speed = BuiltinArg_GetFloat(args, 2);
  if (RequireCaller(self)) self->MoveTowardsPoint(x, y, speed);
}

BUILTIN(F_MoveSnap) {
  const float h = BuiltinArg_GetFloat(args, 0), v = BuiltinArg_GetFloat(args, 1);
  if (RequireCaller(self)) self->MoveSnap(h, v);
}

BUILTIN(F_MoveWrap) {
  const bool horizontal = BuiltinArg_GetBool(args, 0), vertical = BuiltinArg_GetBool(args, 1);
  const float margin = BuiltinArg_GetFloat(args, 2);
  CRoom* room = Run_GetCurrentRoom();
  // Nothing to wrap without a room or an instance to move.
  if (!room || !IsInstance(self)) return;
  const float w = static_cast<float>(room->m_width), h = static_cast<float>(room->m_height);
  if (horizontal) {
    if (self->x < -margin) self->SetPosition(self->x + w + 2 * margin, self->y);
    if (self->x > w + margin) self->SetPosition(self->x - w - 2 * margin, self->y);
  }
  if (vertical) {
    if (self->y < -margin) self->SetPosition(self->x, self->y + h + 2 * margin);
    if (self->y > h + margin) self->SetPosition(self->x, self->y - h - 2 * margin);
  }
}

BUILTIN(F_MoveRandom) {
  const int32_t hsnap = BuiltinArg_GetInt32(args, 0), vsnap = BuiltinArg_GetInt32(args, 1);
  if (!RequireCaller(self, "move_random() can only be called from an instance\n")) return;
  CRoom* room = Run_GetCurrentRoom();
  if (!room) return;
  float xmin = 0, ymin = 0, xmax = static_cast<float>(room->m_width), ymax = static_cast<float>(room->m_height);
  SpriteCollisionInfo info;
  if (Sprite_GetCollisionInfo(self->sprite_index, &info) || Sprite_GetCollisionInfo(self->mask_index, &info)) {
    if (self->m_instFlags & INSTFLAG_BBOX_DIRTY) self->ComputeBoundingBox(true);
    const InstanceBBox& b = self->m_bbox;
    xmin = Collision_Round(self->x - b.left);
    xmax = Collision_Round(static_cast<float>(room->m_width) + self->x - b.right);
    ymin = Collision_Round(self->y - b.top);
    ymax = Collision_Round(static_cast<float>(room->m_height) + self->y - b.bottom);
  }
  // A range of 0 (the box as wide as the room) keeps its low end.
  auto pick = [](float lo, float hi, int32_t snap) {
    const int32_t range = static_cast<int32_t>(hi - lo);
    float v = lo + static_cast<float>(range != 0 ? Random_Int(range) : 0);
    if (snap > 0) v = floorf(v / static_cast<float>(snap)) * static_cast<float>(snap);
    return v;
  };
  for (int32_t attempt = 0; attempt < 100; ++attempt) {
    const float nx = pick(xmin, xmax, hsnap);
    const float ny = pick(ymin, ymax, vsnap);
    if (self->PlaceFree(nx, ny)) {
      self->SetPosition(nx, ny);
      return;
    }
  }
}

BUILTIN(F_MoveContactSolid) { Contact(self, args, false); }
BUILTIN(F_MoveContactAll) { Contact(self, args, true); }
BUILTIN(F_MoveOutsideSolid) { Outside(self, args, false); }
BUILTIN(F_MoveOutsideAll) { Outside(self, args, true); }
BUILTIN(F_MoveBounceSolid) { Bounce(self, args, false); }
BUILTIN(F_MoveBounceAll) { Bounce(self, args, true); }

BUILTIN(F_MoveAndCollide) {
  if (!RequireCaller(self, "Error:: move_and_collide::current self is not an instance")) return;
  std::vector<int64_t> met;
  MakeResult(result, met);
  const float dx = BuiltinArg_GetFloat(args, 0), dy = BuiltinArg_GetFloat(args, 1);
  int32_t iterations = Given(argc, args, 3) && argc >= 4 ? BuiltinArg_GetInt32(args, 3) : 4;
  float xoff = 0, yoff = 0, xlimit = -1, ylimit = -1;
  if (argc >= 6) {
    if (Given(argc, args, 4)) xoff = BuiltinArg_GetFloat(args, 4);
    if (Given(argc, args, 5)) yoff = BuiltinArg_GetFloat(args, 5);
  }
  if (argc >= 8) {
    if (Given(argc, args, 6)) xlimit = BuiltinArg_GetFloat(args, 6);
    if (Given(argc, args, 7)) ylimit = BuiltinArg_GetFloat(args, 7);
  }

  RValue target = args[2];
  const uint32_t kind = RValue_Kind(&target);
  if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) {
    const int32_t n = BuiltinArg_GetInt32(args, 2);
    if (n == kNoone) return;
    if (n == -1) RValue_InitReal(&target, self->i_id);
    if (n == -2 && IsInstance(other)) RValue_InitReal(&target, other->i_id);
  }
  if (Collision_PlaceTarget(self, self->x, self->y, &target) != -1) return;
  const float eps = static_cast<float>(g_MathEpsilon);
  if (fabsf(dx) < eps && fabsf(dy) < eps) return;
  if (iterations <= 0) return;

  const float x0 = self->x, y0 = self->y;
  auto clamp = [](float v, float start, float limit) {
    if (limit < 0) return v;
    const float lo = start - limit, hi = start + limit;
    return v < lo ? lo : (v < hi ? v : hi);
  };
  const bool slide = xoff == 0.0f && yoff == 0.0f;
  float ox = 0, oy = 0;
  if (!slide) {
    const float len = sqrtf(xoff * xoff + yoff * yoff);
    ox = xoff / len;
    oy = yoff / len;
  }
  const float dist = sqrtf(dx * dx + dy * dy);
  const float ux = dx / dist, uy = dy / dist;
  const float step = dist / static_cast<float>(iterations);
  float remaining = dist;
  int32_t n = iterations + 1;
  auto note = [&met](int64_t hit) {
    for (int64_t m : met)
      if (m == hit) return;
    met.push_back(hit);
  };
  // Moves there when free (true); else notes what blocks it.
  auto tryMove = [&](float cx, float cy) {
    cx = clamp(cx, x0, xlimit);
    cy = clamp(cy, y0, ylimit);
    const int64_t hit = Collision_PlaceTarget(self, cx, cy, &target);
    if (hit == -1) {
      self->SetPosition(cx, cy);
      return true;
    }
    note(hit);
    return false;
  };
  for (int32_t i = 0; i < iterations; ++i) {
    if (remaining <= 0.0f) break;
    const float s = step > remaining ? remaining : step;
    if (tryMove(self->x + s * ux, self->y + s * uy)) {
      remaining -= s;
    } else {
      bool moved = false;
      for (int32_t k = 1; k < n && !moved; ++k) {
        const float fk = static_cast<float>(k);
        const float a = 0.70710677f * s;
        if (slide) {
          moved = tryMove(self->x + a * (ux + fk * uy), self->y + a * (uy - fk * ux)) ||
                  tryMove(self->x + a * (ux - fk * uy), self->y + a * (uy + fk * ux));
        } else {
          moved = tryMove(self->x + a * (ux + fk * ox), self->y + a * (uy + fk * oy));
        }
        if (moved) remaining -= fk * s;
      }
      if (!moved) break;
    }
    --n;
  }
  MakeResult(result, met);
}

BUILTIN(F_PathStart) {
  const int32_t path = BuiltinArg_GetRefInRange(args, 0, REF_TYPE_PATH, Path_GetCount());
  const float speed = BuiltinArg_GetFloat(args, 1);
  const int32_t endAction = BuiltinArg_GetInt32(args, 2);
  const bool absolute = BuiltinArg_GetBool(args, 3);
  if (!RequireCaller(self, "path_start :: function cannot be called from outside the scope of an instance")) return;
  CInstance_StartPath(self, path, speed, 1.0f, 0.0f, !absolute, endAction);
}

BUILTIN(F_PathEnd) {
  if (!RequireCaller(self, "path_end :: function cannot be called from outside the scope of an instance")) return;
  CInstance_StartPath(self, -1, 0.0f, 1.0f, 0.0f, false, 0);
}
