#include "VU_Raveru/Files/Room/Room_Layers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "support/LayerGame.h"

namespace {

using testvalues::Real;

class RoomLayersTest : public LayerGameTest {
 protected:
  // The names of the room's layers in list order.
  static std::vector<std::string> Names(const CRoom* room) {
    std::vector<std::string> out;
    for (const RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext) out.push_back(l->m_pName ? l->m_pName : "");
    return out;
  }
  // Instance ids of a layer's instance elements in list order.
  static std::vector<int32_t> InstanceIds(const RoomLayer* layer) {
    std::vector<int32_t> out;
    for (const LayerElement* e = layer->m_pFirst; e; e = e->m_pNext)
      if (e->m_kind == LAYER_ELEMENT_INSTANCE) out.push_back(static_cast<const InstanceElement*>(e)->m_instanceId);
    return out;
  }
  static CInstance* Make(float depth) { return g_pCurrentRoom->CreateInstanceAtDepth(0, 0, depth, 0); }

  // Every instance of the room stands on exactly one layer: its flag, a
  // layer of its id, one element of its id in the whole room, bound to it
  // and listed in the room's map.
  static void ExpectEachInstanceOnOneLayer() {
    CRoom* room = g_pCurrentRoom;
    std::vector<CInstance*> all;
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) all.push_back(i);
    for (int32_t k = 0; k < RoomDeactivated_List().m_count; ++k) all.push_back(RoomDeactivated_List().m_pItems[k]);
    for (CInstance* i : all) {
      SCOPED_TRACE(i->i_id);
      EXPECT_TRUE(i->m_instFlags & INSTFLAG_ON_LAYER);
      RoomLayer* layer = Layer_FindById(room, i->layer);
      ASSERT_NE(layer, nullptr);
      int elements = 0;
      for (RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext)
        for (LayerElement* e = l->m_pFirst; e; e = e->m_pNext)
          if (e->m_kind == LAYER_ELEMENT_INSTANCE && static_cast<InstanceElement*>(e)->m_instanceId == i->i_id) {
            ++elements;
            EXPECT_EQ(l, layer);
            EXPECT_EQ(static_cast<InstanceElement*>(e)->m_pInstance, i);
          }
      EXPECT_EQ(elements, 1);
      EXPECT_EQ(Layer_GetInstanceLayerId(room, i->i_id), layer->m_id);
    }
  }
};

// --- the model -----------------------------------------------------------------

TEST_F(RoomLayersTest, LayersStandInClassAndDepthOrderWithIdsAboveRoomData) {
  AddRoom(0, "rm", 0);
  StartGame();
  CRoom* room = g_pCurrentRoom;
  Layer_RaiseRoomDataLayerIdMax(100);
  RoomLayer* a = Layer_Create(room, 0, "a", LAYER_CLASS_ROOM);
  RoomLayer* b = Layer_Create(room, 0, "b", LAYER_CLASS_ROOM);
  Layer_Create(room, -1000, "front", LAYER_CLASS_ROOM);
  EXPECT_EQ(Layer_FindAtDepth(room, 0, false), a);
  EXPECT_EQ(Layer_FindAtDepth(room, 0, true), nullptr);
  Layer_Create(room, 1000, "ui", LAYER_CLASS_VIEW_UI);
  // UI classes first, then the Room layers by depth; among equal depths the
  // newer goes after (it is drawn before).
  EXPECT_EQ(Names(room), (std::vector<std::string>{"ui", "front", "a", "b"}));
  EXPECT_GT(a->m_id, 100);
  EXPECT_EQ(b->m_id, a->m_id + 1);
  EXPECT_EQ(Layer_FindById(room, b->m_id), b);
  EXPECT_EQ(Layer_FindByName(room, "B"), b);
  // A search by depth stops at the first deeper layer, the UI layer now.
  EXPECT_EQ(Layer_FindAtDepth(room, 0, false), nullptr);
  // Ids stay unique after a layer goes.
  Layer_Destroy(room, a->m_id);
  EXPECT_GT(Layer_Create(room, 0, "c", LAYER_CLASS_ROOM)->m_id, b->m_id);
}

