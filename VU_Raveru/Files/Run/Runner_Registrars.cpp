#include "VU_Raveru/Files/Run/Runner_Registrars.h"

#include <cstring>
#include <iterator>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Extension/Extension_Builtins.h"
#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_Buffer.h"
#include "VU_Raveru/Files/Function/Function_Csv.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"
#include "VU_Raveru/Files/Function/Function_Date.h"
#include "VU_Raveru/Files/Function/Function_Debug.h"
#include "VU_Raveru/Files/Function/Function_Digest.h"
#include "VU_Raveru/Files/Function/Function_Event.h"
#include "VU_Raveru/Files/Function/Function_File.h"
#include "VU_Raveru/Files/Function/Function_FileSystem.h"
#include "VU_Raveru/Files/Function/Function_GC.h"
#include "VU_Raveru/Files/Function/Function_GUI.h"
#include "VU_Raveru/Files/Function/Function_Gamepad.h"
#include "VU_Raveru/Files/Function/Function_Gesture.h"
#include "VU_Raveru/Files/Function/Function_HighScore.h"
#include "VU_Raveru/Files/Function/Function_Http.h"
#include "VU_Raveru/Files/Function/Function_Ignored.h"
#include "VU_Raveru/Files/Function/Function_Ini.h"
#include "VU_Raveru/Files/Function/Function_Interaction.h"
#include "VU_Raveru/Files/Function/Function_Json.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/Function/Function_OS.h"
#include "VU_Raveru/Files/Function/Function_ObjectRoom.h"
#include "VU_Raveru/Files/Function/Function_Parameter.h"
#include "VU_Raveru/Files/Function/Function_Path.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Function/Function_Runtime.h"
#include "VU_Raveru/Files/Function/Function_Script.h"
#include "VU_Raveru/Files/Function/Function_Stubs.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Function/Function_TimeSource.h"
#include "VU_Raveru/Files/Function/Function_Tileset.h"
#include "VU_Raveru/Files/Function/Function_Timeline.h"
#include "VU_Raveru/Files/Function/Function_Url.h"
#include "VU_Raveru/Files/Function/Function_Variable.h"
#include "VU_Raveru/Files/Function/Function_Video.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Graphics/Camera.h"
#include "VU_Raveru/Files/Function/Function_Camera.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"

namespace {

// Every family of builtins with its registrars, in registration order: a
// builtin's index is its place in this order, so a new family or registrar
// goes where its rows belong and the golden list of indices follows.
const BuiltinFamily kFamilies[] = {
    // The value runtime's own builtins, then instances, motion and rooms.
    {"Game..", {Runtime_AddBuiltins, Run_AddBuiltins}},
    {"Math..", {Language_AddBuiltins}},
    {"Graphic..", {Camera_AddBuiltins}},
    {"File..",
     {File_AddBuiltins, FileSystem_AddBuiltins, Parameter_AddBuiltins, Ini_AddBuiltins, Http_AddBuiltins,
      Json_AddBuiltins, Csv_AddBuiltins}},
    {"Resource..",
     {ObjectRoom_AddBuiltins, Script_AddBuiltins, Path_AddBuiltins, Timeline_AddBuiltins, Asset_AddBuiltins}},
    {"Interaction..", {Message_AddBuiltins, HighScore_AddBuiltins, Interaction_AddBuiltins, Gesture_AddBuiltins}},
    {"3D..", {}},
    {"Particle..", {}},
    {"Misc..",
     {GC_AddBuiltins, Debug_AddBuiltins, Event_AddBuiltins, Alarm_AddBuiltins, Variable_AddBuiltins,
      Date_AddBuiltins, GameSpeed_AddBuiltins}},
    {"Time..", {TimeSource_AddBuiltins}},
    {"DS..",
     {DS_AddBuiltins, DsStack_AddBuiltins, DsQueue_AddBuiltins, DsList_AddBuiltins, DsMap_AddBuiltins,
      DsPriority_AddBuiltins, DsGrid_AddBuiltins}},
    {"Sound..", {}},
    {"Physics..", {}},
    {"Gamepad..", {Gamepad_AddBuiltins}},
    {"Buffers..", {Buffer_AddBuiltins}},
    {"Networking..", {Extension_AddBuiltins}},
    {"Shaders..", {}},
    {"Plimsa..",
     {Digest_AddBuiltins, GUI_AddBuiltins, Url_AddBuiltins, Video_AddBuiltins, Ignored_AddBuiltins,
      Platform_AddBuiltins, OS_AddBuiltins, Misc_AddBuiltins,
      // The room layers, their elements and tilemaps with the tilesets.
      Layer_AddBuiltins, LayerBackground_AddBuiltins, LayerSprite_AddBuiltins, LayerTile_AddBuiltins,
      Tilemap_AddBuiltins, Tileset_AddBuiltins, TileDraw_AddBuiltins}},
    {"Multiplayer..", {}},
    // Last, unannounced: the builtins no family provides yet.
    {nullptr, {Stubs_AddBuiltins}},
};

}  // namespace

void Runner_SetBuiltinFamilies() { Function_SetFamilies(kFamilies, std::size(kFamilies)); }

const BuiltinFamily* Runner_BuiltinFamilies(size_t* count) {
  *count = std::size(kFamilies);
  return kFamilies;
}

bool Runner_AddBuiltinFamily(const char* label) {
  for (const BuiltinFamily& family : kFamilies) {
    if (family.m_pAnnouncement == nullptr || label == nullptr || strcmp(family.m_pAnnouncement, label) != 0) continue;
    for (TFunctionRegistrar registrar : family.m_registrars)
      if (registrar) registrar();
    return true;
  }
  return false;
}

void Runner_RegisterChunkOwners() {
  Extension_RegisterChunk();
  Options_RegisterChunk();
  Room_RegisterChunk();
  Object_RegisterChunk();
  Path_RegisterChunk();
  TimeLine_RegisterChunk();
  Sprite_RegisterChunk();
  Tileset_RegisterChunk();
}

bool PrepareGame() {
  // Sequence preparation and the render state push join here with their
  // modules.
  g_pDebugConsole->Output("Audio_Init()\n");
  Audio_Start();
  XInput_Load();
  g_pDebugConsole->Output("Game_Prepare()\n");
  Camera_CreateDefault();
  Run_ResetGameState();
  g_pDebugConsole->Output("Script_Prepare() \n");
  if (!Script_Prepare()) {
    ShowMessageBox("Failed to compile the scripts.");
    return false;
  }
  g_pDebugConsole->Output("TimeLine_Prepare() \n");
  if (!TimeLine_Prepare()) {
    ShowMessageBox("Failed to compile the actions in the time lines.");
    return false;
  }
  g_pDebugConsole->Output("Object_Prepare() \n");
  g_pDebugConsole->Output("Room_Prepare() \n");
  g_pDebugConsole->Output("Finished PrepareGame() \n");
  return true;
}
