// The file-system builtins of the file family: existence, deletion, renaming
// and copying of files, folders, the one file search of the program, file
// attributes and the file-name builtins. Everything written or removed lies
// in the save area; reads fall back to the game folder.
#pragma once

// Registers them in their order: file_exists, file_delete, file_rename,
// file_copy, the folder builtins, the find builtins, file_attributes and
// the file-name builtins.
void FileSystem_AddBuiltins();
// Ends the file search and frees its names (shutdown).
void FileFind_Close();