TEST_F(RoomLayersTest, TheRoomMapsHashLayerKeysAndReplaceAPresentKey) {
  // (k x 0x1E3779B1 + 1), 31 bits.
  EXPECT_EQ(LayerIdHash::Hash(0), 1);
  EXPECT_EQ(LayerIdHash::Hash(1), 0x1E3779B2);
  EXPECT_EQ(LayerIdHash::Hash(2), 0x3C6EF363);
  EXPECT_EQ(LayerIdHash::Hash(-1), 0x61C88650);
  ElementIdMap map(8);
  LayerElement first, second;
  for (int32_t id = 0; id < 40; ++id) map.Insert(id * 8, &first);
  map.Insert(16, &second);
  EXPECT_EQ(map.m_numUsed, 40);
  EXPECT_EQ(*map.Find(16), &second);
  EXPECT_EQ(map.Find(17), nullptr);
}

TEST_F(RoomLayersTest, InstancesArePlacedOnRunTimeLayersAtTheirWholeDepth) {
  AddRoom(0, "rm", 0);
  StartGame();
  CRoom* room = g_pCurrentRoom;
  CInstance* a = Make(-3.7f);
  CInstance* b = Make(-3.2f);
  RoomLayer* layer = Layer_FindById(room, a->layer);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_depth, -3);
  EXPECT_TRUE(layer->m_runtimeCreated);
  EXPECT_EQ(b->layer, a->layer);
  EXPECT_FLOAT_EQ(a->depth, -3.0f);
  // A UI layer of greater depth at the front stops the walk for a layer at
  // depth 0: a new one is made though one exists.
  CInstance* c = Make(0.0f);
  Layer_Create(room, 1000, "hud", LAYER_CLASS_VIEW_UI);
  CInstance* d = Make(0.0f);
  EXPECT_NE(c->layer, d->layer);
  ExpectEachInstanceOnOneLayer();
}

TEST_F(RoomLayersTest, DepthChangesMoveAnInstanceAloneWithItsLayerOrToAnother) {
  AddRoom(0, "rm", 0);
  StartGame();
  CRoom* room = g_pCurrentRoom;
  // A new depth, handled as the end of a step does.
  auto moveTo = [](CInstance* inst, float depth) {
    inst->depth = depth;
    DepthChange_Add(inst);
    Layer_ProcessDepthChanges();
  };
  CInstance* alone = Make(0.0f);
  const int32_t first = alone->layer;
  // Within 20 of its layer, alone on a run-time layer: the layer moves.
  moveTo(alone, 10.0f);
  EXPECT_EQ(alone->layer, first);
  EXPECT_EQ(Layer_FindById(room, first)->m_depth, 10);
  // Onto a run-time layer of the same depth: the two merge.
  CInstance* other = Make(14.0f);
  const int32_t second = other->layer;
  moveTo(other, 10.0f);
  EXPECT_EQ(Layer_FindById(room, second), nullptr);
  EXPECT_EQ(other->layer, first);
  EXPECT_EQ(Layer_FindById(room, first)->m_elementCount, 2);
  // 20 or more away: the instance leaves for a layer at its new depth and
  // an emptied run-time layer goes.
  CInstance* far = Make(0.0f);
  const int32_t left = far->layer;
  moveTo(far, 25.0f);
  EXPECT_EQ(Layer_FindById(room, left), nullptr);
  EXPECT_EQ(Layer_FindById(room, far->layer)->m_depth, 25);
  ExpectEachInstanceOnOneLayer();
}

TEST_F(RoomLayersTest, ABoundInstanceIsNotAddedTwice) {
  AddRoom(0, "rm", 0);
  StartGame();
  CatchWarnings();
  CRoom* room = g_pCurrentRoom;
  CInstance* i = Make(0.0f);
  const int32_t home = i->layer;
  RoomLayer* other = Layer_Create(room, 5, "other", LAYER_CLASS_ROOM);
  Layer_AddInstance(room, other, i, 0);  // on a layer: nothing
  EXPECT_EQ(i->layer, home);
  i->m_instFlags &= ~INSTFLAG_ON_LAYER;
  Layer_AddInstance(room, other, i, 0);
  EXPECT_TRUE(Reported("Attempting to add instance " + std::to_string(i->i_id) + " multiple times to a layer\n"));
  EXPECT_EQ(Layer_GetInstanceLayerId(room, i->i_id), home);
  EXPECT_EQ(other->m_elementCount, 0);
}

