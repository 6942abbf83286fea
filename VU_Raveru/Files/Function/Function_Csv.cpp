#include "VU_Raveru/Files/Function/Function_Csv.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

BUILTIN(F_LoadCsv) {
  RValue_Destroy(result);
  RValue_InitDsHandle(result, REFTYPE_DS_GRID, -1);
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    Error_Report("load_csv - parameter should be a filename");
    return;
  }
  RValue_InitDsHandle(result, REFTYPE_DS_GRID, LoadCsv(BuiltinArg_GetString(args, 0)));
}

}  // namespace

void Csv_AddBuiltins() { Function_Add("load_csv", F_LoadCsv, 1); }
