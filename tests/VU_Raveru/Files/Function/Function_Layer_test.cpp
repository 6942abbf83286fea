// The layer builtins and the background, sprite and tile element builtins.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "support/LayerGame.h"

namespace {

using refvalues::RefPayload;
using testvalues::Bool;
using testvalues::Real;
using testvalues::Ref;

constexpr double kWhite = 4294967295.0;

class LayerBuiltinsTest : public LayerGameTest {
 protected:
  // rm_main: "Actors" (depth 100) holding a parent and a child instance,
  // "Back" (depth 500) with a background, "Deco" (depth 50); rm_other, an
  // unplayed room with an "Actors" layer. Sprite 0 has five frames.
  bool StartMain() {
    datafile::RoomDesc main{"rm_main"};
    main.instances = {{0, 0, 0, 100001}, {0, 0, 1, 100002}};
    datafile::LayerDesc actors;
    actors.name = "Actors";
    actors.id = 1;
    actors.type = 2;
    actors.depth = 100;
    actors.instances = {100001, 100002};
    datafile::LayerDesc back;
    back.name = "Back";
    back.id = 2;
    back.type = 1;
    back.depth = 500;
    datafile::LayerDesc deco;
    deco.name = "Deco";
    deco.id = 3;
    deco.type = 3;
    deco.depth = 50;
    main.layers = {actors, back, deco};
    datafile::RoomDesc other{"rm_other"};
    datafile::LayerDesc away = actors;
    away.id = 7;
    away.instances.clear();
    other.layers = {away};
    datafile::SpriteData sprites;
    sprites.entries = {datafile::TpeDesc{0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0}};
    datafile::SpriteDesc five{"spr_five"};
    five.width = five.height = 8;
    five.frames = {0, 0, 0, 0, 0};
    sprites.sprites.push_back(five);
    datafile::ObjectDesc parent{"obj_parent"};
    datafile::ObjectDesc child{"obj_child"};
    child.parent = 0;
    return Start({main, other}, sprites, {parent, child});
  }
  RValue Layer(const char* name) { return Text(name); }
  double NewSprite(const char* layer, double x, double y, double sprite) {
    return Num("layer_sprite_create", {Layer(layer), Real(x), Real(y), Real(sprite)});
  }
};

// --- layers ---------------------------------------------------------------------

TEST_F(LayerBuiltinsTest, CreatedLayersAreNamedAndClassedByTheirName) {
  ASSERT_TRUE(StartMain());
  const int64_t plain = RefIndex("layer_create", {Real(20)}, REFTYPE_LAYER);
  RoomLayer* made = Layer_FindById(Room(), static_cast<int32_t>(plain));
  ASSERT_NE(made, nullptr);
  char expected[32];
  snprintf(expected, sizeof expected, "_layer_%x", static_cast<unsigned>(plain));
  EXPECT_STREQ(made->m_pName, expected);
  EXPECT_EQ(made->m_class, LAYER_CLASS_ROOM);
  const int64_t view = RefIndex("layer_create", {Real(20), Text("my_gui_layer")}, REFTYPE_LAYER);
  const int64_t screen = RefIndex("layer_create", {Real(20), Text("a_gui_gui_layer")}, REFTYPE_LAYER);
  EXPECT_EQ(Num("layer_get_type", {Real(static_cast<double>(view))}), LAYER_CLASS_VIEW_UI);
  EXPECT_EQ(Num("layer_get_type", {Real(static_cast<double>(screen))}), LAYER_CLASS_SCREEN_UI);
  // Two layers of one name: both exist, the earlier one is found, letter
  // case ignored.
  const int64_t first = RefIndex("layer_create", {Real(30), Text("Twin")}, REFTYPE_LAYER);
  RefIndex("layer_create", {Real(30), Text("twin")}, REFTYPE_LAYER);
  EXPECT_EQ(RefIndex("layer_get_id", {Text("TWIN")}, REFTYPE_LAYER), first);
  EXPECT_EQ(RefIndex("layer_get_id", {Text("nothing")}, REFTYPE_LAYER), -1);
  // No argument at all is refused.
  EXPECT_EQ(RefIndex("layer_create", {}, REFTYPE_LAYER), -1);
  EXPECT_TRUE(Reported("layer_create() - must have at least 1 argument"));
}

TEST_F(LayerBuiltinsTest, LayerArgumentsAreNamesOrIdsAndOtherRefsAreRefused) {
  ASSERT_TRUE(StartMain());
  EXPECT_EQ(Num("layer_exists", {Text("back")}), 1);
  EXPECT_EQ(Num("layer_exists", {Ref(REFTYPE_LAYER, 2)}), 1);
  EXPECT_EQ(Num("layer_exists", {Real(2)}), 1);
  EXPECT_EQ(Num("layer_exists", {Real(99)}), 0);
  Reports().clear();
  EXPECT_EQ(Num("layer_get_depth", {Ref(REF_TYPE_SPRITE, 2)}), -1);
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports().front(), "layer_get_depth argument 1 incorrect type (sprite) expecting a layer");
  // A wrong count reports and answers the failure result.
  EXPECT_EQ(Num("layer_exists", {Real(2), Real(3)}), 0);
  EXPECT_TRUE(Reported("layer_exists() - wrong number of arguments"));
  // The forced depth and the target room ignore their counts.
  EXPECT_EQ(Num("layer_is_draw_depth_forced", {Real(1)}), 0);
}

