// The collision-event pass over 2,000 moving instances of two objects with
// Collision events for each other (16 x 16 rectangle masks, 1400 x 1400
// room): each iteration moves every instance one step and runs the pass.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

class BenchSprites : public SpriteCollisionSource {
 public:
  bool Find(int32_t sprite, SpriteCollisionInfo* out) override {
    if (sprite != 0) return false;
    out->left = out->top = 0;
    out->right = out->bottom = 15;
    out->originX = out->originY = 8;
    out->frameCount = 1;
    out->collisionKind = SPRITE_COLLISION_RECT;
    out->nineSlice = false;
    return true;
  }
  void GetScaledBoundingBox(int32_t, float, float, bool, float out[4]) override { out[0] = out[1] = out[2] = out[3] = 0; }
  bool MaskHitsPoint(const SpriteMaskPlacement&, float, float, bool) override { return true; }
  bool MaskHitsRectangle(const SpriteMaskPlacement&, float, float, float, float, bool) override { return true; }
  bool MaskHitsSegment(const SpriteMaskPlacement&, float, float, float, float, bool) override { return true; }
  bool MaskHitsEllipse(const SpriteMaskPlacement&, float, float, float, float, bool) override { return true; }
  bool MaskHitsMask(const SpriteMaskPlacement&, const SpriteMaskPlacement&, bool) override { return true; }
};

constexpr int32_t kInstances = 2000;
constexpr float kRoomSize = 1400.0f;

void BM_CollisionPass_2000Moving(benchmark::State& state) {
  Bench_InitRuntime();
  g_GCMultithreaded = false;
  static BenchSprites sprites;
  Sprite_SetCollisionSource(&sprites);

  Object_Init();
  InstanceLists_Reset();
  for (int32_t i = 0; i < 2; ++i) {
    CObject* object = Object_Add(i, i == 0 ? "obj_ship" : "obj_rock", OBJECT_FLAG_COLLIDES, -1);
    object->m_spriteIndex = 0;
  }
  // Handlers without code: the pass does all its work, the events run
  // nothing.
  Object_AddEvent(Object_Find(0), EVENT_TYPE_COLLISION, 1, nullptr);
  Object_AddEvent(Object_Find(1), EVENT_TYPE_COLLISION, 0, nullptr);
  Object_Link();
  ObjectLists_CreateCollisionPairs();
  CollisionTrees_Reset();
  CRoom room;
  g_pCurrentRoom = &room;
  New_Room = ROOM_CHANGE_NONE;

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0.0f, kRoomSize), vel(-3.0f, 3.0f);
  std::vector<CInstance*> instances;
  for (int32_t i = 0; i < kInstances; ++i) {
    auto* inst = new CInstance(pos(rng), pos(rng), 100000 + i, i & 1, true);
    inst->hspeed = vel(rng);
    inst->vspeed = vel(rng);
    RoomList_Add(inst);
    instances.push_back(inst);
  }
  Collision_EventPass();

  for (auto _ : state) {
    for (CInstance* inst : instances) {
      float nx = inst->x + inst->hspeed, ny = inst->y + inst->vspeed;
      if (nx < 0 || nx > kRoomSize) inst->hspeed = -inst->hspeed;
      if (ny < 0 || ny > kRoomSize) inst->vspeed = -inst->vspeed;
      inst->xprevious = inst->x;
      inst->yprevious = inst->y;
      inst->SetPosition(nx, ny);
    }
    Collision_EventPass();
  }
  state.counters["instances"] = kInstances;

  for (CInstance* inst : instances) delete inst;
  CollisionTrees_Reset();
  InstanceLists_Reset();
  g_pCurrentRoom = nullptr;
  Object_FreeAll();
  Sprite_SetCollisionSource(nullptr);
}
BENCHMARK(BM_CollisionPass_2000Moving)->Unit(benchmark::kMicrosecond);

}  // namespace
