// The resource builtins over a game with an asset of every kind that has a
// table: objects, sprites, rooms, paths, a script, timelines and tilesets.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Tags/TagManager.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "support/CompiledGame.h"
#include "support/Values.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/PathTimelineChunks.h"
#include "tools/datafile/SpriteChunks.h"

namespace {

using testvalues::Bool;
using testvalues::Real;
using testvalues::Ref;
using testvalues::Undef;

RValue& Sum(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  double total = 0;
  for (int i = 0; i < argc; ++i) total += RValue_ToReal(args[i]);
  RValue_AssignReal(&result, total);
  return result;
}

class ResourceTest : public CompiledGameTest {
 protected:
  void SetUp() override {
    CompiledGameTest::SetUp();
    g_TagManager.Clear();
    datafile::DataFileWriter w;
    const int32_t sum = AddFunction(w, "qtx_Script_sum", Sum);
    w.AddScript("qtx_Script_sum", sum);

    datafile::ObjectDesc grand{"obj_grand"};
    datafile::ObjectDesc parent{"obj_parent"};
    parent.parent = 0;
    parent.solid = true;
    parent.sprite = 0;
    parent.mask = 1;
    parent.usesPhysics = true;
    datafile::ObjectDesc child{"obj_child"};
    child.parent = 1;
    child.persistent = true;
    child.visible = false;
    datafile::ObjectDesc shared{"shared"};
    datafile::AddObjects(w, {grand, parent, child, shared});

    datafile::SpriteData sprites;
    datafile::SpriteDesc player;
    player.name = "spr_player";
    datafile::SpriteDesc same;
    same.name = "shared";
    sprites.sprites = {player, same};
    datafile::TilesetDesc ground;
    ground.name = "ts_ground";
    sprites.tilesets = {ground};
    datafile::AddSpriteData(w, std::move(sprites));

    datafile::RoomDesc main{"rm_main"};
    main.width = 320;
    main.creationCode = sum;
    datafile::RoomViewDesc followsInstance;
    followsInstance.visible = true;
    followsInstance.portX = 7;
    followsInstance.followObject = 100123;
    datafile::RoomViewDesc followsObject;
    followsObject.followObject = 3;
    main.views = {followsInstance, followsObject};
    datafile::PlacedInstanceDesc placed{16, 24, 1, 100001};
    placed.creationCode = sum;
    placed.angle = 45;
    main.instances = {placed};
    datafile::AddRooms(w, {main, datafile::RoomDesc{"rm_other"}});
    w.General().roomOrder = {0};
    w.General().lastInstanceId = 100001;

    datafile::PathDesc line{"pth_line"};
    line.points = {{0, 0, 100}, {10, 0, 100}};
    datafile::AddPaths(w, {line});
    datafile::AddTimelines(w, {datafile::TimelineDesc{"tl_intro"}});
    ASSERT_TRUE(StartFromData(w.Build()));
    Reports().clear();
  }
  void TearDown() override {
    GameData_Free();
    Function_Free();
    CompiledGameTest::TearDown();
  }

