#include "VU_Raveru/Files/Code/Code_LinkUp.h"

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

CompiledCodeLink* g_pCompiledCodeLink = nullptr;

namespace {

NameRecord* s_emptyTable[1] = {nullptr};
NameRecord** s_ppVariables = s_emptyTable;
NameRecord** s_ppFunctions = s_emptyTable;
int32_t s_userVariableCount = 0;
bool s_fFirstLoad = true;

}  // namespace

void CompiledCodeLink_SetTables(NameRecord** variables, int32_t userVariableCount, NameRecord** functions) {
  s_ppVariables = variables ? variables : s_emptyTable;
  s_ppFunctions = functions ? functions : s_emptyTable;
  s_userVariableCount = userVariableCount > 0 ? userVariableCount : 0;
}

CompiledCodeLink* CompiledCodeLink_Create() {
  if (g_pCompiledCodeLink == nullptr) g_pCompiledCodeLink = new CompiledCodeLink;
  CompiledCodeLink* link = g_pCompiledCodeLink;
  link->m_userVariableCount = s_userVariableCount;
  link->m_instanceVariableCount = s_userVariableCount;
  link->m_codeEntryCount = CompiledCode_GetCount();
  link->m_ppVariables = s_ppVariables;
  link->m_ppFunctions = s_ppFunctions;
  link->m_ppStackTraceHead = &g_pStackTrace;
  return link;
}

void CompiledCodeLink_Free() {
  delete g_pCompiledCodeLink;
  g_pCompiledCodeLink = nullptr;
}

void CompiledCodeLink_EnterGlobals() {
  CompiledCodeLink* link = g_pCompiledCodeLink;
  if (link == nullptr) return;
  // Without variable records of its own the compiled code has nothing to
  // enter, and the ids the VARI chunk gave the file's bytecode stay valid.
  if (link->m_userVariableCount <= 0) return;
  GameDataFile& g = g_GameData;
  if (s_fFirstLoad) {
    s_fFirstLoad = false;
    g.m_globalVariableCount = link->m_userVariableCount;
    if (link->m_instanceVariableCount > 0) g.m_instanceVariableCount = link->m_instanceVariableCount;
  }
  Variable_Tables_Reset(g.m_globalVariableCount, g.m_localVariableMax, g.m_instanceVariableCount);
  NameRecord** records = link->m_ppVariables;
  for (int32_t i = 0; i < g.m_globalVariableCount && records[i] != nullptr; ++i)
    records[i]->m_slot = Variable_Global_FindOrAdd(records[i]->m_pName, 0, 0);
}

void CompiledCodeLink_LinkUp() {
  CompiledCodeLink* link = g_pCompiledCodeLink;
  if (link == nullptr) return;
  int64_t t0 = Timer_GetMicroseconds();

  int32_t variables = 0;
  for (NameRecord** record = link->m_ppVariables; *record != nullptr; ++record, ++variables) {
    NameRecord* r = *record;
    if (r->m_slot >= VARIABLE_USER_BASE) Variable_AddUserName(r->m_pName, r->m_slot);
    else r->m_slot = Variable_FindOrAddUser(r->m_pName);
  }
  int64_t t1 = Timer_GetMicroseconds();

  int32_t functions = 0;
  for (NameRecord** record = link->m_ppFunctions; *record != nullptr; ++record, ++functions) {
    int32_t index = -1;
    Function_Find((*record)->m_pName, &index);
    (*record)->m_slot = index;
  }
  int64_t t2 = Timer_GetMicroseconds();

  for (int32_t i = 0; i < link->m_codeEntryCount; ++i) {
    const CompiledCodeEntry* row = CompiledCode_Get(i);
    if (row == nullptr || row->m_pNameRecord == nullptr) continue;
    int32_t index = -1;
    Function_Find(row->m_pName, &index);
    if (index > 0) row->m_pNameRecord->m_slot = index;
  }
  int64_t t3 = Timer_GetMicroseconds();
  int64_t t4 = t3;
  g_pDebugConsole->Output("XevC lookup took %d (%d) (%d) (%d) ms with %d userfuncs %d patched funcs %d vars\n",
                          static_cast<int>((t3 - t0) / 1000), static_cast<int>((t1 - t0) / 1000),
                          static_cast<int>((t2 - t1) / 1000), static_cast<int>((t4 - t2) / 1000),
                          link->m_codeEntryCount, functions, variables);
}

void Variable_Global_Init() { Variable_GlobalFlags_Init(); }
