#include "VU_Raveru/Files/Function/Function_Resource.h"

#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_ObjectRoom.h"
#include "VU_Raveru/Files/Function/Function_Script.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Function/Function_Timeline.h"

void Resource_AddBuiltins() {
  ObjectRoom_AddBuiltins();
  Script_AddBuiltins();
  Path_AddBuiltins();
  TimeLine_AddBuiltins();
  Asset_AddBuiltins();
}