TEST_F(LayerBuiltinsTest, DepthNameVisibilityScrollAndShader) {
  ASSERT_TRUE(StartMain());
  // A step scrolls a layer by its speeds.
  Do("layer_x", {Text("Back"), Real(12.5)});
  Do("layer_vspeed", {Text("Back"), Real(-2)});
  ASSERT_EQ(RunFrames(1), 1);
  EXPECT_EQ(Num("layer_get_x", {Text("Back")}), 12.5);
  EXPECT_EQ(Num("layer_get_y", {Text("Back")}), -2);
  EXPECT_EQ(Num("layer_get_vspeed", {Text("Back")}), -2);
  EXPECT_EQ(Num("layer_get_x", {Text("missing")}), 0);
  CatchWarnings();
  Do("layer_depth", {Text("Deco"), Real(600)});
  EXPECT_EQ(Num("layer_get_depth", {Text("Deco")}), 600);
  EXPECT_EQ(Room()->m_layerData.m_pLast, LayerNamed("Deco"));
  // Instances on a layer take its new depth.
  Do("layer_depth", {Text("Actors"), Real(10)});
  EXPECT_FLOAT_EQ(InstanceIdMap_Find(100001)->depth, 10.0f);
  const int64_t ui = RefIndex("layer_create", {Real(0), Text("hud_gui_layer")}, REFTYPE_LAYER);
  Do("layer_depth", {Real(static_cast<double>(ui)), Real(5)});
  EXPECT_TRUE(Reported("Can't set depth on a UI layer"));
  Value name;
  CallBuiltin(&name.v, "layer_get_name", {Real(2)});
  ASSERT_EQ(RValue_Kind(&name.v), VALUE_STRING);
  EXPECT_STREQ(name.v.pStr->m_pText, "Back");
  Do("layer_set_visible", {Text("Back"), Bool(false)});
  EXPECT_EQ(Num("layer_get_visible", {Text("Back")}), 0);
  Do("layer_shader", {Text("Back"), Real(4)});
  EXPECT_EQ(RefIndex("layer_get_shader", {Text("Back")}, 0x1000008), 4);
  Do("layer_get_depth", {Text("missing")});
  EXPECT_TRUE(Reported("layer_get_depth() - layer not found in current room\n"));
}