  static double Num(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    EXPECT_TRUE(RValue_Kind(&r.v) == VALUE_REAL || RValue_Kind(&r.v) == VALUE_BOOL) << name;
    return r.v.val;
  }
  static uint32_t TypeOf(const RValue& v) { return static_cast<uint32_t>(static_cast<uint64_t>(v.v64) >> 32); }
  static int32_t IndexOf(const RValue& v) { return static_cast<int32_t>(static_cast<uint32_t>(v.v64)); }
  static std::string Text(const RValue& v) { return RValue_Kind(&v) == VALUE_STRING ? v.pStr->m_pText : "?"; }
  static RValue* Member(const RValue& s, const char* name) { return s.pObj->FindMember(name); }
  // A string value held by holder (which releases it).
  static RValue Str(Value& holder, const char* text) {
    RValue_SetString(&holder.v, text);
    return holder.v;
  }
};

TEST_F(ResourceTest, AssetsAreFoundByNameAndKindOverEveryKind) {
  const int32_t abs = Function_FindBuiltin("abs");
  struct Case {
    const char* name;
    int32_t kind, index;
  };
  const Case kCases[] = {
      {"obj_parent", 0, 1},   {"spr_player", 1, 0}, {"rm_other", 3, 1},      {"pth_line", 4, 0},
      {"sum", 5, 100000},     {"qtx_Script_sum", 5, 100000}, {"abs", 5, abs}, {"tl_intro", 7, 0},
      {"ts_ground", 13, 0},   {"shared", 0, 3},  // an object before a sprite
      {"nothing", -1, -1},    {"@@NewQTXArray@@", -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Value name, index;
    CallBuiltin(&index.v, "asset_get_index", {Str(name, c.name)});
    EXPECT_EQ(Num("asset_get_type", {name.v}), c.kind);
    if (c.kind < 0) {
      EXPECT_EQ(index.v.val, -1.0);
      continue;
    }
    ASSERT_EQ(RValue_Kind(&index.v), VALUE_REF);
    EXPECT_EQ(TypeOf(index.v), 0x1000000u + static_cast<uint32_t>(c.kind));
    EXPECT_EQ(IndexOf(index.v), c.index);
    // A reference gives its bare index and its kind; its text names it.
    EXPECT_EQ(Num("asset_get_index", {index.v}), c.index);
    EXPECT_EQ(Num("asset_get_type", {index.v}), c.kind);
    EXPECT_STREQ(Asset_GetName(c.index, c.kind), c.kind == 5 && c.index >= 100000 ? "sum" : c.name);
  }
  EXPECT_EQ(Num("asset_get_index", {Ref(REFTYPE_INSTANCE, 100001)}), -1);
  EXPECT_EQ(Num("asset_get_type", {Ref(REFTYPE_INSTANCE, 100001)}), -1);

  // Scripts and builtins found by name run through script_execute.
  Value n1, n2, sumRef, absRef, r;
  CallBuiltin(&sumRef.v, "asset_get_index", {Str(n1, "sum")});
  CallBuiltin(&absRef.v, "asset_get_index", {Str(n2, "abs")});
  EXPECT_EQ(Num("script_execute", {sumRef.v, Real(1), Real(2)}), 3);
  EXPECT_EQ(Num("script_execute", {absRef.v, Real(-3)}), 3);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ResourceTest, AssetIdsListEveryKind) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> ids;
  };
  const Case kCases[] = {{1, {0, 1}}, {3, {0, 1}}, {4, {0}}, {5, {100000}}, {7, {0}}, {13, {0}}, {12, {}}, {99, {}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    Value ids;
    CallBuiltin(&ids.v, "asset_get_ids", {Real(c.kind)});
    ASSERT_EQ(RValue_Kind(&ids.v), VALUE_ARRAY);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < ids.v.pArr->m_length; ++i) {
      EXPECT_EQ(TypeOf(ids.v.pArr->m_pItems[i]), 0x1000000u + static_cast<uint32_t>(c.kind));
      got.push_back(IndexOf(ids.v.pArr->m_pItems[i]));
    }
    EXPECT_EQ(got, c.ids);
  }
  // Objects in the table's own order, the internal object left out.
  Value objects;
  CallBuiltin(&objects.v, "asset_get_ids", {Real(0)});
  EXPECT_EQ(objects.v.pArr->m_length, 4);
}

