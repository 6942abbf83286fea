// Variable name tables: the ids of user variable names and back. Builtin
// variables (ids below 100000) live in the builtin-variable table.
#pragma once
#include <cstdint>

constexpr int32_t VARIABLE_USER_BASE = 100000;

// Empties the names-by-id array with room for instanceNameCapacity names and
// makes a new empty name map (the two counts are not used here). From then
// on the game's table exists (Variable_NamesLoaded).
void Variable_Tables_Reset(int32_t globalCount, int32_t localCount, int32_t instanceNameCapacity);
// Builtin index of a builtin name; else the user variable found by an
// in-order search of the names-by-id array; else a new user variable.
int32_t Variable_FindOrAddUser(const char* name);
// The id from the name map; else the builtin index; else a new user
// variable (the two numbers are ignored).
int32_t Variable_Global_FindOrAdd(const char* name, int32_t unused1, int32_t unused2);
int32_t Variable_FindOrAdd(const char* name);
// The user id from the name map; else the builtin index, or -1.
int32_t Variable_Find(const char* name);
// The id from the name map, or -1.
int32_t Variable_FindUser(const char* name);
// Builtin index; else for kinds 0, 1, 2 and 4 the id from the name map; -1.
int32_t Variable_FindByKind(const char* name, int32_t kind);
// Enters a copy of name with that id (an entry of the same name is
// replaced); later new ids continue after it.
void Variable_AddUserName(const char* name, int32_t id);
// The name of an id: "<unknown built-in variable>" for an unknown builtin,
// "<unknown variable>" for an unknown user id. Never null.
const char* Variable_GetName(int32_t unused, int32_t id);
const char* Variable_GetName(int32_t id);

// Whether the game's variable name table exists (a game is loaded).
bool Variable_NamesLoaded();
void Variable_SetNamesLoaded(bool loaded);
// Forgets every user name and the table's existence (tests).
void Variable_ResetNames();
// Changes whenever the name tables are reset: ids looked up before then
// may name other variables now.
uint32_t Variable_NamesGeneration();
