// The ini builtins: one open ini file at a time (from a file or from a
// text), read and written by section and key, and written back to the save
// area when it is closed, replaced or flushed, and only when it changed.
#pragma once

// Registers ini_open ... ini_section_delete (with the file family).
void Ini_AddBuiltins();
// The direct entries of compiled code, with the builtins' steps.
void ini_open_direct(const char* name);
double ini_read_real_direct(const char* section, const char* key, double fallback);
// Closes the open ini file with its write-back (tests and shutdown).
void Ini_CloseCurrent();
