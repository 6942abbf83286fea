// Variable name tables: names of script variables and their ids.
#pragma once
#include <cstdint>

constexpr int32_t VARIABLE_USER_BASE = 100000;

// The id of a user variable name, added when absent.
int32_t Variable_FindOrAdd(const char* name);
// The id of an existing user variable name, or -1.
int32_t Variable_FindUser(const char* name);
// The name of a variable id, or null.
const char* Variable_GetName(int32_t id);
// Whether the game's variable name table exists (a game is loaded).
bool Variable_NamesLoaded();
void Variable_SetNamesLoaded(bool loaded);
// Forgets every user name (tests and shutdown).
void Variable_ResetNames();
