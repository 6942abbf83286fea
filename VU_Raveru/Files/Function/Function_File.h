// The file family: binary and text files opened by number over in-memory
// file objects.
#pragma once
#include <cstdint>

class BufferedFile;

// Usable file numbers are 1 .. FILE_TABLE_SIZE - 1.
constexpr int32_t FILE_TABLE_SIZE = 32;

// Registers the family; clears both file tables first.
void File_AddBuiltins();
// Shutdown: closes (and so saves) every open binary file and frees the
// paths of both tables.
void FileTables_CloseAll();
// The file object behind a text or binary file number, or null (tests).
BufferedFile* FileTable_GetText(int32_t number);
BufferedFile* FileTable_GetBinary(int32_t number);