TEST_F(LayerBuiltinsTest, ListsOfLayersAndElements) {
  ASSERT_TRUE(StartMain());
  Value all;
  CallBuiltin(&all.v, "layer_get_id_at_depth", {Real(12345)});
  ASSERT_EQ(RValue_Kind(&all.v), VALUE_ARRAY);
  ASSERT_EQ(all.v.pArr->m_length, 1);
  EXPECT_EQ(all.v.pArr->m_pItems[0].v64, RefPayload(REFTYPE_LAYER, -1));
  // Run-time layers are not listed.
  const int32_t runtime = Layer_CreateAtDepth(Room(), 100)->m_id;
  CallBuiltin(&all.v, "layer_get_id_at_depth", {Real(100)});
  ASSERT_EQ(all.v.pArr->m_length, 1);
  EXPECT_EQ(all.v.pArr->m_pItems[0].v64, RefPayload(REFTYPE_LAYER, 1));
  CallBuiltin(&all.v, "layer_get_all", {});
  ASSERT_EQ(all.v.pArr->m_length, 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_NE(all.v.pArr->m_pItems[i].v64, RefPayload(REFTYPE_LAYER, runtime));
  // Destroyed instances are left out of a layer's elements.
  InstanceIdMap_Find(100001)->DestroyWithEvents();
  CallBuiltin(&all.v, "layer_get_all_elements", {Text("Actors")});
  ASSERT_EQ(RValue_Kind(&all.v), VALUE_ARRAY);
  EXPECT_EQ(all.v.pArr->m_length, 1);
  EXPECT_EQ(LayerNamed("Actors")->m_elementCount, 2);
}

TEST_F(LayerBuiltinsTest, ElementsByIdAcrossKinds) {
  ASSERT_TRUE(StartMain());
  CatchWarnings();
  const double background = Num("layer_background_get_id", {Text("Back")});
  ASSERT_GE(background, 0);
  EXPECT_EQ(Num("layer_get_element_type", {Real(background)}), LAYER_ELEMENT_BACKGROUND);
  EXPECT_EQ(Num("layer_get_element_layer", {Real(background)}), 2);
  EXPECT_EQ(RefIndex("layer_instance_get_instance", {Real(background)}, REFTYPE_INSTANCE), -4);
  // Queued for removal: the kind word carries the bit, the kind's own
  // builtins no longer find it, the frame's deferred step removes it.
  Do("layer_background_destroy", {Real(background)});
  EXPECT_EQ(Num("layer_get_element_type", {Real(background)}), LAYER_ELEMENT_BACKGROUND + 65536);
  EXPECT_EQ(Num("layer_background_get_alpha", {Real(background)}), 0);
  RunFrames(1);
  EXPECT_EQ(Num("layer_get_element_type", {Real(background)}), -1);
  EXPECT_TRUE(Reported("layer_get_element_type() - can't find specified element\n"));
  // Moving an element, an instance element with its instance.
  const double sprite = NewSprite("Deco", 0, 0, 0);
  Do("layer_element_move", {Real(sprite), Text("Back")});
  EXPECT_EQ(Num("layer_get_element_layer", {Real(sprite)}), 2);
  const int32_t instanceElement = LayerNamed("Actors")->m_pFirst->m_id;
  Do("layer_element_move", {Real(instanceElement), Text("Back")});
  const CInstance* moved = static_cast<InstanceElement*>(Layer_FindElementById(Room(), instanceElement, nullptr))->m_pInstance;
  EXPECT_EQ(moved->layer, 2);
  EXPECT_EQ(LayerNamed("Back")->m_pFirst->m_id, instanceElement);
}

TEST_F(LayerBuiltinsTest, InstancesOnLayers) {
  ASSERT_TRUE(StartMain());
  CatchWarnings();
  // An object index also finds instances of its children.
  EXPECT_EQ(Num("layer_has_instance", {Text("Actors"), Real(0)}), 1);
  EXPECT_EQ(Num("layer_has_instance", {Text("Deco"), Real(0)}), 0);
  EXPECT_EQ(Num("layer_has_instance", {Text("Actors"), Real(100002)}), 1);
  EXPECT_EQ(Num("layer_has_instance", {Text("Actors"), Real(100009)}), 0);
  EXPECT_TRUE(Reported("layer_has_instance() - could not find specified instance\n"));
  Do("layer_add_instance", {Text("Deco"), Real(100002)});
  EXPECT_EQ(InstanceIdMap_Find(100002)->layer, 3);
  EXPECT_FLOAT_EQ(InstanceIdMap_Find(100002)->depth, 50.0f);
  Do("layer_add_instance", {Text("Deco"), Real(100999)});
  EXPECT_TRUE(Reported("layer_add_instance() - could not find specified instance"));
  // Deactivating from the front stops at the first deactivated instance;
  // activating from the back at the first active one.
  CInstance* a = InstanceIdMap_Find(100001);
  Do("instance_deactivate_layer", {Text("Actors")});
  EXPECT_TRUE(a->m_instFlags & INSTFLAG_DEACTIVATED);
  CInstance* b = InstanceIdMap_Find(100002);
  Do("layer_add_instance", {Text("Actors"), Real(100002)});
  Run_ProcessDeferred();
  Do("instance_activate_layer", {Text("Actors")});
  EXPECT_FALSE(a->m_instFlags & INSTFLAG_DEACTIVATED);
  EXPECT_FALSE(b->m_instFlags & INSTFLAG_DEACTIVATED);
  Do("layer_destroy_instances", {Text("Actors")});
  EXPECT_TRUE(a->m_instFlags & INSTFLAG_MARKED_DESTROYED);
  EXPECT_EQ(LayerNamed("Actors")->m_elementCount, 0);
}

TEST_F(LayerBuiltinsTest, ATargetRoomTakesTheBuiltinsUntilItIsReset) {
  ASSERT_TRUE(StartMain());
  Do("layer_set_target_room", {Real(1)});
  EXPECT_EQ(Num("layer_get_target_room", {}), 1);
  EXPECT_EQ(RefIndex("layer_get_id", {Text("Actors")}, REFTYPE_LAYER), 7);
  // An element for an instance that does not exist there yet.
  Do("layer_add_instance", {Text("Actors"), Real(123456)});
  EXPECT_EQ(Layer_GetInstanceLayerId(Room_GetByIndex(1), 123456), 7);
  const double sprite = NewSprite("Actors", 1, 2, 0);
  EXPECT_GE(sprite, 0);
  // Another room's removals are carried out at once.
  Do("layer_sprite_destroy", {Real(sprite)});
  EXPECT_EQ(Layer_FindElementById(Room_GetByIndex(1), static_cast<int32_t>(sprite), nullptr), nullptr);
  Do("layer_reset_target_room", {});
  EXPECT_EQ(RefIndex("layer_get_id", {Text("Actors")}, REFTYPE_LAYER), 1);
}

TEST_F(LayerBuiltinsTest, LayerScriptsMakeTheScriptInstance) {
  ASSERT_TRUE(StartMain());
  EXPECT_EQ(g_LayerState.m_pScriptInstance, nullptr);
  Do("layer_script_begin", {Text("Back"), Text("not a script")});
  EXPECT_TRUE(Reported("layer_script_begin :: invalid script reference"));
  EXPECT_EQ(g_LayerState.m_pScriptInstance, nullptr);
  Do("layer_script_end", {Text("Back"), Real(3)});
  EXPECT_NE(g_LayerState.m_pScriptInstance, nullptr);
  EXPECT_EQ(Num("layer_get_script_end", {Text("Back")}), 3);
  EXPECT_EQ(RefIndex("layer_get_script_begin", {Text("missing")}, 0x1000005), -1);
}

// --- backgrounds -------------------------------------------------------------------

TEST_F(LayerBuiltinsTest, BackgroundElements) {
  ASSERT_TRUE(StartMain());
  const double bg = Num("layer_background_create", {Text("Deco"), Real(0)});
  ASSERT_GE(bg, 0);
  EXPECT_EQ(Num("layer_background_get_blend", {Real(bg)}), kWhite);
  EXPECT_EQ(Num("layer_background_get_visible", {Real(bg)}), 1);
  Do("layer_background_alpha", {Real(bg), Real(5)});
  EXPECT_EQ(Num("layer_background_get_alpha", {Real(bg)}), 5);
  // Frames wrap into the sprite's five; an unknown sprite keeps them.
  const std::vector<std::pair<double, double>> frames = {{7, 2}, {-1, 4}, {3, 3}};
  for (const auto& [frame, stored] : frames) {
    Do("layer_background_index", {Real(bg), Real(frame)});
    EXPECT_EQ(Num("layer_background_get_index", {Real(bg)}), stored) << frame;
  }
  Do("layer_background_change", {Real(bg), Real(42)});
  Do("layer_background_index", {Real(bg), Real(7)});
  EXPECT_EQ(Num("layer_background_get_index", {Real(bg)}), 7);
  EXPECT_EQ(RefIndex("layer_background_get_sprite", {Real(bg)}, REF_TYPE_SPRITE), 42);
  // New elements go to the front of a layer's other elements: the one
  // later in the list, the first made, answers when none is named after
  // the layer.
  Num("layer_background_create", {Text("Deco"), Real(0)});
  EXPECT_EQ(Num("layer_background_get_id", {Text("Deco")}), bg);
  EXPECT_EQ(Num("layer_background_exists", {Text("Deco"), Real(bg)}), 1);
  EXPECT_EQ(Num("layer_background_exists", {Text("Back"), Real(bg)}), 0);
  // A sprite element's id is no background; the background destroy takes
  // any kind.
  const double sprite = NewSprite("Deco", 0, 0, 0);
  EXPECT_EQ(Num("layer_background_get_xscale", {Real(sprite)}), 1);
  Do("layer_background_destroy", {Real(sprite)});
  RunFrames(1);
  EXPECT_EQ(Layer_FindElementById(Room(), static_cast<int32_t>(sprite), nullptr), nullptr);
  EXPECT_EQ(Num("layer_background_create", {Text("missing"), Real(0)}), -1);
  EXPECT_TRUE(Reported("layer_background_create() - could not find specified layer in current room"));
  EXPECT_EQ(RefIndex("layer_background_get_sprite", {}, REF_TYPE_SPRITE), -1);
}

// --- sprites -------------------------------------------------------------------------

TEST_F(LayerBuiltinsTest, SpriteElements) {
  ASSERT_TRUE(StartMain());
  const double s = NewSprite("deco", 10, 20, 0);
  ASSERT_GE(s, 0);
  const std::vector<std::pair<const char*, double>> defaults = {
      {"layer_sprite_get_sprite", 0}, {"layer_sprite_get_index", 0}, {"layer_sprite_get_speed", 1},
      {"layer_sprite_get_xscale", 1}, {"layer_sprite_get_yscale", 1}, {"layer_sprite_get_angle", 0},
      {"layer_sprite_get_blend", kWhite}, {"layer_sprite_get_alpha", 1}, {"layer_sprite_get_x", 10},
      {"layer_sprite_get_y", 20}};
  for (const auto& [name, value] : defaults) EXPECT_EQ(Num(name, {Real(s)}), value) << name;
  Do("layer_sprite_change", {Real(s), Real(77)});
  EXPECT_EQ(Num("layer_sprite_get_sprite", {Real(s)}), 77);
  Do("layer_sprite_index", {Real(s), Real(7)});
  EXPECT_EQ(Num("layer_sprite_get_index", {Real(s)}), 7);
  Do("layer_sprite_blend", {Real(s), Real(-1)});
  EXPECT_EQ(Num("layer_sprite_get_blend", {Real(s)}), kWhite);
  // Another kind's id reads the neutral value without a word; a wrong
  // count reports.
  const double bg = Num("layer_background_create", {Text("Deco"), Real(0)});
  Reports().clear();
  EXPECT_EQ(Num("layer_sprite_get_alpha", {Real(bg)}), 0);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Num("layer_sprite_get_alpha", {Real(s), Real(1)}), -1);
  EXPECT_TRUE(Reported("layer_sprite_get_alpha() - wrong number of arguments"));
  EXPECT_EQ(Num("layer_sprite_exists", {Text("Deco"), Real(s)}), 1);
  EXPECT_EQ(Num("layer_sprite_create", {Text("nowhere"), Real(0), Real(0), Real(0)}), -1);
  EXPECT_TRUE(Reported("layer_sprite_create() - could not find specified layer in current room\n"));
  // A destroyed sprite no longer counts as one in the same frame.
  Do("layer_sprite_destroy", {Real(s)});
  EXPECT_EQ(Num("layer_sprite_get_x", {Real(s)}), 0);
}