TEST_F(RoomLayersTest, ElementsAtADepthNeedALayerUnlessOneMayBeMade) {
  AddRoom(0, "rm", 0);
  StartGame();
  CRoom* room = g_pCurrentRoom;
  SpriteElement* kept = Layer_AllocSpriteElement();
  EXPECT_EQ(Layer_AddElementAtDepth(room, 300, kept, true, false), -1);
  EXPECT_EQ(room->m_layerData.m_count, 0);
  const int32_t id = Layer_AddElementAtDepth(room, 300, kept, true, true);
  ASSERT_GE(id, 0);
  RoomLayer* layer = nullptr;
  EXPECT_EQ(Layer_FindElementById(room, id, &layer), kept);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->m_runtimeCreated);
  EXPECT_EQ(layer->m_depth, 300);
  // Its last element gone, a run-time layer goes too.
  Layer_DestroyElement(room, id, true, false, true);
  EXPECT_EQ(room->m_layerData.m_count, 0);
}

TEST_F(RoomLayersTest, DestroyingALayerDestroysItsInstancesClearingARoomDoesNot) {
  AddRoom(0, "rm", 0);
  StartGame();
  CRoom* room = g_pCurrentRoom;
  CInstance* a = Make(4.0f);
  CInstance* b = Make(4.0f);
  Layer_Destroy(room, a->layer);
  // Destroyed with their destroy events.
  for (CInstance* i : {a, b})
    EXPECT_EQ(i->m_instFlags & (INSTFLAG_DESTROY_STARTED | INSTFLAG_MARKED_DESTROYED),
              INSTFLAG_DESTROY_STARTED | INSTFLAG_MARKED_DESTROYED);
  EXPECT_EQ(a->layer, -1);
  EXPECT_EQ(room->m_layerData.m_count, 0);

  CInstance* c = Make(8.0f);
  Layer_ClearRoom(room);
  EXPECT_FALSE(c->m_instFlags & (INSTFLAG_DESTROY_STARTED | INSTFLAG_MARKED_DESTROYED | INSTFLAG_ON_LAYER));
  EXPECT_EQ(c->layer, -1);
}

TEST_F(RoomLayersTest, RemovalsAskedForInTheCurrentRoomWaitForTheDrawingPass) {
  AddRoom(0, "rm", 0);
  AddRoom(1, "rm_other", 0);
  StartGame();
  Layer_InstallRunHooks();
  CRoom* room = g_pCurrentRoom;
  RoomLayer* layer = Layer_Create(room, 0, "l", LAYER_CLASS_ROOM);
  SpriteElement* e = Layer_AllocSpriteElement();
  const int32_t id = Layer_AddElement(room, layer, e, true);
  Layer_RequestElementRemoval(room, e);
  EXPECT_EQ(Layer_FindElementById(room, id, nullptr), e);
  EXPECT_EQ(e->m_kind, LAYER_ELEMENT_SPRITE | LAYER_ELEMENT_PENDING_REMOVAL);
  Layer_RequestElementRemoval(room, e);  // once in the set
  EXPECT_EQ(g_LayerState.m_pendingRemovals.size(), 1u);
  Run_ProcessDeferred();
  EXPECT_EQ(Layer_FindElementById(room, id, nullptr), nullptr);
  EXPECT_EQ(layer->m_elementCount, 0);
  EXPECT_TRUE(g_LayerState.m_pendingRemovals.empty());

  // Another room's element goes at once.
  CRoom* asset = Room_GetByIndex(1);
  RoomLayer* away = Layer_Create(asset, 0, "away", LAYER_CLASS_ROOM);
  TileElement* t = Layer_AllocTileElement();
  const int32_t tid = Layer_AddElement(asset, away, t, false);
  Layer_RequestElementRemoval(asset, t);
  EXPECT_EQ(Layer_FindElementById(asset, tid, nullptr), nullptr);
  EXPECT_TRUE(g_LayerState.m_pendingRemovals.empty());
}

TEST_F(RoomLayersTest, ResizingKeepsTheOverlapAndGrowsToAtLeastOneCell) {
  TilemapElement* e = Layer_AllocTilemapElement();
  e->m_width = 3;
  e->m_height = 2;
  e->m_pCells = Tilemap_NewCells(6);
  for (uint32_t i = 0; i < 6; ++i) e->m_pCells[i] = i + 1;
  Tilemap_Resize(e, 0, 5);
  ASSERT_EQ(e->m_width, 1);
  ASSERT_EQ(e->m_height, 5);
  EXPECT_EQ(std::vector<uint32_t>(e->m_pCells, e->m_pCells + 5), (std::vector<uint32_t>{1, 4, 0, 0, 0}));
  Layer_FreeElement(e);
  // Negative and oversized maps have no cells to make.
  EXPECT_EQ(Tilemap_CellCount(-1, 4), -1);
  EXPECT_EQ(Tilemap_CellCount(70000, 70000), -1);
  EXPECT_EQ(Tilemap_CellCount(0, 4), 0);
}

