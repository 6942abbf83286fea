// Files and the save area: the two path mappings (game folder for reading
// the game's own files, save area for everything written), whole-file
// reads and writes, folders, file search, path pieces, the temporary and
// cache folders and the allow-lists that let dialogs and extensions reach
// other places.
#pragma once
#include <cstdint>
#include <cstdio>

// Path mapping ----------------------------------------------------------

// The path used for reading a file of the game folder. -1 (empty result)
// for a null name, else 0; a refused path gives an empty result and 0.
int32_t LoadSave_MapBundlePath(char* out, int32_t size, const char* name);
// The save-area path used for writing and for reading saved files. -1 with
// an empty result for a null or empty name or a refused path, else 0.
int32_t LoadSave_MapSavePath(char* out, int32_t size, const char* name);

// Limits-off switch (options flags bit 28): the allow-list checks let every
// path through while it is set.
extern uint8_t g_fPathLimitsOff;

// Whole files -------------------------------------------------------------

// Reads the file at exactly path into a new buffer (engine allocator, one 0
// byte after the data); null when it cannot be read.
char* LoadSave_ReadWholeFile(const char* path, int32_t* size);
char* LoadSave_ReadBundleFile(const char* name, int32_t* size);
char* LoadSave_ReadSaveFile(const char* name, int32_t* size);

// Runs on a job worker and owns the buffer (null when the read failed).
typedef void (*TLoadSaveAsyncCallback)(char* buffer, int32_t size, void* user);
// Reads a file of the game folder on a job worker.
bool LoadSave_ReadBundleFileAsync(const char* name, TLoadSaveAsyncCallback callback, void* user);

// Writes length bytes to the save area, creating missing folders.
bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t length);
// The same through a temporary file of the same folder that then replaces
// the file whole: a failed write leaves the old file as it was, and two
// writers never interleave. A failure is reported on the debug console.
bool LoadSave_ReplaceSaveFile(const char* name, const void* data, int32_t length);
bool LoadSave_DeleteSaveFile(const char* name);
bool LoadSave_BundleFileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
// path names an existing file that is not a folder.
bool LoadSave_PathIsFile(const char* path);
// Opens exactly path; no mapping.
FILE* LoadSave_fopen(const char* path, const char* mode);

// Folders, search and names ------------------------------------------------

bool DirectoryExists(const char* path);
// Creates the folder and any missing parents.
bool Directory_Create(const char* path);
// Deletes the folder with everything below it; nothing for a null path.
void Directory_Destroy(const char* path);
// Creates the folders of path up to its last '\' or '/'.
void File_CreateParentDirectories(const char* path);
// 0 on success.
int32_t File_Rename(const char* oldPath, const char* newPath);
// Attribute bits (mask 0x37) of a name, save area first; 0 when missing.
uint32_t File_GetAttributes(const char* name);

// Result of a file search, walked by the file builtins.
struct FileFindList {
  int32_t m_position;
  int32_t m_count;
  char** m_ppNames;  // m_count owned names
};
// Adds the matches of the save-area pattern, then of the game-folder
// pattern (both already mapped), filtered by the attribute mask; each name
// once, "." and ".." left out.
void FileFind_Collect(FileFindList* list, const char* savePattern, const char* bundlePattern, uint32_t mask);
// Frees the names and empties the list.
void FileFind_Free(FileFindList* list);

// New strings (engine allocator).
char* Filename_GetDrive(const char* path);
char* Filename_GetExtension(const char* path);
char* Filename_GetName(const char* path);
char* GetCurrentDirectoryUtf8();

// Temporary and cache folders ----------------------------------------------

void TempDirectory_Create();
// The folder with a trailing separator, or null.
const char* TempDirectory_Get();
void TempDirectory_Remove();
// Made at the first call; null when the game has no save-folder name.
const char* CacheDirectory_Get();

// Allow-lists -----------------------------------------------------------------

struct PathAllowEntry {
  PathAllowEntry* m_pNext;
  char* m_pPath;
  int32_t m_directory;
};
extern PathAllowEntry* g_pReadAllowList;
extern PathAllowEntry* g_pWriteAllowList;

// Pushes a new entry at the front; returns its stored copy.
const char* PathAllowList_Add(PathAllowEntry** list, const char* path, int32_t directory);
// Removes every entry of exactly that path.
void PathAllowList_Remove(PathAllowEntry** list, const char* path);
// A file entry equals path, or a directory entry is a prefix of it.
bool PathAllowList_Contains(const PathAllowEntry* list, const char* path);
// A directory entry is a prefix of path.
bool PathAllowList_ContainsDirectory(const PathAllowEntry* list, const char* path);
// Frees both lists (tests and a relaunch).
void PathAllowList_FreeAll();

// Relaunch ----------------------------------------------------------------------

// Starts a new runner and ends this one. An empty program path means this
// program, started in the current directory joined with workingDirectory;
// the parameters become its arguments (split like a command line, never
// through a shell). On success this runner shuts down, waits for the new
// one to take over and exits with 0; on failure it prints the error and
// returns false (the game goes on).
bool GameChange_Relaunch(const char* programPath, const char* parameters, const char* workingDirectory);
// In a runner started by GameChange_Relaunch: takes the hand-over channel
// from the environment (start-up) ...
void GameChange_AdoptHandover();
// ... and tells the old runner, once the first frame is presented.
void GameChange_SignalTakeover();
