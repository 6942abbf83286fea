#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "support/Game.h"
#include "support/RefValues.h"
#include "support/Values.h"

namespace {

using refvalues::RefOf;
using refvalues::RefPayload;
using testvalues::Real;
using testvalues::Ref;

std::string& Printed() {
  static std::string text;
  return text;
}

TEST(FamilyRegistrationTest, TheHundredBuiltinsInTheirOrderWithTheirCounts) {
  const std::vector<std::pair<const char*, int32_t>> rows = {
      {"move_random", 2}, {"place_free", 2}, {"place_empty", 2}, {"place_meeting", 3}, {"place_snapped", 2},
      {"move_snap", 2}, {"move_towards_point", 3}, {"move_contact_solid", 2}, {"move_contact_all", 2},
      {"move_outside_solid", 2}, {"move_outside_all", 2}, {"move_and_collide", 5}, {"move_bounce_solid", 1},
      {"move_bounce_all", 1}, {"move_wrap", 3}, {"motion_set", 2}, {"motion_add", 2}, {"distance_to_point", 2},
      {"distance_to_object", 1}, {"sphere_is_visible", 4}, {"path_start", 4}, {"path_end", 0},
      {"mp_linear_step", 4}, {"mp_linear_path", 5}, {"mp_linear_step_object", 4}, {"mp_linear_path_object", 5},
      {"mp_potential_settings", 4}, {"mp_potential_step", 4}, {"mp_potential_path", 6},
      {"mp_potential_step_object", 4}, {"mp_potential_path_object", 6}, {"mp_grid_create", 6},
      {"mp_grid_destroy", 1}, {"mp_grid_clear_all", 1}, {"mp_grid_clear_cell", 3}, {"mp_grid_clear_rectangle", 5},
      {"mp_grid_add_cell", 3}, {"mp_grid_get_cell", 3}, {"mp_grid_add_rectangle", 5}, {"mp_grid_add_instances", 3},
      {"mp_grid_path", 7}, {"mp_grid_draw", 1}, {"mp_grid_to_ds_grid", 1}, {"collision_point", 5},
      {"collision_point_list", 7}, {"collision_rectangle", 7}, {"collision_rectangle_list", 9},
      {"collision_circle", 6}, {"collision_circle_list", 8}, {"collision_ellipse", 7}, {"collision_ellipse_list", 9},
      {"collision_line", 7}, {"collision_line_list", 9}, {"instance_find", 2}, {"instance_exists", 1},
      {"instance_number", 1}, {"instance_position", 3}, {"instance_position_list", 4}, {"instance_nearest", 3},
      {"instance_furthest", 3}, {"instance_place", 3}, {"instance_place_list", 5}, {"instance_create_depth", 4},
      {"instance_create_layer", 4}, {"instance_copy", 1}, {"instance_change", 2}, {"instance_destroy", -1},
      {"position_empty", 2}, {"position_meeting", 3}, {"position_destroy", 2}, {"position_change", 4},
      {"instance_id_get", 1}, {"instance_deactivate_all", 1}, {"instance_deactivate_object", 1},
      {"instance_deactivate_region", 6}, {"instance_activate_all", 0}, {"instance_activate_object", 1},
      {"instance_activate_region", 5}, {"room_goto", 1}, {"room_goto_previous", 0}, {"room_goto_next", 0},
      {"room_previous", 1}, {"room_next", 1}, {"room_restart", 0}, {"game_end", -1}, {"game_restart", 0},
      {"game_load", 1}, {"game_save", 1}, {"game_save_buffer", 1}, {"game_load_buffer", 1}, {"game_change", 2},
      {"sleep", 1}, {"scheduler_resolution_set", 1}, {"scheduler_resolution_get", 0}, {"point_in_rectangle", 6},
      {"point_in_triangle", 8}, {"point_in_circle", 5}, {"rectangle_in_rectangle", 8},
      {"rectangle_in_triangle", 10}, {"rectangle_in_circle", 7},
  };
  ASSERT_EQ(rows.size(), 100u);
  Function_Free();
  Run_AddBuiltins();
  ASSERT_EQ(g_BuiltinFunctionCount, 100);
  for (int32_t i = 0; i < 100; ++i) {
    EXPECT_STREQ(g_pBuiltinFunctions[i].m_pName, rows[i].first) << i;
    EXPECT_EQ(g_pBuiltinFunctions[i].m_argumentCount, rows[i].second) << rows[i].first;
    EXPECT_EQ(Function_FindBuiltin(rows[i].first), i);
  }
  Function_Free();
}

RValue& CountGameEnd(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Printed() += "<game end script>";
  return result;
}

// Rooms 0, 1 and 2 in that order; the game started in room 0.
class RoomControlTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddRoom(0, "rm_a", 1);
    AddRoom(1, "rm_b", 1, 100010);
    AddRoom(2, "rm_c");
    int32_t order[] = {0, 1, 2};
    Room_SetOrder(order, 3);
    Run_AddBuiltins();
    Printed().clear();
    g_pConsoleTextCallback = [](const char* text) { Printed() += text; };
    StartGame();
    New_Room = ROOM_CHANGE_NONE;
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    g_pGameBufferLookup = nullptr;
    g_GameData.m_pGameEndScripts = nullptr;
    g_GameData.m_gameEndScriptCount = 0;
    Function_Free();
    GameTest::TearDown();
  }
  static void Call(const char* name, std::vector<RValue> args = {}) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
  }
  static int64_t CallRef(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    return RefOf(r.v);
  }
  bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RoomControlTest, RoomGotoTakesEffectAfterPresent) {
  g_RunHooks.BeginStepPass = [] { Call("room_goto", {Ref(REFTYPE_ROOM, 2)}); };
  Log().clear();
  RunFrames(1);
  EXPECT_EQ(g_CurrentRoom, 2);
  EXPECT_GT(Find("Run_ProcessRoomChange"), Find("Present"));
  EXPECT_EQ(g_TransitionKind, 0);
}