// Run-length cells: a run byte with bit 7 repeats one word (n & 0x7f) + 1
// times, else (n & 0x7f) words follow. A stream is never read past its
// bytes nor written past the expected cells.
TEST_F(RoomLayersTest, RunLengthCellsDecodeWithinTheirBounds) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t expected;
    int64_t described;
    std::vector<uint32_t> cells;
  };
  const std::vector<Case> cases = {
      {"0x85 then 7: six cells of 7", {0x85, 7, 0, 0, 0}, 6, 6, {7, 7, 7, 7, 7, 7}},
      {"0x02 copies two words", {0x02, 1, 0, 0, 0, 2, 0, 0, 0}, 2, 2, {1, 2}},
      {"0x00 produces nothing", {0x00, 0x81, 9, 0, 0, 0}, 2, 2, {9, 9}},
      {"a repeat past the map writes what fits", {0x8F, 3, 0, 0, 0}, 4, 16, {3, 3, 3, 3}},
      {"a copy past the map writes what fits", {0x03, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 2, 3, {1, 2}},
      {"a repeat whose word is cut off", {0x85, 7, 0}, 3, 0, {0, 0, 0}},
      {"a copy cut off by the input", {0x04, 5, 0, 0, 0, 6, 0}, 3, 1, {5, 0, 0}},
      {"too few runs", {0x81, 4, 0, 0, 0}, 5, 2, {4, 4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exactly sized blocks: a read or write past them shows under the
    // address sanitizer.
    std::vector<uint8_t> input(c.bytes);
    std::vector<uint32_t> cells(static_cast<size_t>(c.expected), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Tilemap_DecodeRLE(input.data(), input.size(), cells.data(), c.expected), c.described);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cells, c.cells);
    if (c.described == c.expected) {
      EXPECT_EQ(out.find("size mismatch"), std::string::npos);
    } else {
      const std::string message = "size mismatch got " + std::to_string(c.described) + " expected " +
                                  std::to_string(c.expected) + " - sz=" + std::to_string(c.expected - c.described);
      EXPECT_NE(out.find(message), std::string::npos) << out;
    }
  }
}

// --- room data -----------------------------------------------------------------

datafile::LayerDesc Layer(const char* name, int32_t id, int32_t type, int32_t depth) {
  datafile::LayerDesc l;
  l.name = name;
  l.id = id;
  l.type = type;
  l.depth = depth;
  return l;
}

const std::vector<uint32_t> kCells = {7, 7, 7, 7, 7, 7, 1, 2, 3, 0x90000005u, 0, 0};

// rm_layers: three placed instances, two of them listed by an instance
// layer; a background, a 4 x 3 tilemap, an asset layer with one element of
// each kind and two effect layers.
datafile::RoomDesc LayeredRoom(const char* name = "rm_layers") {
  datafile::RoomDesc r{name};
  r.instances = {{10, 10, 0, 100001}, {20, 20, 0, 100002}, {30, 30, 0, 100003}};
  datafile::LayerDesc instances = Layer("Instances", 5, 2, 100);
  instances.instances = {100001, 100002};
  datafile::LayerDesc background = Layer("Background", 3, 1, 1000);
  background.bgSprite = 2;
  background.bgHtiled = true;
  background.bgColour = 0x80FF0000u;
  background.bgImageSpeed = 0.5f;
  datafile::LayerDesc tiles = Layer("Tiles", 40, 4, 200);
  tiles.x = 8;
  tiles.tileset = 0;
  tiles.width = 4;
  tiles.height = 3;
  tiles.cells = kCells;
  datafile::LayerDesc assets = Layer("Assets", 12, 3, -50);
  assets.tiles.push_back({4, 6, 1, 16, 32, 8, 8, 2.0f, 1.0f, 0xFF00FF00u});
  datafile::AssetSpriteDesc sprite;
  sprite.name = "spr_deco";
  sprite.index = 3;
  sprite.x = 50;
  sprite.imageIndex = 2.0f;
  assets.sprites.push_back(sprite);
  datafile::AssetSpriteDesc sequence;
  sequence.name = "seq_a";
  sequence.index = 1;
  sequence.imageIndex = 4.5f;
  sequence.x = 20;
  sequence.y = 30;
  sequence.xscale = 2.0f;
  sequence.yscale = 0.5f;
  sequence.colour = 0x80112233u;
  sequence.imageSpeed = 3.0f;
  sequence.speedType = 1;
  sequence.angle = 45.0f;
  assets.sequences.push_back(sequence);
  datafile::AssetParticleDesc particle;
  particle.name = "ps_a";
  particle.systemId = 77;
  particle.asset = 2;
  assets.particles.push_back(particle);
  datafile::AssetTextDesc text;
  text.name = "txt_a";
  text.text = "hello";
  text.alignment = 0x0201;
  assets.texts.push_back(text);
  datafile::LayerDesc fx = Layer("Fx", 9, 6, 0);
  fx.effectType = "_effect_blur";
  fx.effectProperties = {{1, "g_Col", std::string("#80FF0000")}, {1, "g_Col", std::string("#FF000000")},
                         {0, "g_Amount", std::string("2.5")},   {2, "g_Tex", std::string("noise.png")},
                         {2, "g_Mode", std::string("soft")},    {0, "g_Unset", std::nullopt}};
  datafile::LayerDesc glow = Layer("Glow", 11, 2, 0);
  glow.effectType = "_effect_glow";
  r.layers = {instances, background, tiles, assets, fx, glow};
  return r;
}

TEST_F(RoomLayersTest, TheRoomChunkBuildsLayersThatAStartingRoomCopies) {
  ASSERT_TRUE(Start({LayeredRoom()}));
  const CRoom* asset = Room_GetByIndex(0);
  ASSERT_NE(asset, nullptr);
  // Stored ids and depths, in class and depth order.
  const std::vector<std::string> order = {"Assets", "Fx", "Glow", "Instances", "Tiles", "Background"};
  EXPECT_EQ(Names(asset), order);
  std::vector<int32_t> ids, depths;
  for (const RoomLayer* l = asset->m_layerData.m_pFirst; l; l = l->m_pNext) {
    ids.push_back(l->m_id);
    depths.push_back(l->m_depth);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{12, 9, 11, 5, 40, 3}));
  EXPECT_EQ(depths, (std::vector<int32_t>{-50, 0, 0, 100, 200, 1000}));
  // The asset's instance elements stand in reverse record order, unbound;
  // its tilemap points at the coded cells in the file.
  RoomLayer* assetInstances = Layer_FindByName(const_cast<CRoom*>(asset), "Instances");
  EXPECT_EQ(InstanceIds(assetInstances), (std::vector<int32_t>{100002, 100001}));
  const auto* assetMap = static_cast<const TilemapElement*>(Layer_FindByName(const_cast<CRoom*>(asset), "Tiles")->m_pFirst);
  EXPECT_TRUE(assetMap->m_fCoded);

  // The running room: the same ids, owned decoded cells, every instance on
  // one layer (the unlisted one on a run-time layer at its depth, after the
  // layers of that depth).
  CRoom* room = g_pCurrentRoom;
  EXPECT_EQ(Names(room), (std::vector<std::string>{"Assets", "Fx", "Glow", "", "Instances", "Tiles", "Background"}));
  RoomLayer* tiles = LayerNamed("Tiles");
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->m_id, 40);
  const auto* map = static_cast<const TilemapElement*>(tiles->m_pFirst);
  ASSERT_EQ(map->m_kind, LAYER_ELEMENT_TILEMAP);
  EXPECT_STREQ(map->m_pName, "Tiles");
  EXPECT_EQ(map->m_id, assetMap->m_id);
  EXPECT_FALSE(map->m_fCoded);
  EXPECT_EQ(std::vector<uint32_t>(map->m_pCells, map->m_pCells + 12), kCells);
  EXPECT_EQ(InstanceIds(LayerNamed("Instances")), (std::vector<int32_t>{100001, 100002}));
  EXPECT_EQ(InstanceIdMap_Find(100001)->layer, 5);
  RoomLayer* loose = Layer_FindById(room, InstanceIdMap_Find(100003)->layer);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->m_runtimeCreated);
  ExpectEachInstanceOnOneLayer();
  // Run-time layer ids continue above those of the data.
  EXPECT_GT(Layer_Create(room, 0, "late", LAYER_CLASS_ROOM)->m_id, 40);

  // The background and the assets.
  const auto* bg = static_cast<const BackgroundElement*>(LayerNamed("Background")->m_pFirst);
  ASSERT_EQ(bg->m_kind, LAYER_ELEMENT_BACKGROUND);
  ASSERT_NE(bg->m_pData, nullptr);
  EXPECT_EQ(bg->m_pData->sprite, 2);
  EXPECT_TRUE(bg->m_pData->htiled);
  EXPECT_EQ(bg->m_pData->blend, 0xFF0000);
  EXPECT_FLOAT_EQ(bg->m_pData->alpha, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(bg->m_pData->imageSpeed, 0.5f);
  std::vector<uint32_t> kinds;
  for (const LayerElement* e = LayerNamed("Assets")->m_pFirst; e; e = e->m_pNext) kinds.push_back(e->m_kind);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{LAYER_ELEMENT_TILE, LAYER_ELEMENT_SPRITE, LAYER_ELEMENT_SEQUENCE,
                                          LAYER_ELEMENT_PARTICLE_SYSTEM, LAYER_ELEMENT_TEXT}));
  const LayerElement* e = LayerNamed("Assets")->m_pFirst;
  const auto* tile = static_cast<const TileElement*>(e);
  EXPECT_TRUE(tile->m_tileVisible);
  EXPECT_EQ(tile->m_left, 16);
  EXPECT_EQ(tile->m_blend, 0x00FF00);
  const auto* sprite = static_cast<const SpriteElement*>(e->m_pNext);
  EXPECT_STREQ(sprite->m_pName, "spr_deco");
  EXPECT_EQ(sprite->m_sprite, 3);
  EXPECT_FLOAT_EQ(sprite->m_x, 50.0f);
  EXPECT_FLOAT_EQ(sprite->m_sequencePosition, 2.0f);
  const auto* sequence = static_cast<const SequenceElement*>(e->m_pNext->m_pNext);
  EXPECT_FLOAT_EQ(sequence->m_headPosition, 4.5f);
  EXPECT_EQ(sequence->m_sequence, 1);
  EXPECT_FLOAT_EQ(sequence->m_x, 20.0f);
  EXPECT_FLOAT_EQ(sequence->m_y, 30.0f);
  EXPECT_FLOAT_EQ(sequence->m_xscale, 2.0f);
  EXPECT_FLOAT_EQ(sequence->m_yscale, 0.5f);
  EXPECT_EQ(sequence->m_blend, 0x112233);
  EXPECT_FLOAT_EQ(sequence->m_alpha, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(sequence->m_imageSpeed, 3.0f);
  EXPECT_EQ(sequence->m_speedType, 1);
  EXPECT_FLOAT_EQ(sequence->m_angle, 45.0f);
  EXPECT_EQ(static_cast<const ParticleSystemElement*>(e->m_pNext->m_pNext->m_pNext)->m_systemId, 77);
  const auto* text = static_cast<const TextElement*>(e->m_pNext->m_pNext->m_pNext->m_pNext);
  EXPECT_STREQ(text->m_pText, "hello");
  EXPECT_EQ(text->m_alignment, 0x0201);
}

