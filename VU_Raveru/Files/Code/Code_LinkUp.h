// Link-up of the compiled game code: the name records through which
// compiled functions reach builtins, scripts and variables get their slots
// once per load. The game's preparation after it is the start-up's
// (PrepareGame, Runner_Registrars).
#pragma once
#include <cstdint>

struct NameRecord;
struct StackTraceRecord;

// What the compiled game hands the engine. The compiled code rows are the
// rows of the compiled code table (CompiledCode_Get).
struct CompiledCodeLink {
  const uint8_t* m_pEmbeddedData = nullptr;  // none: the file is read from disk
  uint32_t m_embeddedSize = 0;
  int32_t m_userVariableCount = 0;      // leading variable records naming user variables
  int32_t m_instanceVariableCount = 0;  // the same number
  int32_t m_codeEntryCount = 0;
  NameRecord** m_ppVariables = nullptr;  // null-terminated
  NameRecord** m_ppFunctions = nullptr;  // null-terminated
  StackTraceRecord** m_ppStackTraceHead = nullptr;
};
extern CompiledCodeLink* g_pCompiledCodeLink;

// The compiled game's name record tables (before RunnerLoadGame). Both
// lists are null-terminated; the first userVariableCount variable records
// name the game's own variables.
void CompiledCodeLink_SetTables(NameRecord** variables, int32_t userVariableCount, NameRecord** functions);
// Makes the link from the tables handed over (none: empty tables).
CompiledCodeLink* CompiledCodeLink_Create();
void CompiledCodeLink_Free();

// Second walk, before the chunks: the variable tables at the link's counts
// and the leading variable records entered as user variables.
void CompiledCodeLink_EnterGlobals();
// Fills every slot of the link's name records and of the compiled code
// rows' name records; prints the timing line.
void CompiledCodeLink_LinkUp();

// Start-up: the global flag table of user variables.
void Variable_Global_Init();
