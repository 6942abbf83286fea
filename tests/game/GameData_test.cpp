// The game's own data file: the objects, rooms, sprites and timelines the
// game code names, at their indices, the first room with the root object,
// object events taken from the registered functions, and registrations
// that have no place in the file refused.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "game/core/Objects.h"
#include "game/core/Timelines.h"
#include "support/GameCode.h"
#include "tools/gamedata/GameData.h"

namespace {

using GameDataTest = GameCodeTest;

TEST_F(GameDataTest, ObjectsSitAtTheIndicesTheGameNames) {
  struct Named {
    const char* name;
    int32_t index;
  };
#define NAMED_OBJECT(name, index) {#name, index},
  const Named objects[] = {QTX_GAME_OBJECTS(NAMED_OBJECT)};
#undef NAMED_OBJECT
  for (const Named& o : objects) {
    ASSERT_TRUE(Object_Exists(o.index)) << o.name;
    EXPECT_STREQ(Object_FindName(o.index), o.name);
  }
  EXPECT_EQ(obj_global, 175);
  EXPECT_TRUE(Object_Find(obj_global)->m_flags & OBJECT_FLAG_PERSISTENT);
  EXPECT_TRUE(Object_Find(obj_online)->m_flags & OBJECT_FLAG_PERSISTENT);
  EXPECT_FALSE(Object_Find(obj_control)->m_flags & OBJECT_FLAG_PERSISTENT);
  EXPECT_FALSE(Object_Find(obj_control)->m_flags & OBJECT_FLAG_VISIBLE);
  EXPECT_TRUE(Object_Find(obj_fade_out)->m_flags & OBJECT_FLAG_VISIBLE);
}

// The game starts in its first room, which holds the one root object.
TEST_F(GameDataTest, TheGameBootsIntoTheFirstRoomWithTheRootObject) {
  EXPECT_EQ(Room_GetFirst(), 0);
  EXPECT_EQ(g_CurrentRoom, 0);
  EXPECT_STREQ(Room_GetName(0), "rm_start");
  EXPECT_EQ(Instance_Number(obj_global), 1);
  EXPECT_EQ(Room_GetNext(0), 1);
  EXPECT_STREQ(Room_GetName(1), "rm_battle_classic1s");
  EXPECT_EQ(RunFrames(3), 3);
  EXPECT_EQ(Instance_Number(obj_global), 1);
}

// The battle room's layers: the floor, then one soft-block layer per zone.
TEST_F(GameDataTest, TheBattleRoomListsTheFloorAndTheSoftBlockLayers) {
  std::vector<std::string> names;
  for (const datafile::LayerPlan& l : datafile::GameData_BattleRoomLayers()) names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Floor", "Soft0", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5", "Soft6",
                                             "Soft7"}));
  EXPECT_GT(datafile::GameData_BattleRoomLayers()[0].depth, datafile::GameData_BattleRoomLayers()[1].depth);
  // The room asset holds them.
  std::vector<std::string> loaded;
  for (const RoomLayer* l = Room_GetByIndex(1)->m_layerData.m_pFirst; l; l = l->m_pNext) loaded.push_back(l->m_pName);
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, names);
}

TEST_F(GameDataTest, SpritesSitAtTheIndicesTheTablesName) {
  std::vector<int32_t> named = {
      // Bombs of the classic look (A), and of the two styles (B, C).
      2357, 2358, 2349, 2360, 2352, 2340, 2363, 2337, 2335, 2334, 2350, 2351, 2338, 2343, 2342, 2356, 2332, 2336,
      2333, 2344, 2346, 2347, 2345, 2361, 2341, 2359, 2362, 2364, 2355, 2348, 2824, 2825, 2813, 2827, 2818, 2802,
      2830, 2799, 2795, 2794, 2815, 2816, 2800, 2805, 2804, 2821, 2784, 2796, 2793, 2806, 2808, 2809, 2807, 2828,
      2803, 2826, 2829, 2831, 2820, 2811, 1368, 1369, 1358, 1371, 1361, 1346, 1376, 1328, 1325, 1315, 1359, 1360,
      1331, 1354, 1353, 1366, 1313, 1327, 1372, 1370, 1375, 1382, 1365, 1357,
      // Rolling bowling bombs, bursts, particles, sparks, fuses, overlays.
      2785, 2786, 2787, 2788, 2789, 2790, 2791, 2792, 1314, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 2870, 2871,
      2873, 1329, 1330, 2797, 2814, 1363, 1364, 2354,
      // Trails and magnets, the mount sheets, the shadow.
      1378, 1689, 2908, 2909, 2910, 2911, 2912, 2913, 2914, 2917, 2918, 2919, 2920, 2921, 2922, 2923, 2924, 2925,
      2926, 2927, 2947};
  for (int32_t index : named) {
    EXPECT_TRUE(Sprite_Exists(index)) << index;
    EXPECT_NE(Sprite_GetName(index), nullptr) << index;
  }
  EXPECT_STREQ(Sprite_GetName(2947), "spr_shadow");
  EXPECT_STREQ(Sprite_GetName(2909), "spr_zizir_sheet_blue");
  for (int32_t index : {0, 2915, 2916, 2948}) EXPECT_FALSE(Sprite_Exists(index)) << index;
}