TEST_F(RoomLayersTest, EffectPropertiesBecomeTheLayersEffectDescription) {
  ASSERT_TRUE(Start({LayeredRoom()}));
  const EffectInfo* fx = LayerNamed("Fx")->m_pEffectInfo;
  ASSERT_NE(fx, nullptr);
  EXPECT_STREQ(fx->typeName, "_effect_blur");
  // An effect layer's description is not for that layer alone.
  EXPECT_FALSE(fx->singleLayer);
  // Two colours of one name give one parameter of eight values; picture
  // files and properties without a value are left out.
  ASSERT_EQ(fx->paramCount, 3);
  EXPECT_STREQ(fx->params[0].name, "g_Col");
  EXPECT_EQ(fx->params[0].type, 1);
  ASSERT_EQ(fx->params[0].count, 8);
  const auto* col = static_cast<const float*>(fx->params[0].values);
  const std::vector<float> expected = {0, 0, 1, 128.0f / 255.0f, 0, 0, 0, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(col[i], expected[i], 1e-6) << i;
  EXPECT_STREQ(fx->params[1].name, "g_Amount");
  EXPECT_FLOAT_EQ(static_cast<const float*>(fx->params[1].values)[0], 2.5f);
  EXPECT_STREQ(fx->params[2].name, "g_Mode");
  EXPECT_EQ(fx->params[2].type, 4);
  EXPECT_STREQ(static_cast<char* const*>(fx->params[2].values)[0], "soft");
  const EffectInfo* glow = LayerNamed("Glow")->m_pEffectInfo;
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->singleLayer);
  EXPECT_EQ(glow->paramCount, 0);
}