TEST_F(ResourceTest, TagsAreAddedFoundAndRemoved) {
  Value spr, boss, list, tags, r;
  RValue player = Str(spr, "spr_player");
  // A number needs the kind; a name must agree with a given kind.
  EXPECT_EQ(Num("asset_add_tags", {Real(0), Str(boss, "boss")}), 0);
  EXPECT_EQ(Num("asset_add_tags", {player, boss.v, Real(0)}), 0);
  CallBuiltin(&r.v, "asset_add_tags", {player});
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0], "asset_add_tags() - asset type argument is required for numeric asset indexes");
  EXPECT_EQ(Reports()[1], "asset_add_tags() - asset 'spr_player' is a sprite, but optional asset type argument "
                          "specified a object");
  EXPECT_EQ(Reports()[2], "asset_add_tags() - wrong number of arguments");
  Reports().clear();

  // Repeats and non-strings are dropped.
  RValue_MakeArray(&list.v, 3);
  RValue_SetString(RValue_ArrayElementForWrite(&list.v, 0), "a");
  RValue_SetString(RValue_ArrayElementForWrite(&list.v, 1), "a");
  RValue_AssignReal(RValue_ArrayElementForWrite(&list.v, 2), 5);
  EXPECT_EQ(Num("asset_add_tags", {player, list.v}), 1);
  EXPECT_EQ(Num("asset_add_tags", {player, list.v}), 0);
  EXPECT_EQ(Num("asset_add_tags", {Real(0), boss.v, Real(1)}), 1);  // sprite 0 by number and kind
  CallBuiltin(&tags.v, "asset_get_tags", {player});
  ASSERT_EQ(tags.v.pArr->m_length, 2);
  EXPECT_EQ(Text(tags.v.pArr->m_pItems[0]), "a");
  EXPECT_EQ(Text(tags.v.pArr->m_pItems[1]), "boss");

  // No string in the array: "has all" holds, "has any" does not; an empty
  // array is refused.
  Value five, empty, unknown;
  RValue_MakeArray(&five.v, 1);
  RValue_AssignReal(RValue_ArrayElementForWrite(&five.v, 0), 5);
  EXPECT_EQ(Num("asset_has_tags", {player, five.v}), 1);
  EXPECT_EQ(Num("asset_has_any_tag", {player, five.v}), 0);
  RValue_MakeArray(&empty.v, 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Num("asset_has_tags", {player, empty.v}), 0);
  EXPECT_EQ(Num("asset_has_any_tag", {player, empty.v}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "asset_has_tag: array parameter 2 invalid\nasset_has_tag: array parameter 2 invalid\n");
  EXPECT_EQ(Num("asset_has_tags", {player, Str(unknown, "never")}), 0);
  EXPECT_EQ(Num("asset_has_any_tag", {player, boss.v}), 1);

  // Tagged assets by tag, as references and as names.
  Value obj, ids, names;
  EXPECT_EQ(Num("asset_add_tags", {Str(obj, "obj_child"), boss.v}), 1);
  CallBuiltin(&ids.v, "tag_get_asset_ids", {boss.v, Real(1)});
  ASSERT_EQ(ids.v.pArr->m_length, 1);
  EXPECT_EQ(TypeOf(ids.v.pArr->m_pItems[0]), 0x1000001u);
  CallBuiltin(&ids.v, "tag_get_asset_ids", {boss.v, Real(-1)});
  EXPECT_EQ(ids.v.pArr->m_length, 2);
  CallBuiltin(&names.v, "tag_get_assets", {boss.v});
  ASSERT_EQ(names.v.pArr->m_length, 2);
  std::vector<std::string> got = {Text(names.v.pArr->m_pItems[0]), Text(names.v.pArr->m_pItems[1])};
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"obj_child", "spr_player"}));

  EXPECT_EQ(Num("asset_remove_tags", {player, boss.v}), 1);
  EXPECT_EQ(Num("asset_remove_tags", {player, boss.v}), 0);
  EXPECT_EQ(Num("asset_clear_tags", {player}), 1);
  EXPECT_EQ(Num("asset_clear_tags", {Real(1), Real(1)}), 0);  // never tagged
  CallBuiltin(&tags.v, "asset_get_tags", {player});
  EXPECT_EQ(tags.v.pArr->m_length, 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ResourceTest, ObjectsAreQueriedAndChanged) {
  Value r;
  CallBuiltin(&r.v, "object_exists", {Real(2)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_BOOL);
  EXPECT_EQ(Num("object_exists", {Real(99)}), 0);
  CallBuiltin(&r.v, "object_get_name", {Ref(0x1000000, 1)});
  EXPECT_EQ(Text(r.v), "obj_parent");
  CallBuiltin(&r.v, "object_get_name", {Real(99)});
  EXPECT_EQ(Text(r.v), "<undefined>");
  CallBuiltin(&r.v, "object_get_sprite", {Real(1)});
  EXPECT_EQ(TypeOf(r.v), 0x1000001u);
  EXPECT_EQ(IndexOf(r.v), 0);
  CallBuiltin(&r.v, "object_get_mask", {Real(1)});
  EXPECT_EQ(IndexOf(r.v), 1);
  CallBuiltin(&r.v, "object_get_parent", {Real(2)});
  EXPECT_EQ(TypeOf(r.v), 0x1000000u);
  EXPECT_EQ(IndexOf(r.v), 1);
  CallBuiltin(&r.v, "object_get_parent", {Real(0)});
  EXPECT_EQ(IndexOf(r.v), -1);
  EXPECT_EQ(Num("object_get_solid", {Real(1)}), 1);
  EXPECT_EQ(Num("object_get_visible", {Real(2)}), 0);
  EXPECT_EQ(Num("object_get_persistent", {Real(2)}), 1);
  EXPECT_EQ(Num("object_get_physics", {Real(1)}), 1);
  EXPECT_EQ(Num("object_is_ancestor", {Real(2), Real(2)}), 0);
  EXPECT_EQ(Num("object_is_ancestor", {Real(2), Real(0)}), 1);
  EXPECT_EQ(Num("object_is_ancestor", {Real(0), Real(2)}), 0);

  CallBuiltin(&r.v, "object_set_sprite", {Real(2), Real(1)});
  CallBuiltin(&r.v, "object_set_solid", {Real(2), Bool(true)});
  CallBuiltin(&r.v, "object_set_visible", {Real(2), Bool(true)});
  EXPECT_EQ(Object_Find(2)->m_spriteIndex, 1);
  EXPECT_EQ(Object_Find(2)->m_flags & (OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE),
            OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE);
  CallBuiltin(&r.v, "object_set_persistent", {Real(2), Bool(false)});
  EXPECT_EQ(Num("object_get_persistent", {Real(2)}), 0);
  EXPECT_TRUE(Reports().empty());
  CallBuiltin(&r.v, "object_get_solid", {Real(99)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("object_get_solid argument 1 invalid reference to (object) - requested 99", 0), 0u);
}

TEST_F(ResourceTest, RoomsAreMadeChangedAndDescribed) {
  Value r, fresh, copy;
  EXPECT_EQ(Num("room_exists", {Real(1)}), 1);
  EXPECT_EQ(Num("room_exists", {Real(9)}), 0);
  CallBuiltin(&fresh.v, "room_add", {});
  EXPECT_EQ(TypeOf(fresh.v), 0x1000003u);
  EXPECT_EQ(IndexOf(fresh.v), 2);
  CallBuiltin(&r.v, "room_get_name", {fresh.v});
  EXPECT_EQ(Text(r.v), "__newroom2");
  CallBuiltin(&copy.v, "room_duplicate", {Real(0)});
  EXPECT_EQ(IndexOf(copy.v), 3);
  CallBuiltin(&r.v, "room_set_width", {copy.v, Real(1000)});
  EXPECT_EQ(Room_GetByIndex(3)->m_width, 1000);
  EXPECT_EQ(Room_GetByIndex(0)->m_width, 320);

  EXPECT_EQ(Num("room_get_camera", {Real(0), Real(8)}), -1);
  EXPECT_EQ(Num("room_get_camera", {Real(0), Real(-1)}), -1);
  CallBuiltin(&r.v, "room_set_camera", {Real(0), Real(2), Real(5)});
  EXPECT_EQ(Num("room_get_camera", {Real(0), Real(2)}), 5);
  CallBuiltin(&r.v, "room_set_viewport", {Real(1), Real(3), Bool(true), Real(1), Real(2), Real(3), Real(4)});
  CallBuiltin(&r.v, "room_get_viewport", {Real(1), Real(3)});
  ASSERT_EQ(r.v.pArr->m_length, 5);
  EXPECT_EQ(r.v.pArr->m_pItems[0].val, 1);
  EXPECT_EQ(r.v.pArr->m_pItems[4].val, 4);
  CallBuiltin(&r.v, "room_get_viewport", {Real(1), Real(8)});
  EXPECT_EQ(r.v.pArr->m_pItems[3].val, 0);

  CallBuiltin(&r.v, "room_instance_add", {Real(1), Real(5.7), Real(6), Real(2)});
  EXPECT_EQ(TypeOf(r.v), REFTYPE_INSTANCE);
  EXPECT_EQ(IndexOf(r.v), 100002);
  EXPECT_EQ(Room_GetByIndex(1)->m_placedCount, 1);
  EXPECT_EQ(Room_GetByIndex(1)->m_ppPlaced[0]->m_x, 5);
  CallBuiltin(&r.v, "room_instance_clear", {Real(1)});
  EXPECT_EQ(Room_GetByIndex(1)->m_placedCount, 0);
  EXPECT_TRUE(Reports().empty());
  CallBuiltin(&r.v, "room_assign", {Real(1), Real(2000)});
  ASSERT_GE(Reports().size(), 1u);
  EXPECT_EQ(Reports().back(), "Error assigning a room.");

  // The whole room as a struct.
  Value info;
  CallBuiltin(&info.v, "room_get_info", {Real(0)});
  ASSERT_EQ(RValue_Kind(&info.v), VALUE_OBJECT);
  EXPECT_EQ(Member(info.v, "width")->val, 320);
  EXPECT_EQ(RValue_Kind(Member(info.v, "persistent")), VALUE_BOOL);
  EXPECT_GE(Member(info.v, "creationCode")->val, 100000);
  const RValue* views = Member(info.v, "views");
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->pArr->m_length, 8);
  const RValue& first = views->pArr->m_pItems[0];
  EXPECT_EQ(Member(first, "xport")->val, 7);
  const RValue* follows = Member(first, "object");
  ASSERT_EQ(RValue_Kind(follows), VALUE_INT64);
  EXPECT_EQ(static_cast<uint64_t>(follows->v64), (0x04000001ull << 32) | 100123u);
  EXPECT_EQ(static_cast<uint64_t>(Member(views->pArr->m_pItems[1], "object")->v64), (0x01000000ull << 32) | 3u);
  const RValue* instances = Member(info.v, "instances");
  ASSERT_EQ(instances->pArr->m_length, 1);
  const RValue& placed = instances->pArr->m_pItems[0];
  EXPECT_EQ(Text(*Member(placed, "object_index")), "obj_parent");
  EXPECT_EQ(Member(placed, "angle")->val, 45);
  EXPECT_GE(Member(placed, "creation_code")->val, 100000);
  EXPECT_EQ(Member(placed, "pre_creation_code")->val, -1);
  EXPECT_EQ(IndexOf(*Member(placed, "id")), 100001);
  EXPECT_NE(Member(info.v, "layers"), nullptr);

  // Without views, instances and layers only the room's own keys; an
  // undefined flag counts as true.
  Value plain, undefinedFlags;
  CallBuiltin(&plain.v, "room_get_info", {Real(0), Bool(false), Bool(false), Bool(false)});
  EXPECT_EQ(Member(plain.v, "views"), nullptr);
  EXPECT_EQ(Member(plain.v, "instances"), nullptr);
  EXPECT_EQ(Member(plain.v, "layers"), nullptr);
  EXPECT_NE(Member(plain.v, "enableViews"), nullptr);
  CallBuiltin(&undefinedFlags.v, "room_get_info", {Real(0), Undef(), Undef(), Bool(false)});
  EXPECT_NE(Member(undefinedFlags.v, "views"), nullptr);
  EXPECT_NE(Member(undefinedFlags.v, "instances"), nullptr);
  EXPECT_EQ(Member(undefinedFlags.v, "layers"), nullptr);

  // With the kept-state flag the running room describes itself.
  ASSERT_NE(g_pCurrentRoom, nullptr);
  g_pCurrentRoom->m_width = 999;
  Value live, asset;
  CallBuiltin(&live.v, "room_get_info", {Real(0), Bool(false), Bool(false), Bool(false), Bool(false), Bool(false),
                                          Bool(true)});
  CallBuiltin(&asset.v, "room_get_info", {Real(0), Bool(false), Bool(false), Bool(false)});
  EXPECT_EQ(Member(live.v, "width")->val, 999);
  EXPECT_EQ(Member(asset.v, "width")->val, 320);
}

TEST_F(ResourceTest, PathsAreBuiltChangedAndQueried) {
  Value p, q, r;
  CallBuiltin(&p.v, "path_add", {});
  EXPECT_EQ(TypeOf(p.v), 0x1000004u);
  CallBuiltin(&q.v, "path_duplicate", {Real(0)});
  EXPECT_EQ(RValue_Kind(&q.v), VALUE_REAL);  // a plain number
  EXPECT_EQ(q.v.val, 2);
  CallBuiltin(&r.v, "path_add_point", {p.v, Real(0), Real(0), Real(1)});
  CallBuiltin(&r.v, "path_add_point", {p.v, Real(10), Real(0), Real(1)});
  // Inserting at the point count appends; one further is ignored.
  CallBuiltin(&r.v, "path_insert_point", {p.v, Real(2), Real(20), Real(0), Real(1)});
  CallBuiltin(&r.v, "path_insert_point", {p.v, Real(4), Real(30), Real(0), Real(1)});
  EXPECT_EQ(Num("path_get_number", {p.v}), 3);
  CallBuiltin(&r.v, "path_delete_point", {p.v, Real(2)});
  CallBuiltin(&r.v, "path_set_kind", {p.v, Real(5)});
  EXPECT_EQ(Num("path_get_kind", {p.v}), 0);
  CallBuiltin(&r.v, "path_set_precision", {p.v, Real(12)});
  EXPECT_EQ(Num("path_get_precision", {p.v}), 8);
  CallBuiltin(&r.v, "path_set_precision", {p.v, Real(-3)});
  EXPECT_EQ(Num("path_get_precision", {p.v}), 0);
  // A quarter turn of (0, 0) and (10, 0) about their centre.
  CallBuiltin(&r.v, "path_rotate", {p.v, Real(90)});
  EXPECT_NEAR(Num("path_get_point_x", {p.v, Real(0)}), 5, 1e-4);
  EXPECT_NEAR(Num("path_get_point_y", {p.v, Real(0)}), 5, 1e-4);
  EXPECT_NEAR(Num("path_get_point_x", {p.v, Real(1)}), 5, 1e-4);
  EXPECT_NEAR(Num("path_get_point_y", {p.v, Real(1)}), -5, 1e-4);
  EXPECT_TRUE(Reports().empty());

  // Deleted and missing paths.
  EXPECT_EQ(Num("path_delete", {Real(2)}), 1);
  EXPECT_EQ(Num("path_delete", {Real(2)}), 0);
  CallBuiltin(&r.v, "path_append", {p.v, Real(2)});
  CallBuiltin(&r.v, "path_append", {Real(2), p.v});
  CallBuiltin(&r.v, "path_assign", {p.v, p.v});
  CallBuiltin(&r.v, "path_duplicate", {Real(2)});
  EXPECT_EQ(r.v.val, 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Trying to delete non-existing path.", "Appending a non-existing path.",
                                                 "Appending to non-existing path.",
                                                 "ERROR: Can not assign a path to itself!", "Error assigning a path.",
                                                 "Trying to duplicate non-existing path."}));
  EXPECT_EQ(Num("path_get_number", {p.v}), 2);
  for (const char* getter : {"path_get_length", "path_get_kind", "path_get_precision", "path_get_number"})
    EXPECT_EQ(Num(getter, {Real(2)}), -1) << getter;
  for (const char* getter : {"path_get_point_x", "path_get_x", "path_get_speed"})
    EXPECT_EQ(Num(getter, {Real(2), Real(0)}), -1) << getter;
  EXPECT_EQ(Num("path_get_closed", {Real(2)}), 0);
  EXPECT_EQ(Num("path_exists", {Real(2)}), 0);
  EXPECT_EQ(Num("path_exists", {Real(200)}), 0);
  CallBuiltin(&r.v, "path_get_name", {Real(200)});
  EXPECT_EQ(Text(r.v), "<undefined>");
  Reports().clear();
  CallBuiltin(&r.v, "path_get_kind", {Real(200)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("path_get_kind argument 1 invalid reference to (path) - requested 200", 0), 0u);
}