// The item-help timelines by name and index: blow bomb 0, bomb change 1,
// whip 81, the mount timelines among them.
TEST_F(GameDataTest, TimelinesSitAtTheIndicesTheGameNames) {
  std::vector<std::string> names;
#define NAMED_TIMELINE(name, at)                   \
  EXPECT_EQ(name.index, at);                       \
  EXPECT_STREQ(TimeLine_GetName(at), #name) << at; \
  names.push_back(#name);
  QTX_ITEM_HELP_TIMELINES(NAMED_TIMELINE)
#undef NAMED_TIMELINE
  ASSERT_EQ(names.size(), 82u);
  EXPECT_EQ(names[0], "tl_itemh_blow_bomb");
  EXPECT_EQ(names[1], "tl_itemh_bomb_change");
  EXPECT_EQ(names[81], "tl_itemh_whip");
  EXPECT_FALSE(TimeLine_Exists(82));
  for (const char* name : {"tl_itemh_crown", "tl_itemh_orbs", "tl_itemh_skull", "tl_itemh_zizir_template"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(GameDataEventNames, EventOfName) {
  const struct {
    const char* event;
    bool ok;
    int32_t type, number;
  } cases[] = {
      {"Create_0", true, 0, 0},      {"Destroy_0", true, 1, 0},   {"Alarm_11", true, 2, 11},
      {"Step_1", true, 3, 1},        {"Step_2", true, 3, 2},      {"Other_10", true, 7, 10},
      {"Other_25", true, 7, 25},     {"Draw_64", true, 8, 64},    {"KeyPress_13", true, 9, 13},
      {"CleanUp_0", true, 12, 0},    {"PreCreate_0", true, 14, 0}, {"Collision_obj_online", true, 4, 650},
      {"Collision_obj_nothing", false}, {"Create", false},        {"Walk_0", false},
      {"Step_", false},              {"Step_x", false},           {"Alarm_99999999", false},
  };
  for (const auto& c : cases) {
    int32_t type = -1, number = -1;
    EXPECT_EQ(datafile::GameData_EventOfName(c.event, &type, &number), c.ok) << c.event;
    if (c.ok) {
      EXPECT_EQ(type, c.type) << c.event;
    }
    if (c.ok) {
      EXPECT_EQ(number, c.number) << c.event;
    }
  }
}

RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// The game as dru starts it, with an event of the root object registered
// besides the game's own functions.
class GameDataEventTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Variable_BuiltIn_Init();
    Game_Install();
    CompiledCode_Add("qtx_Object_obj_global_Other_10", Nothing);
    datafile::DataFileWriter w;
    datafile::GameData_Describe(w);
    ASSERT_TRUE(StartFromData(w.Build()));
  }
};

// An object's event is the registered function of its name; a function
// the file has no place for stops the writer instead of being lost.
TEST_F(GameDataEventTest, ObjectEventsComeFromTheRegisteredFunctions) {
  ASSERT_TRUE(Object_Find(obj_global)->HasEvent(7, 10));
  EXPECT_FALSE(Object_Find(obj_global)->HasEvent(7, 11));
  EXPECT_FALSE(Object_Find(obj_online)->HasEvent(7, 10));

  for (const char* name : {"qtx_Object_obj_nothing_Create_0", "qtx_Object_obj_global_Walk_0",
                           "qtx_RoomCC_rm_start_0_Create", "Timeline_tl_itemh_whip_0"}) {
    Game_Install();
    CompiledCode_Add(name, Nothing);
    datafile::DataFileWriter refused;
    EXPECT_THROW(datafile::GameData_Describe(refused), std::invalid_argument) << name;
  }
}

}  // namespace