// A room asset's names and coded cells belong to the game data image:
// dropping the assets after the image went (a reload) frees none of them.
TEST_F(RoomLayersTest, RoomAssetsFreeOnlyWhatTheyOwnAfterTheirImageWent) {
  ASSERT_TRUE(LoadFromData(Data({LayeredRoom()})));
  const RoomLayer* tiles = Layer_FindByName(Room_GetByIndex(0), "Tiles");
  ASSERT_NE(tiles, nullptr);
  EXPECT_FALSE(tiles->m_fOwnsName);
  EXPECT_FALSE(tiles->m_pFirst->m_fOwnsName);
  GameData_Free();
  ASSERT_TRUE(LoadFromData(Data({datafile::RoomDesc{"rm_next"}})));
  EXPECT_EQ(Room_GetByIndex(0)->m_layerData.m_count, 0);
}

TEST_F(RoomLayersTest, ATilemapLargerThanItsCodedCellsIsRefused) {
  datafile::RoomDesc room{"rm_bad"};
  datafile::LayerDesc tiles = Layer("Tiles", 1, 4, 0);
  tiles.tileset = 0;
  tiles.width = 60000;
  tiles.height = 60000;
  tiles.encodedCells = std::vector<uint8_t>{0x85, 1, 0, 0, 0};
  room.layers = {tiles};
  Reports().clear();
  EXPECT_FALSE(Start({room}));
  bool refused = false;
  for (const std::string& r : Reports())
    refused |= r.find("chunk ROOM is corrupt (tilemap larger than its cells)") != std::string::npos;
  EXPECT_TRUE(refused);
}

