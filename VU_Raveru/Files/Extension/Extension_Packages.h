// Extension packages of the data file ("EXTN"): read into the package
// table, their library functions bound right after, each library handed the
// runner interface, initialisation functions run at game start and
// finalisation functions at game end; options read by name. Main thread.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

// Reads the chunk into the package table (replacing what was there); every
// offset is checked against the file. False for a chunk that does not fit.
bool Extension_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
// Builds the id tables, binds the library functions of every package not
// of the engine's own origin and hands each library the runner interface.
void Extension_BindAll();
// Runs every initialisation (finalisation) function; false at the first
// failure, which is reported.
bool Extension_Initialize();
bool Extension_Finalize();

// Package accessors by index; a bad index leaves the result undefined.
void Extension_GetVersion(int32_t package, RValue* result);
void Extension_GetOptionCount(int32_t package, RValue* result);
void Extension_GetOptionNames(int32_t package, RValue* result);
void Extension_GetOptions(int32_t package, RValue* result);
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);

// The data-file owner of "EXTN" (read in the first walk, bound at once).
void Extension_RegisterChunk();
// The game start and end steps and the options file's pre-graphics call.
void Extension_InstallHooks();