TEST_F(RoomControlTest, RequestsAndTheirRefusals) {
  // A restart is replaced by a later room request; an end is not.
  Call("game_restart");
  EXPECT_EQ(New_Room, ROOM_CHANGE_RESTART);
  Call("room_goto", {Real(1)});
  EXPECT_EQ(New_Room, 1);
  Call("room_restart");
  EXPECT_EQ(New_Room, 0);
  Call("game_end");
  EXPECT_EQ(New_Room, ROOM_CHANGE_QUIT);
  Call("room_goto", {Real(1)});
  EXPECT_EQ(New_Room, ROOM_CHANGE_QUIT);
  EXPECT_NE(Printed().find("Unable to change room when exiting the game\n"), std::string::npos);
  EXPECT_NE(Printed().find("###game_end###0\n"), std::string::npos);

  // Past the ends of the room order: reported, and the game ends.
  New_Room = ROOM_CHANGE_NONE;
  Call("room_goto_previous");
  EXPECT_TRUE(Reported("Moving to previous room before the first room."));
  EXPECT_EQ(New_Room, ROOM_CHANGE_ABORT);
  New_Room = ROOM_CHANGE_NONE;
  Call("room_goto_next");
  EXPECT_EQ(New_Room, 1);
  g_CurrentRoom = 2;
  New_Room = ROOM_CHANGE_NONE;
  room_goto_next_direct();
  EXPECT_TRUE(Reported("Moving to next room after the last room."));
  EXPECT_EQ(New_Room, ROOM_CHANGE_ABORT);
  // A room that is not there.
  New_Room = ROOM_CHANGE_NONE;
  Room_Goto(7);
  EXPECT_TRUE(Reported("Unexisting room number: 7"));
  EXPECT_EQ(New_Room, ROOM_CHANGE_ABORT);
}

TEST_F(RoomControlTest, NeighboursInTheRoomOrder) {
  const int64_t none = RefPayload(REFTYPE_ROOM, -1);
  EXPECT_EQ(CallRef("room_next", {Real(0)}), RefPayload(REFTYPE_ROOM, 1));
  EXPECT_EQ(CallRef("room_next", {Ref(REFTYPE_ROOM, 2)}), none);  // the last: no room, no error
  EXPECT_EQ(CallRef("room_previous", {Real(2)}), RefPayload(REFTYPE_ROOM, 1));
  EXPECT_EQ(CallRef("room_previous", {Real(0)}), none);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(RoomControlTest, GameEndRunsItsScriptsOnceAndSetsTheExitCode) {
  g_fCompiledCode = true;
  int32_t code = CompiledCode_Add("qtx_Script_game_end_hook", CountGameEnd);
  static int32_t s_indices[1];
  s_indices[0] = code;
  g_GameData.m_pGameEndScripts = reinterpret_cast<const uint8_t*>(s_indices);
  g_GameData.m_gameEndScriptCount = 1;
  Call("game_end", {Real(3)});
  EXPECT_EQ(g_ExitCode, 3);
  EXPECT_NE(Printed().find("<game end script>###game_end###3\n"), std::string::npos);
  Printed().clear();
  game_end_direct(0, nullptr);
  EXPECT_EQ(Printed().find("<game end script>"), std::string::npos);
  EXPECT_EQ(g_GameData.m_gameEndScriptCount, -1);
  EXPECT_EQ(New_Room, ROOM_CHANGE_QUIT);
  g_ExitCode = 0;
  CompiledCode_Free();
  g_fCompiledCode = false;
}

TEST_F(RoomControlTest, BufferLoadsQueueOnceAndSchedulerAndSleep) {
  Call("game_load_buffer", {Real(4)});
  EXPECT_NE(Printed().find("WARNING: No buffer available for 4\n"), std::string::npos);
  static IBuffer* s_buffer;
  IBuffer buffer(64, eBuffer_Grow, 1);
  s_buffer = &buffer;
  g_pGameBufferLookup = [](int32_t n) { return n == 4 ? s_buffer : nullptr; };
  Call("game_save_buffer", {Real(4)});
  EXPECT_GT(buffer.m_UsedSize, 0u);
  Call("game_load_buffer", {Real(4)});
  EXPECT_TRUE(SaveGame_LoadQueued());
  Call("game_load_buffer", {Real(4)});
  EXPECT_NE(Printed().find("WARNING: Load game being ignored due to load game already queued\n"), std::string::npos);
  SaveGame_Process();
  EXPECT_FALSE(SaveGame_LoadQueued());

  Value r;
  CallBuiltin(&r.v, "scheduler_resolution_get", {});
  EXPECT_EQ(r->val, -1.0);
  Call("scheduler_resolution_set", {Real(2)});
  CallBuiltin(&r.v, "scheduler_resolution_get", {});
  EXPECT_EQ(r->val, 2.0);
  Call("scheduler_resolution_set", {Real(0)});
  CallBuiltin(&r.v, "scheduler_resolution_get", {});
  EXPECT_EQ(r->val, -1.0);
  EXPECT_NE(Printed().find("Setting scheduler resolution to 2\nUnsetting previous scheduler resolution of 2\n"),
            std::string::npos);
  const int64_t before = Timer_GetMicroseconds();
  Call("sleep", {Real(20)});
  EXPECT_GE(Timer_GetMicroseconds() - before, 20000);
}

}  // namespace