// A copy of a room takes its layers, and the instances it holds sit on the
// layer that holds their id in the source.
TEST_F(RoomLayersTest, RoomAssignCopiesTheLayersAndPlacesTheHeldInstances) {
  ASSERT_TRUE(Start({datafile::RoomDesc{"rm_start"}, LayeredRoom("rm_source"), datafile::RoomDesc{"rm_target"}}));
  Do("room_assign", {Real(2), Real(1)});
  CRoom* target = Room_GetByIndex(2);
  EXPECT_EQ(Names(target), Names(Room_GetByIndex(1)));
  EXPECT_EQ(Layer_GetInstanceLayerId(target, 100001), 5);
  bool bound = false;
  for (int32_t k = 0; k < target->m_kept.m_count; ++k)
    if (target->m_kept.m_pItems[k]->i_id == 100001) bound = target->m_kept.m_pItems[k]->layer == 5;
  EXPECT_TRUE(bound);
  New_Room = 2;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 2);
  // Each copy turns the order of a layer's instance elements around.
  EXPECT_EQ(InstanceIds(LayerNamed("Instances")), (std::vector<int32_t>{100002, 100001}));
  ExpectEachInstanceOnOneLayer();
}

// A persistent room keeps its layers and elements for its next entry; a
// layer of a UI class goes with the game from room to room.
TEST_F(RoomLayersTest, APersistentRoomKeepsItsLayersAndUILayersTravel) {
  datafile::RoomDesc home = LayeredRoom("rm_home");
  home.persistent = true;
  ASSERT_TRUE(Start({home, datafile::RoomDesc{"rm_away"}}));
  CRoom* room = g_pCurrentRoom;
  SpriteElement* added = Layer_AllocSpriteElement();
  const int32_t id = Layer_AddElement(room, LayerNamed("Assets"), added, true);
  RoomLayer* hud = Layer_Create(room, 0, "hud_gui_layer", LAYER_CLASS_VIEW_UI);
  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  EXPECT_EQ(LayerNamed("hud_gui_layer"), hud);
  EXPECT_EQ(LayerNamed("Assets"), nullptr);
  New_Room = 0;
  RunFrames(1);
  ASSERT_EQ(g_pCurrentRoom, room);
  EXPECT_EQ(Layer_FindElementById(room, id, nullptr), added);
  EXPECT_EQ(LayerNamed("hud_gui_layer"), hud);
  EXPECT_EQ(InstanceIds(LayerNamed("Instances")), (std::vector<int32_t>{100001, 100002}));
  ExpectEachInstanceOnOneLayer();
}

// Instances stay on one layer through creation, deactivation and the
// frame's deferred work.
TEST_F(RoomLayersTest, EveryInstanceStaysOnExactlyOneLayer) {
  ASSERT_TRUE(Start({LayeredRoom()}));
  ExpectEachInstanceOnOneLayer();
  CInstance* made = g_pCurrentRoom->CreateInstance(0, 0, 0);
  CInstance* placed = InstanceIdMap_Find(100002);
  placed->Deactivate();
  RunFrames(1);
  ExpectEachInstanceOnOneLayer();
  // A deactivated instance's element stands last on its layer.
  RoomLayer* layer = LayerNamed("Instances");
  EXPECT_EQ(static_cast<InstanceElement*>(layer->m_pLast)->m_pInstance, placed);
  made->depth = 300.0f;
  DepthChange_Add(made);
  placed->Activate();
  RunFrames(1);
  EXPECT_EQ(static_cast<InstanceElement*>(layer->m_pFirst)->m_pInstance, placed);
  EXPECT_EQ(Layer_FindById(g_pCurrentRoom, made->layer)->m_depth, 300);
  ExpectEachInstanceOnOneLayer();
}

