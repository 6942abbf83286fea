// The stub registry: builtins that the game's functions call and no landed
// subsystem provides yet. One list of names; each becomes a builtin that
// writes one line to the debug console the first time it runs, does
// nothing and returns undefined. A subsystem that lands one of them deletes
// its name from the list.
#pragma once
#include <cstdint>
#include <vector>

// Registers every name of the list that no family registered before it
// (runs after every other family).
void Stubs_AddBuiltins();
// The list.
const char* const* Stubs_Names(int32_t* count);
// Whether a builtin row is a stub.
bool Stubs_IsStub(int32_t builtinIndex);
// The builtins the game's compiled code links (its function name records)
// that are stubs, in the records' order; the link-up must have made the
// compiled code link.
std::vector<const char*> Stubs_LinkedByTheGame();
