// The compiled code table: one row per game function compiled into the
// program, at the position of its code index.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/ObjectModel.h"

// A name and the slot the link-up writes for it: a function index or a
// variable id. Compiled code reads the slot.
struct NameRecord {
  const char* m_pName;
  int32_t m_slot;
};

struct CompiledCodeEntry {
  const char* m_pName;  // "qtx_Script_<name>", "qtx_GlobalScript_<file>", ...
  PFUNC_QTX m_pFunction;
  NameRecord* m_pNameRecord;  // through which other code calls it, or null
};

// Compiled mode: code entries and scripts take their code from this table.
// Off, they take bytecode from the data file's CODE chunk.
extern bool g_fCompiledCode;

// Registers a game function at the next code index (returned). Rows keep
// their addresses for the life of the table.
int32_t CompiledCode_Add(const char* name, PFUNC_QTX function, NameRecord* nameRecord = nullptr);
// Row of a code index, or null outside the table.
const CompiledCodeEntry* CompiledCode_Get(int32_t codeIndex);
// Code index of the first row with that name, or -1.
int32_t CompiledCode_Find(const char* name);
int32_t CompiledCode_GetCount();
// Forgets every row.
void CompiledCode_Free();
