// Recursive removal of a folder (behind directory_destroy).
#pragma once
#include <cstdint>

// Deletes every file (read-only ones included) and subfolder of the folder,
// then the folder itself. Non-zero on success, 0 when the folder cannot be
// searched or a deletion fails.
int32_t Folder_DeleteRecursive(const char* path);
