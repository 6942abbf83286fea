#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Library.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Files/Function/Function_File.h"

#include "VU_Raveru/Files/Buffer/Buffer_Table.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Support/HighScore.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Motion/MotionGrid.h"
#include "VU_Raveru/Files/Run/Run_InputEvents.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Win32/Window.h"

namespace {
// The unhandled-error path shuts down too; a second entry while the first
// runs returns at once.
bool s_fShuttingDown = false;

void ShutdownSequence() {
  // Event dispatch, sockets and sequences join here as they are built.
  Gesture_ClearPendingEvents();
  HighScore_Save();
  FileTables_CloseAll();
  IO_Shutdown();
  Function_Free();
  // Extension packages and the native libraries their functions hold.
  Extension_FreePackages();
  DLL_FreeAll();
  // The room table belongs to the instance subsystem; the runner frees its
  // room copies and the motion grids go.
  Run_FreeRoomCopies();
  MotionGrid_FreeAll();
  // Instances themselves are deleted by the instance subsystem's
  // Instances_DeleteAll once it exists.
  Run_FreePersistentInstances();
  // Object lists, particles, the sprite frame cache and the debug overlay:
  // nothing held yet.
  TempDirectory_Remove();
  Display_Shutdown();
  // Backgrounds, tilesets and textures: nothing held by the null device.
  Script_Free();
  // Creation code of rooms and placed instances.
  Code_DeleteEntries();
  Variable_BuiltIn_Clear();
  // Fonts, text drawing and file builtins: none built yet. Timelines go
  // with the game data; the time sources (with the callbacks they hold) go
  // here.
  TimeSource_Shutdown();
  GameData_Free();
  // Clipboard and the profiler keep nothing.
  Audio_Quit();
  if (Window_Exists()) DestroyMainWindow();
  // Buffers and data structures live in their own tables: every one goes,
  // so none survives into a relaunched game.
  BufferAsync_Reset();
  Buffer_DeleteAll();
  DsTables_FreeAll();
  GC_Shutdown();
  GC_CollectAll();
  Object_ResetTable();
  GC_CollectAll();
  GC_Reset();
  Runner_ShutdownHook();
}
}  // namespace

void Runner_Shutdown() {
  if (s_fShuttingDown) return;
  s_fShuttingDown = true;
  try {
    ShutdownSequence();
  } catch (XevQTXException& e) {
    // Still marked: the error path's own shutdown call returns at once.
    Error_UnhandledException(XevQTXException::GetValue(&e));
  }
  s_fShuttingDown = false;
}