// A saved game keeps the room's layers with their backgrounds, tilemaps,
// sprites and tiles; the instances go back on the layers of their ids.
TEST_F(RoomLayersTest, ASavedGameRestoresTheLayers) {
  IO_Init();
  ASSERT_TRUE(Start({LayeredRoom()}));
  CRoom* room = g_pCurrentRoom;
  auto* map = static_cast<TilemapElement*>(LayerNamed("Tiles")->m_pFirst);
  map->m_pCells[5] = 0x20000009;
  LayerNamed("Tiles")->m_x = 12.5f;
  SpriteElement* sprite = Layer_AllocSpriteElement();
  sprite->m_sprite = 4;
  sprite->m_x = 33;
  Layer_AddElement(room, LayerNamed("Background"), sprite, true);
  CInstance* mover = InstanceIdMap_Find(100003);
  Layer_RemoveInstance(room, mover);
  Layer_AddInstance(room, LayerNamed("Tiles"), mover, 0);

  IBuffer saved(64, eBuffer_Grow, 1);
  SaveGame_Write(&saved);
  map->m_pCells[5] = 1;
  Layer_Destroy(room, 12);
  Layer_Destroy(room, 40);
  // A tilemap larger than the saved cells is refused, the game left as it
  // was.
  std::vector<uint8_t> bytes(saved.m_pData, saved.m_pData + saved.m_UsedSize);
  const std::string name("Tiles\0", 6);
  size_t at = std::string(bytes.begin(), bytes.end()).find(name);
  at = std::string(bytes.begin(), bytes.end()).find(name, at + 1);  // the tilemap's own name
  ASSERT_NE(at, std::string::npos);
  int32_t width = 0;
  memcpy(&width, &bytes[at + 6 + 16], 4);
  ASSERT_EQ(width, 4);
  const int32_t huge = 0x7FFFFFFF;
  memcpy(&bytes[at + 6 + 16], &huge, 4);
  IBuffer damaged(static_cast<int32_t>(bytes.size()), eBuffer_Grow, 1);
  damaged.WriteBytes(bytes.data(), 1, bytes.size());
  EXPECT_FALSE(SaveGame_Read(&damaged));
  EXPECT_EQ(Layer_FindById(g_pCurrentRoom, 40), nullptr);
  saved.Seek(eSeek_Start, 0);
  ASSERT_TRUE(SaveGame_Read(&saved));

  room = g_pCurrentRoom;
  // The run-time layer went when its instance moved.
  EXPECT_EQ(Names(room), (std::vector<std::string>{"Assets", "Fx", "Glow", "Instances", "Tiles", "Background"}));
  RoomLayer* tiles = Layer_FindById(room, 40);
  ASSERT_NE(tiles, nullptr);
  EXPECT_FLOAT_EQ(tiles->m_x, 12.5f);
  ASSERT_NE(tiles->m_pFirst, nullptr);
  std::vector<uint32_t> cells;
  for (LayerElement* e = tiles->m_pFirst; e; e = e->m_pNext)
    if (e->m_kind == LAYER_ELEMENT_TILEMAP) {
      const auto* t = static_cast<TilemapElement*>(e);
      cells.assign(t->m_pCells, t->m_pCells + int64_t{t->m_width} * t->m_height);
    }
  std::vector<uint32_t> expected = kCells;
  expected[5] = 0x20000009;
  EXPECT_EQ(cells, expected);
  bool spriteBack = false;
  for (LayerElement* e = LayerNamed("Background")->m_pFirst; e; e = e->m_pNext)
    if (e->m_kind == LAYER_ELEMENT_SPRITE) spriteBack = static_cast<SpriteElement*>(e)->m_x == 33.0f;
  EXPECT_TRUE(spriteBack);
  EXPECT_EQ(InstanceIdMap_Find(100003)->layer, 40);
  EXPECT_EQ(InstanceIdMap_Find(100001)->layer, 5);
  ExpectEachInstanceOnOneLayer();
  IO_Shutdown();
}

}  // namespace
