#include "VU_Raveru/Files/Run/Run_Builtins.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Collision.h"
#include "VU_Raveru/Files/Function/Function_Geometry.h"
#include "VU_Raveru/Files/Function/Function_Ignored.h"
#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Function/Function_Motion.h"
#include "VU_Raveru/Files/Function/Function_MotionGrid.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Window.h"

IBuffer* (*g_pGameBufferLookup)(int32_t index) = nullptr;

namespace {
void SetRoomRef(RValue* result, int32_t room) {
  RValue_Release(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_ROOM) << 32) | static_cast<uint32_t>(room));
}

int32_t RoomArgument(RValue* args, int index) {
  return BuiltinArg_GetRefInRange(args, index, REFTYPE_ROOM, Room_GetCount());
}

// The game-end request of game_end and its fast path.
void EndGame(bool withCode, int32_t code) {
  if (withCode) g_ExitCode = code;
  if (g_fGameEndScriptsRunning) return;
  Game_End();
  g_pDebugConsole->Output("###game_end###%d\n", g_ExitCode);
}

IBuffer* BufferArgument(RValue* args, int index) {
  const int32_t n = BuiltinArg_GetInt32(args, index);
  return g_pGameBufferLookup ? g_pGameBufferLookup(n) : nullptr;
}
}  // namespace

void game_end_direct(int argc, RValue** args) {
  EndGame(argc >= 1, argc >= 1 ? BuiltinArg_GetInt32(args[0], 0) : 0);
}

void room_goto_next_direct() { Room_GotoNext(); }

BUILTIN(F_RoomGoto) { Room_Goto(RoomArgument(args, 0)); }
BUILTIN(F_RoomGotoPrevious) { Room_GotoPrevious(); }
BUILTIN(F_RoomGotoNext) { Room_GotoNext(); }
BUILTIN(F_RoomRestart) { Room_Goto(g_CurrentRoom); }

BUILTIN(F_RoomNext) {
  const int32_t room = RoomArgument(args, 0);
  SetRoomRef(result, !Room_Exists(room) || room == Room_GetLast() ? -1 : Room_GetNext(room));
}

BUILTIN(F_RoomPrevious) {
  const int32_t room = RoomArgument(args, 0);
  SetRoomRef(result, !Room_Exists(room) || room == Room_GetFirst() ? -1 : Room_GetPrevious(room));
}

BUILTIN(F_GameEnd) {
  EndGame(argc >= 1, argc >= 1 ? BuiltinArg_GetInt32(args, 0) : 0);
}

BUILTIN(F_GameRestart) { Game_Restart(); }

BUILTIN(F_GameLoad) { SaveGame_LoadFile(BuiltinArg_GetString(args, 0)); }

BUILTIN(F_GameSave) { SaveGame_SaveFile(BuiltinArg_GetString(args, 0)); }

BUILTIN(F_GameSaveBuffer) {
  if (IBuffer* buffer = BufferArgument(args, 0)) SaveGame_Write(buffer);
}

BUILTIN(F_GameLoadBuffer) {
  const int32_t n = BuiltinArg_GetInt32(args, 0);
  IBuffer* buffer = g_pGameBufferLookup ? g_pGameBufferLookup(n) : nullptr;
  if (!buffer) {
    g_pDebugConsole->Output("WARNING: No buffer available for %d\n", n);
    return;
  }
  SaveGame_QueueBuffer(buffer);
}

// game_change (working directory, launch parameters).
BUILTIN(F_GameChange) {
  if (g_fWallpaper) {
    Error_Report("Error :: %s invalid in a Live Wallpaper\n", "game_change");
    return;
  }
  const char* workingDirectory = BuiltinArg_GetString(args, 0);
  GameChange_Relaunch("", BuiltinArg_GetString(args, 1), workingDirectory);
}

BUILTIN(F_Sleep) {
  Timer_Sleep(static_cast<int64_t>(BuiltinArg_GetReal(args, 0) * 1000.0), false);
}