TEST_F(LayerBuiltinsTest, SpriteElementsFoundByNameAndAnimatedByTheStep) {
  datafile::RoomDesc room{"rm"};
  datafile::LayerDesc assets;
  assets.name = "Assets";
  assets.type = 3;
  datafile::AssetSpriteDesc named;
  named.name = "deco";
  named.index = 0;
  named.imageSpeed = 2.0f;
  named.imageIndex = 4.0f;
  assets.sprites.push_back(named);
  assets.texts.push_back(datafile::AssetTextDesc{"label"});
  room.layers = {assets};
  datafile::SpriteData sprites;
  sprites.entries = {datafile::TpeDesc{0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0}};
  datafile::SpriteDesc five{"spr_five"};
  five.frames = {0, 0, 0, 0, 0};
  five.frameSpeed = 1.0f;
  five.frameType = 1;  // frames per game frame
  sprites.sprites.push_back(five);
  ASSERT_TRUE(Start({room}, sprites));
  const double id = Num("layer_sprite_get_id", {Text("Assets"), Text("DECO")});
  ASSERT_GE(id, 0);
  EXPECT_EQ(Num("layer_sprite_get_id", {Text("Assets"), Text("label")}), -1);
  // 4 + 1 x 2 wraps once into the five frames.
  RunFrames(1);
  EXPECT_FLOAT_EQ(static_cast<float>(Num("layer_sprite_get_index", {Real(id)})), 1.0f);
}

