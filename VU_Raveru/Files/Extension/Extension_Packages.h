// The extension packages of the game and their options, as the extension
// builtins and the extension interface read them. The data file's
// extension chunk fills the table once it is read; until then the game has
// no packages.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

// Option kinds.
constexpr int32_t EXTENSION_OPTION_BOOL = 0;
constexpr int32_t EXTENSION_OPTION_NUMBER = 1;
constexpr int32_t EXTENSION_OPTION_STRING = 2;

// Adds a package (copies); its index.
int32_t Extension_AddPackage(const char* name, const char* version);
// Adds an option whose value is stored as Base64 text.
void Extension_AddOption(int32_t package, const char* name, int32_t kind, const char* base64Value);
// Forgets every package.
void Extension_FreePackages();

// The package with exactly that name, or -1.
int32_t Extension_FindPackage(const char* name);
// The results below stay undefined for an index outside the table.
void Extension_GetVersion(int32_t package, RValue* result);
void Extension_GetOptionCount(int32_t package, RValue* result);
void Extension_GetOptionNames(int32_t package, RValue* result);
void Extension_GetOptions(int32_t package, RValue* result);
// The option's value by its kind: bool ("True"), number, string.
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);

// The functions handed to extension libraries (texts valid until the end
// of the frame).
const char* Extension_GetVersionText(const char* extension);
void Extension_GetOptionValueByName(RValue* result, const char* extension, const char* option);
// A string option gives 0.
double Extension_GetOptionReal(const char* extension, const char* option);
const char* Extension_GetOptionText(const char* extension, const char* option);