BUILTIN(F_SchedulerResolutionSet) {
  SetSchedulerResolution(BuiltinArg_GetInt32(args, 0));
}

BUILTIN(F_SchedulerResolutionGet) {
  RValue_AssignReal(result, GetSchedulerResolution());
}

void Run_AddBuiltins() {
  // Linear and potential planning and sphere_is_visible are not built yet:
  // they answer 0 until they are.
  Function_Add("move_random", F_MoveRandom, 2);
  Function_Add("place_free", F_PlaceFree, 2);
  Function_Add("place_empty", F_PlaceEmpty, 2);
  Function_Add("place_meeting", F_PlaceMeeting, 3);
  Function_Add("place_snapped", F_PlaceSnapped, 2);
  Function_Add("move_snap", F_MoveSnap, 2);
  Function_Add("move_towards_point", F_MoveTowardsPoint, 3);
  Function_Add("move_contact_solid", F_MoveContactSolid, 2);
  Function_Add("move_contact_all", F_MoveContactAll, 2);
  Function_Add("move_outside_solid", F_MoveOutsideSolid, 2);
  Function_Add("move_outside_all", F_MoveOutsideAll, 2);
  Function_Add("move_and_collide", F_MoveAndCollide, 5);
  Function_Add("move_bounce_solid", F_MoveBounceSolid, 1);
  Function_Add("move_bounce_all", F_MoveBounceAll, 1);
  Function_Add("move_wrap", F_MoveWrap, 3);
  Function_Add("motion_set", F_MotionSet, 2);
  Function_Add("motion_add", F_MotionAdd, 2);
  Function_Add("distance_to_point", F_DistanceToPoint, 2);
  Function_Add("distance_to_object", F_DistanceToObject, 1);
  Function_Add("sphere_is_visible", Stub_ReturnZero, 4);
  Function_Add("path_start", F_PathStart, 4);
  Function_Add("path_end", F_PathEnd, 0);
  Function_Add("mp_linear_step", Stub_ReturnZero, 4);
  Function_Add("mp_linear_path", Stub_ReturnZero, 5, true);
  Function_Add("mp_linear_step_object", Stub_ReturnZero, 4);
  Function_Add("mp_linear_path_object", Stub_ReturnZero, 5, true);
  Function_Add("mp_potential_settings", Stub_ReturnZero, 4);
  Function_Add("mp_potential_step", Stub_ReturnZero, 4);
  Function_Add("mp_potential_path", Stub_ReturnZero, 6, true);
  Function_Add("mp_potential_step_object", Stub_ReturnZero, 4);
  Function_Add("mp_potential_path_object", Stub_ReturnZero, 6, true);
  Function_Add("mp_grid_create", F_MpGridCreate, 6, true);
  Function_Add("mp_grid_destroy", F_MpGridDestroy, 1, true);
  Function_Add("mp_grid_clear_all", F_MpGridClearAll, 1, true);
  Function_Add("mp_grid_clear_cell", F_MpGridClearCell, 3, true);
  Function_Add("mp_grid_clear_rectangle", F_MpGridClearRectangle, 5, true);
  Function_Add("mp_grid_add_cell", F_MpGridAddCell, 3, true);
  Function_Add("mp_grid_get_cell", F_MpGridGetCell, 3, true);
  Function_Add("mp_grid_add_rectangle", F_MpGridAddRectangle, 5, true);
  Function_Add("mp_grid_add_instances", F_MpGridAddInstances, 3, true);
  Function_Add("mp_grid_path", F_MpGridPath, 7, true);
  Function_Add("mp_grid_draw", F_MpGridDraw, 1, true);
  Function_Add("mp_grid_to_ds_grid", F_MpGridToDsGrid, 1, true);
  Function_Add("collision_point", F_CollisionPoint, 5);
  Function_Add("collision_point_list", F_CollisionPointList, 7);
  Function_Add("collision_rectangle", F_CollisionRectangle, 7);
  Function_Add("collision_rectangle_list", F_CollisionRectangleList, 9);
  Function_Add("collision_circle", F_CollisionCircle, 6);
  Function_Add("collision_circle_list", F_CollisionCircleList, 8);
  Function_Add("collision_ellipse", F_CollisionEllipse, 7);
  Function_Add("collision_ellipse_list", F_CollisionEllipseList, 9);
  Function_Add("collision_line", F_CollisionLine, 7);
  Function_Add("collision_line_list", F_CollisionLineList, 9);
  Function_Add("instance_find", F_InstanceFind, 2);
  Function_Add("instance_exists", F_InstanceExists, 1);
  Function_Add("instance_number", F_InstanceNumber, 1);
  Function_Add("instance_position", F_InstancePosition, 3);
  Function_Add("instance_position_list", F_InstancePositionList, 4);
  Function_Add("instance_nearest", F_InstanceNearest, 3);
  Function_Add("instance_furthest", F_InstanceFurthest, 3);
  Function_Add("instance_place", F_InstancePlace, 3);
  Function_Add("instance_place_list", F_InstancePlaceList, 5);
  Function_Add("instance_create_depth", F_InstanceCreateDepth, 4);
  Function_Add("instance_create_layer", F_InstanceCreateLayer, 4);
  Function_Add("instance_copy", F_InstanceCopy, 1);
  Function_Add("instance_change", F_InstanceChange, 2);
  Function_Add("instance_destroy", F_InstanceDestroy, -1);
  Function_Add("position_empty", F_PositionEmpty, 2);
  Function_Add("position_meeting", F_PositionMeeting, 3);
  Function_Add("position_destroy", F_PositionDestroy, 2);
  Function_Add("position_change", F_PositionChange, 4);
  Function_Add("instance_id_get", F_InstanceIdGet, 1);
  Function_Add("instance_deactivate_all", F_InstanceDeactivateAll, 1);
  Function_Add("instance_deactivate_object", F_InstanceDeactivateObject, 1);
  Function_Add("instance_deactivate_region", F_InstanceDeactivateRegion, 6);
  Function_Add("instance_activate_all", F_InstanceActivateAll, 0);
  Function_Add("instance_activate_object", F_InstanceActivateObject, 1);
  Function_Add("instance_activate_region", F_InstanceActivateRegion, 5);
  Function_Add("room_goto", F_RoomGoto, 1);
  Function_Add("room_goto_previous", F_RoomGotoPrevious, 0);
  Function_Add("room_goto_next", F_RoomGotoNext, 0);
  Function_Add("room_previous", F_RoomPrevious, 1);
  Function_Add("room_next", F_RoomNext, 1);
  Function_Add("room_restart", F_RoomRestart, 0);
  Function_Add("game_end", F_GameEnd, -1);
  Function_Add("game_restart", F_GameRestart, 0);
  Function_Add("game_load", F_GameLoad, 1);
  Function_Add("game_save", F_GameSave, 1);
  Function_Add("game_save_buffer", F_GameSaveBuffer, 1);
  Function_Add("game_load_buffer", F_GameLoadBuffer, 1);
  Function_Add("game_change", F_GameChange, 2);
  Function_Add("sleep", F_Sleep, 1);
  Function_Add("scheduler_resolution_set", F_SchedulerResolutionSet, 1);
  Function_Add("scheduler_resolution_get", F_SchedulerResolutionGet, 0);
  Function_Add("point_in_rectangle", F_PointInRectangle, 6, true);
  Function_Add("point_in_triangle", F_PointInTriangle, 8, true);
  Function_Add("point_in_circle", F_PointInCircle, 5, true);
  Function_Add("rectangle_in_rectangle", F_RectangleInRectangle, 8, true);
  Function_Add("rectangle_in_triangle", F_RectangleInTriangle, 10, true);
  Function_Add("rectangle_in_circle", F_RectangleInCircle, 7, true);
  InstanceLifecycle_InstallHooks();
}