// --- tiles ------------------------------------------------------------------------------

TEST_F(LayerBuiltinsTest, TileElements) {
  ASSERT_TRUE(StartMain());
  CatchWarnings();
  const double t = Num("layer_tile_create", {Text("Deco"), Real(10), Real(20), Real(3), Real(16), Real(32), Real(8),
                                            Real(8)});
  ASSERT_GE(t, 0);
  const std::vector<std::pair<const char*, double>> reads = {
      {"layer_tile_get_x", 10},      {"layer_tile_get_y", 20},     {"layer_tile_get_sprite", 3},
      {"layer_tile_get_visible", 1}, {"layer_tile_get_xscale", 1}, {"layer_tile_get_blend", kWhite},
      {"layer_tile_get_alpha", 1}};
  for (const auto& [name, value] : reads) EXPECT_EQ(Num(name, {Real(t)}), value) << name;
  Value region;
  CallBuiltin(&region.v, "layer_tile_get_region", {Real(t)});
  ASSERT_EQ(RValue_Kind(&region.v), VALUE_ARRAY);
  std::vector<double> parts;
  for (int32_t i = 0; i < region.v.pArr->m_length; ++i) parts.push_back(region.v.pArr->m_pItems[i].val);
  EXPECT_EQ(parts, (std::vector<double>{16, 32, 8, 8}));
  Do("layer_tile_visible", {Real(t), Real(0)});
  EXPECT_EQ(Num("layer_tile_get_visible", {Real(t)}), 0);
  Do("layer_tile_visible", {Real(t), Real(0.25)});
  EXPECT_EQ(Num("layer_tile_get_visible", {Real(t)}), 1);
  // One argument: any kind; two: a tile on that layer.
  const double sprite = NewSprite("Deco", 0, 0, 0);
  EXPECT_EQ(Num("layer_tile_exists", {Real(sprite)}), 1);
  EXPECT_EQ(Num("layer_tile_exists", {Text("Deco"), Real(sprite)}), 0);
  EXPECT_EQ(Num("layer_tile_exists", {Text("Deco"), Real(t)}), 1);
  EXPECT_EQ(Num("layer_tile_exists", {}), 0);
  EXPECT_TRUE(Reported("layer_tile_exists() - takes one or two parameters"));
  EXPECT_EQ(Num("layer_tile_get_region", {Real(sprite)}), -1);
  EXPECT_EQ(Num("layer_tile_x", {Real(t), Real(1), Real(2)}), -1);
  EXPECT_TRUE(Reported("\"layer_tile_x\"() - wrong number of arguments"));
  // A missing layer only warns.
  g_fWarningsAsErrors = false;
  EXPECT_EQ(Num("layer_tile_create", {Text("nowhere"), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1)}),
            -1);
}

}  // namespace
