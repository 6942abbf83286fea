// Native libraries loaded at run time (LoadLibrary / GetProcAddress /
// FreeLibrary on Windows): the dynamic loader.
#pragma once

// A handle of the library, or null when it cannot be loaded.
void* NativeLibrary_Open(const char* name);
// The address of an exported symbol, or null.
void* NativeLibrary_Symbol(void* library, const char* name);
void NativeLibrary_Close(void* library);
