// Tests of the stage grid: the game started from its own data file, an
// arena of 15 x 13 tiles filled by the test (the grid layers, passages,
// zones and the occupancy grid), instances placed at pixel positions.
#pragma once
#include <utility>

#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "support/GameFolders.h"

class GridTest : public GameFoldersTest {
 protected:
  static constexpr int kW = 15;
  static constexpr int kH = 13;

  void SetUp() override {
    GameFoldersTest::SetUp();
    SetGlobal("active_map_w", V(static_cast<double>(kW)));
    SetGlobal("active_map_h", V(static_cast<double>(kH)));
    SetGlobal("active_map_w_minus_1", V(kW - 1.0));
    SetGlobal("active_map_h_minus_1", V(kH - 1.0));
    SetGlobal("stage_width", V(kW - 1.0));
    SetGlobal("stage_height", V(kH - 1.0));
    SetGlobal("current_frame", V(0.0));
  }

 public:
  // A grid array of w columns of h values.
  static V Grid(int w, int h, double value) {
    V columns;
    for (int gx = 0; gx < w; ++gx) {
      V column;
      for (int gy = 0; gy < h; ++gy) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(column), gy), value);
      RValue_ArraySet(qtx::Raw(columns), qtx::Raw(column), nullptr, gx);
    }
    return columns;
  }

  // The arena without passages, gimmicks or zones (w x h tiles, the room as
  // large), the passage tables of 32 entries and the directions of the game.
  static void MakeArena(int w = kW, int h = kH) {
    for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0",
                              "tile_map_param1", "tile_map_object1", "tile_map_object2", "tile_map_zone",
                              "tile_online_block"})
      SetGlobal(layer, Grid(w, h, 0));
    for (const char* table : {"passage_dx", "passage_dy", "passage_dz"}) SetGlobal(table, Zeros(32));
    SetGlobal("dir_to_dx", Array({0, 1, 0, -1}));
    SetGlobal("dir_to_dy", Array({1, 0, -1, 0}));
  }
  // Writes layer[gx][gy].
  static void SetTile(const char* layer, int gx, int gy, const V& value) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(layer));
    RValue* column = RValue_ArrayElementForWrite(grid, gx);
    RValue_Assign(RValue_ArrayElementForWrite(column, gy), qtx::Raw(value));
  }
  static void SetTile(const char* layer, int gx, int gy, double value) { SetTile(layer, gx, gy, V(value)); }
  static void SetEntry(const char* table, int i, double value) {
    RValue* t = g_pGlobalObject->FindOwnVariable(Variable_Find(table));
    RValue_AssignReal(RValue_ArrayElementForWrite(t, i), value);
  }
  static void SetPassage(int p, double dx, double dy, double dz) {
    SetEntry("passage_dx", p, dx);
    SetEntry("passage_dy", p, dy);
    SetEntry("passage_dz", p, dz);
  }
  // A passage tile of a layer (0 floor, 1 block) with passage number p.
  static void PassageTile(int layer, int gx, int gy, int p) {
    SetTile(layer == 0 ? "tile_map_kind0" : "tile_map_kind1", gx, gy, 768);
    SetTile(layer == 0 ? "tile_map_param0" : "tile_map_param1", gx, gy, p);
  }

  // An instance at a pixel position; with a sprite of the game data it has
  // the 16 x 16 box of a tile from there.
  static V NewAt(int32_t object, double x, double y, bool box = false) {
    CInstance* inst =
        Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    if (box) inst->SetSpriteIndex(1357);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  static std::pair<double, double> Pair(const V& a) { return {At(a, 0), At(a, 1)}; }
  // A plain struct standing for the calling instance, kept alive.
  static XevObjectBase* Holder() {
    XevObjectBase* holder = NewStruct();
    GC_AddRoot(holder);
    return holder;
  }
  static V Own(XevObjectBase* holder, const char* name) {
    RValue* slot = holder->FindOwnVariable(Variable_Find(name));
    return slot ? V(qtx::Of(*slot)) : V();
  }
  static void SetOwn(XevObjectBase* holder, const char* name, const V& value) {
    RValue_Assign(holder->GetVariableForWrite(Variable_FindOrAdd(name)), qtx::Raw(value));
  }
};
