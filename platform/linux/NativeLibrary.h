// Native libraries loaded at run time over the dynamic loader, in place of
// LoadLibrary, GetProcAddress and FreeLibrary.
#pragma once

// The library at path (a plain name is searched on the library path), or
// null.
void* NativeLibrary_Open(const char* path);
// The address of an exported symbol, or null.
void* NativeLibrary_Symbol(void* library, const char* name);
void NativeLibrary_Close(void* library);
// The loader's text for the last failure ("" when none).
const char* NativeLibrary_LastError();