TEST_F(ResourceTest, TimelinesAreBuiltAndQueried) {
  Value a, b, r;
  CallBuiltin(&a.v, "timeline_add", {});
  CallBuiltin(&b.v, "timeline_add", {});
  EXPECT_EQ(IndexOf(b.v), IndexOf(a.v) + 1);
  CallBuiltin(&r.v, "timeline_get_name", {b.v});
  EXPECT_EQ(Text(r.v), "__newtimeline" + std::to_string(IndexOf(b.v)));
  EXPECT_EQ(Num("timeline_size", {a.v}), 0);
  EXPECT_EQ(Num("timeline_max_moment", {a.v}), 0);
  // A method value stores its function index; an existing step is replaced.
  Value sum, method;
  CallBuiltin(&method.v, "asset_get_index", {Str(sum, "sum")});
  CallBuiltin(&r.v, "timeline_moment_add_script", {a.v, Real(5), method.v});
  CallBuiltin(&r.v, "timeline_moment_add_script", {a.v, Real(5), Real(100000)});
  CallBuiltin(&r.v, "timeline_moment_add_script", {a.v, Real(9), Real(100000)});
  EXPECT_EQ(Num("timeline_size", {a.v}), 2);
  EXPECT_EQ(Num("timeline_max_moment", {a.v}), 9);
  EXPECT_EQ(Num("timeline_delete", {a.v}), 1);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Num("timeline_exists", {a.v}), 0);
  EXPECT_EQ(Num("timeline_exists", {Real(500)}), 0);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Num("timeline_size", {a.v}), -1);
  EXPECT_EQ(Num("timeline_max_moment", {a.v}), -1);
  EXPECT_EQ(Num("timeline_delete", {a.v}), 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Trying to delete non-existing timeline."});
}

}  // namespace
