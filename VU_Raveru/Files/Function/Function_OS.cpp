#include "VU_Raveru/Files/Function/Function_OS.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "platform/linux/OS_Info.h"

namespace {

BUILTIN(F_DisplayGetDpiX) {
  RValue_AssignReal(result, OS_GetDpiX());
}

BUILTIN(F_DisplayGetDpiY) {
  RValue_AssignReal(result, OS_GetDpiY());
}

// The frame limiter's sleep margin in whole milliseconds; no range check.
BUILTIN(F_DisplaySetSleepMargin) {
  g_SleepMargin = BuiltinArg_GetInt32(args, 0);
}

BUILTIN(F_DisplayGetSleepMargin) {
  RValue_AssignReal(result, static_cast<double>(g_SleepMargin));
}

BUILTIN(F_OsGetLanguage) {
  RValue_SetString(result, OS_GetLanguage());
}

BUILTIN(F_OsGetRegion) {
  RValue_SetString(result, OS_GetRegion());
}

BUILTIN(F_OsGetInfo) {
  const int32_t index = OS_GetVideoAdapterInfo();
  DsMutexScope lock;
  CDS_Map* map = DsMap_GetByIndex(index);
  if (map != nullptr) {
    char* id = nullptr;
    OS_GetUDID(&id);
    if (id != nullptr && strcmp(id, "NOT YET SUPPORTED") != 0) {
      char text[2048];
      snprintf(text, sizeof text, "%.*s", 2047, id);
      map->AddEntry("udid", 0.0, text);
    }
    if (id != nullptr) MemFree(id);
    map->AddEntry("is64bit", 1.0, nullptr);
  }
  RValue_InitDsHandle(result, REFTYPE_DS_MAP, index);
}

}  // namespace

void OS_AddBuiltins() {
  Function_Add("display_get_dpi_x", F_DisplayGetDpiX, 0);
  Function_Add("display_get_dpi_y", F_DisplayGetDpiY, 0);
  Function_Add("display_set_sleep_margin", F_DisplaySetSleepMargin, 1);
  Function_Add("display_get_sleep_margin", F_DisplayGetSleepMargin, 0);
  Function_Add("os_get_language", F_OsGetLanguage, 0);
  Function_Add("os_get_region", F_OsGetRegion, 0);
  Function_Add("os_get_info", F_OsGetInfo, 0);
}
